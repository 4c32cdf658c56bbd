/*
 * Keeps the count as text in the form timer's Tag: Start sets it and runs the timer only when
 * positive, and each tick lowers it, relabels the modal window and stops at 0.
 */
#include "countdown.h"

#include <QLabel>

#include "forms/modal.h"

Countdown::Countdown(QObject *parent) : QObject(parent)
{
    m_timer.setEnabled(false);
    m_timer.setInterval(m_interval);
    connect(&m_timer, &ctl::FormTimer::Timer, this, &Countdown::onTimer);
}

Countdown::~Countdown()
{
    delete m_window;
}

void Countdown::setInterval(int ms)
{
    m_timer.setInterval(ms);
    m_interval = ms;
}

short Countdown::Remaining() const
{
    return short(m_timer.Tag().toInt());
}

void Countdown::Start(short count)
{
    m_timer.setTag(QString::number(count));
    m_timer.setEnabled(count > 0);
}

void Countdown::Stop()
{
    m_timer.setEnabled(false);
}

short Countdown::RunModal(short count)
{
    // A closed window has deleted itself and left the QPointer null, so only a window still open
    // is deleted here.
    delete m_window;
    m_window = new QLabel(QString::number(count));
    m_window->setObjectName(QStringLiteral("Compte"));
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    Start(count);
    ctl::showModal(m_window);
    // The user can close the window before 0; stopping here keeps the count from ticking on.
    Stop();
    return Remaining();
}

void Countdown::onTimer()
{
    const short left = short(Remaining() - 1);
    m_timer.setTag(QString::number(left));
    if (left <= 0)
        m_timer.setEnabled(false);
    if (m_window) {
        m_window->setText(QString::number(left));
        if (left <= 0)
            m_window->close();
    }
    emit Tick(left);
}

#include "modal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "formclock.h"
#include "unattended.h"

namespace ctl {

namespace {

// Ends a nested loop when the watched window hides or goes away.
class CloseWatcher : public QObject {
public:
    CloseWatcher(QWidget *window, QEventLoop *loop) : m_loop(loop)
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop->quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop *m_loop;
};

// Modal loops running on this thread, the innermost last: only the innermost moves the clock.
thread_local int modalDepth = 0;

// Steps the form timers' clock while an unattended modal loop is idle. The step waits a
// millisecond of real time, so a timer that never stops does not keep the processor busy. A
// handler that lets events run (DoEvents) is not interrupted by the next tick.
class ClockStepper : public QObject {
public:
    ClockStepper() : m_depth(++modalDepth)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_depth != modalDepth || m_stepping)
                return;
            m_stepping = true;
            FormClock::step();
            m_stepping = false;
        });
        m_timer.start(1);
    }
    ~ClockStepper() override { --modalDepth; }

private:
    int m_depth;
    bool m_stepping = false;
    QTimer m_timer;
};

} // namespace

void runModalLoop(QEventLoop &loop)
{
    if (!Unattended::enabled()) {
        loop.exec(QEventLoop::DialogExec);
        return;
    }
    ClockStepper stepper;
    loop.exec(QEventLoop::DialogExec);
}

void DoEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void showModal(QWidget *window)
{
    QPointer<QWidget> guard(window);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    if (!guard || guard->isHidden())
        return;
    QEventLoop loop;
    CloseWatcher watcher(window, &loop);
    runModalLoop(loop);
    if (guard)
        guard->removeEventFilter(&watcher);
}

void pump(int ms)
{
    if (Unattended::enabled()) {
        Unattended::offerAnswers();
        FormClock::advance(ms);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace ctl

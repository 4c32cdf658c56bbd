#include "formtimer.h"

#include "core/automationerror.h"
#include "formclock.h"
#include "unattended.h"

namespace ctl {

FormTimer::FormTimer(QObject *parent) : QObject(parent)
{
    m_real.setTimerType(Qt::PreciseTimer);
    connect(&m_real, &QTimer::timeout, this, &FormTimer::Timer);
}

FormTimer::~FormTimer()
{
    FormClock::cancel(this);
}

void FormTimer::setInterval(int ms)
{
    if (ms < 0 || ms > 65535)
        raiseError(380, QStringLiteral("Invalid property value"));
    m_interval = ms;
    arm();
}

void FormTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    arm();
}

// Starts the count from now when a tick is due, stops it otherwise. The clock is chosen each
// time, so a timer follows the run time into or out of unattended mode at its next start.
void FormTimer::arm()
{
    disarm();
    if (!isTicking())
        return;
    if (Unattended::enabled())
        FormClock::schedule(this, m_interval);
    else
        m_real.start(m_interval);
}

void FormTimer::disarm()
{
    m_real.stop();
    FormClock::cancel(this);
}

} // namespace ctl

#include "formclock.h"

#include <QPointer>
#include <QVector>

#include "formtimer.h"
#include "modal.h"

namespace ctl {

namespace {

struct Armed {
    QPointer<FormTimer> timer;
    qint64 due;
    quint64 order; // starts and ticks in sequence: ties fire in this order
};

// Form timers live on the user-interface thread; so does their clock.
struct Clock {
    qint64 now = 0;
    quint64 nextOrder = 0;
    QVector<Armed> armed;
};

Clock &clock()
{
    thread_local Clock c;
    return c;
}

// The entry that fires next, or -1.
qsizetype nextDue()
{
    const Clock &c = clock();
    qsizetype best = -1;
    for (qsizetype i = 0; i < c.armed.size(); ++i) {
        const Armed &a = c.armed[i];
        if (best < 0 || a.due < c.armed[best].due ||
            (a.due == c.armed[best].due && a.order < c.armed[best].order))
            best = i;
    }
    return best;
}

// Fires the entry at `index`: the clock moves to its due time and the next tick is counted from
// there before the handler runs, so a handler that stops or restarts its timer is obeyed.
void fire(qsizetype index)
{
    Clock &c = clock();
    Armed &a = c.armed[index];
    c.now = std::max(c.now, a.due);
    QPointer<FormTimer> timer = a.timer;
    a.due = c.now + timer->Interval();
    a.order = c.nextOrder++;
    emit timer->Timer();
}

void dropGone()
{
    Clock &c = clock();
    c.armed.removeIf([](const Armed &a) { return a.timer.isNull(); });
}

} // namespace

qint64 FormClock::now()
{
    return clock().now;
}

void FormClock::advance(qint64 ms)
{
    const qint64 target = clock().now + std::max<qint64>(ms, 0);
    DoEvents();
    for (;;) {
        dropGone();
        const qsizetype i = nextDue();
        if (i < 0 || clock().armed[i].due > target)
            break;
        fire(i);
        DoEvents();
    }
    Clock &c = clock();
    c.now = std::max(c.now, target);
}

bool FormClock::step()
{
    dropGone();
    const qsizetype i = nextDue();
    if (i < 0)
        return false;
    fire(i);
    return true;
}

bool FormClock::hasTimers()
{
    dropGone();
    return !clock().armed.isEmpty();
}

void FormClock::schedule(FormTimer *timer, int interval)
{
    cancel(timer);
    Clock &c = clock();
    c.armed.append({timer, c.now + interval, c.nextOrder++});
}

void FormClock::cancel(FormTimer *timer)
{
    clock().armed.removeIf([timer](const Armed &a) { return a.timer == timer; });
}

} // namespace ctl

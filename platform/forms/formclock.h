#pragma once

#include <QtGlobal>

#include "controlrt_export.h"

namespace ctl {

class FormTimer;

// The clock form timers run on when nothing waits for a person. Its time moves only when the
// host pumps (`advance`) or when a modal wait has nothing else to do (`step`), so a script sees
// exactly the ticks that are due, in order, however fast the machine is.
class CONTROLRT_EXPORT FormClock {
public:
    // Milliseconds since the clock started.
    static qint64 now();
    // Moves the clock `ms` forward: pending events run, then every tick due in that time fires in
    // the order of its due time (timers due together in the order they were started), with the
    // events it posts run before the next one.
    static void advance(qint64 ms);
    // Moves the clock to the next due tick and fires it; false when no timer runs on the clock.
    static bool step();
    // Whether a timer runs on the clock.
    static bool hasTimers();

private:
    friend class FormTimer;
    // Arms `timer` to tick `interval` ms from now (again if it was armed); `cancel` disarms it.
    static void schedule(FormTimer *timer, int interval);
    static void cancel(FormTimer *timer);
};

} // namespace ctl

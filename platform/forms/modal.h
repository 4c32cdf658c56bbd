#pragma once

#include "controlrt_export.h"

class QEventLoop;
class QWidget;

namespace ctl {

// Lets pending messages run (input, paint, timers), as a long operation does between steps.
CONTROLRT_EXPORT void DoEvents();

// Shows a window modally and returns once it is hidden or destroyed, running a nested event
// loop meanwhile (the processor waits on the loop, it does not spin).
CONTROLRT_EXPORT void showModal(QWidget *window);

// Runs the nested loop of a modal wait until it quits. Unattended, whenever the loop has nothing
// else to do it moves the form timers' clock to the next due tick, so a count-down inside a
// modal call ends without anyone pumping.
CONTROLRT_EXPORT void runModalLoop(QEventLoop &loop);

// Runs the event loop for `ms` milliseconds; unattended, lets open windows take their queued
// answers, runs the pending events and moves the form timers' clock `ms` forward instead of
// waiting.
CONTROLRT_EXPORT void pump(int ms);

} // namespace ctl

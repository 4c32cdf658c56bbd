#pragma once

#include "controlrt_export.h"

class QWidget;

namespace ctl {

// Lets pending messages run (input, paint, timers), as a long operation does between steps.
CONTROLRT_EXPORT void DoEvents();

// Shows a window modally and returns once it is hidden or destroyed, running a nested event
// loop meanwhile (the processor waits on the loop, it does not spin).
CONTROLRT_EXPORT void showModal(QWidget *window);

// Runs the event loop for `ms` milliseconds.
CONTROLRT_EXPORT void pump(int ms);

} // namespace ctl

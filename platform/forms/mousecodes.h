#pragma once

#include <Qt>

#include "controlrt_export.h"

namespace ctl {

// The mouse and shift codes of the controls' mouse and key events: buttons 1 left, 2 right,
// 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt.
CONTROLRT_EXPORT short mouseButtonCode(Qt::MouseButtons buttons);
CONTROLRT_EXPORT short shiftCode(Qt::KeyboardModifiers modifiers);

} // namespace ctl

#pragma once

#include <span>

#include "controlrt_export.h"

class QRadioButton;

namespace ctl {

// A group of option buttons, as a window's design lays them out in a frame.

// Checks the option at `checked` and clears every other one of the group; an index outside the
// group clears them all. (An option checked by code leaves the others as they are while its
// auto-exclusivity is off, which is what setting a value from code needs.)
CONTROLRT_EXPORT void checkOnly(std::span<QRadioButton *const> options, int checked);
// The index of the first checked option, or -1 when none is.
CONTROLRT_EXPORT int checkedIndex(std::span<QRadioButton *const> options);

} // namespace ctl

#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "controlrt_export.h"

class QWidget;

namespace ctl {

// The 16 custom colours a colour dialog offers beside its basic ones (0x00BBGGRR each).
using CustomColors = std::array<std::uint32_t, 16>;

// The colour dialog, starting from `initial` (black when none), with `custom` as its custom
// colours; what the user defines there goes back into `custom`. Gives the chosen colour
// (0x00BBGGRR), or nothing on a cancel.
//
// In unattended mode the dialog is recorded (kind "color") and the answer is taken from the
// queue: a colour number, or a text "#RRGGBB"; no answer or anything else cancels.
CONTROLRT_EXPORT std::optional<std::uint32_t> chooseColor(CustomColors &custom,
                                                          std::optional<std::uint32_t> initial = {},
                                                          QWidget *owner = nullptr,
                                                          const QString &title = {});

} // namespace ctl

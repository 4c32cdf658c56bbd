#pragma once

#include <cstdint>

#include "controlrt_export.h"
#include "printdialog.h"

class QWidget;

namespace ctl {

// What the page-setup dialog offers and answers. Margins are whole hundredths of a millimetre
// or whole thousandths of an inch, as `units` says; the dialog shows millimetres or inches.
struct PageSetupChoice {
    enum class Units { Inches, Millimetres };
    Units units = Units::Millimetres;
    std::int32_t leftMargin = 0, topMargin = 0, rightMargin = 0, bottomMargin = 0;
    std::int32_t minLeftMargin = 0, minTopMargin = 0, minRightMargin = 0, minBottomMargin = 0;
    // The printer and its settings: the dialog changes paper and orientation, and its printer
    // button the rest through the print-setup dialog.
    PrintChoice printer;
    bool disableMargins = false;
    bool disableOrientation = false;
    bool disablePaper = false;
    bool disablePrinter = false;
};

// The page-setup dialog, starting from `choice`; a margin cannot go below its minimum. On OK
// `choice` holds what was chosen and the result is true; a cancel leaves it as it was and gives
// false.
//
// In unattended mode the dialog is recorded (kind "pagesetup", the offered margins, paper and
// orientation as prompt, the fields that are not disabled as buttons) and the answer is taken
// from the queue: a map with any of the fields "LeftMargin", "TopMargin", "RightMargin",
// "BottomMargin" (in the dialog's unit), "PaperSize" and "Orientation" (a missing field, or one
// the flags disable, keeps the offered value; a margin below its minimum takes the minimum)
// confirms; no answer or anything else cancels.
CONTROLRT_EXPORT bool choosePageSetup(PageSetupChoice &choice, QWidget *owner = nullptr);

} // namespace ctl

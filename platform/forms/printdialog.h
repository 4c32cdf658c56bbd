#pragma once

#include <QString>

#include "controlrt_export.h"
#include "printing/printerdevice.h"

class QWidget;

namespace ctl {

// What the print and print-setup dialogs offer and answer: a printer of the collection by its
// device name, and its page settings (copies, orientation, paper, duplex, quality, colour,
// bin). Values are taken as the user gives them; the printer judges them when they are set.
struct PrintChoice {
    QString deviceName;
    PrinterSettings settings{};
};

// The printer's own choice as the dialogs offer it.
CONTROLRT_EXPORT PrintChoice printChoiceOf(const class Printer &printer);

// The print dialog, or with `setupOnly` the print-setup dialog, over the printers collection,
// starting from `choice`. On OK `choice` holds what was chosen and the result is true; a cancel
// leaves it as it was and gives false.
//
// In unattended mode the dialog is recorded (kind "print" or "printsetup", the offered device
// name as prompt, the collection's device names as buttons) and the answer is taken from the
// queue: a map with any of the fields "Printer", "Copies", "Orientation", "PaperSize",
// "Duplex", "PrintQuality", "ColorMode" and "PaperBin" (a missing field keeps the offered
// value) confirms; no answer or anything else cancels.
CONTROLRT_EXPORT bool choosePrint(PrintChoice &choice, bool setupOnly, QWidget *owner = nullptr);

} // namespace ctl

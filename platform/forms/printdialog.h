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

// The print form's job: the pages (all, a range from 1-based `fromPage` to `toPage` within
// `minPage`..`maxPage`, or the selection), collated copies and printing to a file.
struct PrintJobChoice {
    enum Range { AllPages = 0, PageRange = 1, Selection = 2 };
    int range = AllPages;
    int fromPage = 0;
    int toPage = 0;
    int minPage = 1;
    int maxPage = 0xFFFF;
    bool collate = false;
    bool printToFile = false;
    bool disablePageNumbers = false; // no page range can be chosen
    bool disableSelection = false;   // the selection cannot be chosen
};

// The print dialog with its job fields as well; on OK both records hold the choice.
//
// Unattended it is recorded as the print dialog is, the offered job as the prompt's second line
// ("PrintRange=1 FromPage=2 ToPage=5 Collate=0 PrintToFile=0"), and takes a map that may also
// carry "PrintRange", "FromPage", "ToPage", "Collate" and "PrintToFile". An
// answer the dialog would not accept (a range or page the flags disable, pages outside the
// limits or from after to) leaves it open for the next one; none cancels.
CONTROLRT_EXPORT bool choosePrintJob(PrintChoice &choice, PrintJobChoice &job,
                                     QWidget *owner = nullptr);

} // namespace ctl

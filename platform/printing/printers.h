#pragma once

#include <QString>

#include "controlrt_export.h"

namespace ctl {

class Printer;

// The printers of the system (CUPS) followed by the built-in PDF printer, which writes each
// job to a PDF file in its folder. The current printer starts as the system's default printer,
// or the PDF printer when the system has none. One collection per process, used from the
// user-interface thread; it is read from the system on first use.
class CONTROLRT_EXPORT Printers {
public:
    static int Count();
    // The printer at a 0-based index; error 9 outside the collection.
    static Printer *Item(int index);

    // The current printer: where every print goes.
    static Printer *current();
    // "Set Printer = item": makes a printer of the collection the current one.
    static void setCurrent(Printer *printer);

    // Folder of the PDF printer's files; by default the documents folder.
    static QString pdfFolder();
    static void setPdfFolder(const QString &folder);
};

} // namespace ctl

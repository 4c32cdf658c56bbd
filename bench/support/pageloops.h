#pragma once

#include <QString>

#include "printing/formatrange.h"

class QTextDocument;

namespace ctl {
class Printer;
}

// The bare page loops the printing benchmarks measure, and measure the controls against: the
// document laid out page after page against the printer, one inch of margin all round.
namespace benchpages {

// The printer set to the benchmarks' paper: A4 upright at 600 dots an inch.
ctl::Printer *prepared(ctl::Printer *printer);
// The built-in PDF printer (the last of the printers), prepared.
ctl::Printer *pdfPrinter();
// The first page's range: the printable page less one inch all round.
ctl::FormatRange firstPage(ctl::Printer *printer);
// Lays the whole document out without drawing; its number of pages.
int countPages(QTextDocument &document, ctl::Printer *printer);
// Prints the whole document, page after page, and ends the job; its number of pages.
int printPages(QTextDocument &document, ctl::Printer *printer);
// Removes the files a PDF printer wrote into the folder.
void clearFolder(const QString &folder);

} // namespace benchpages

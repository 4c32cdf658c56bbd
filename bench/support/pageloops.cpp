/*
 * Lays a QTextDocument out page by page through a PageFormatter against a printer that prepared
 * has set up. countPages only measures, while printPages draws each page and ends the print job.
 * Both loops start from firstPage's range and move its first character to the index the formatter
 * returns, until that index reaches the document's last position. Each loop releases the
 * formatter's cache when it is done.
 */
#include "pageloops.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

#include "printing/pageformatter.h"
#include "printing/printer.h"
#include "printing/printers.h"

using namespace ctl;

namespace benchpages {

Printer *prepared(Printer *printer)
{
    printer->setPaperSize(9);
    printer->setOrientation(1);
    printer->setPrintQuality(600);
    return printer;
}

Printer *pdfPrinter()
{
    return prepared(Printers::Item(Printers::Count() - 1));
}

FormatRange firstPage(Printer *printer)
{
    FormatRange range;
    range.hdc = range.hdcTarget = printer->hDC();
    // In twips, 1440 to the inch: a page 12,000 wide gives a region from 1440 to 10,560.
    range.rectRegion = {1440, 1440, printer->Width() - 1440, printer->Height() - 1440};
    range.rectPage = {0, 0, int(printer->ScaleWidth()), int(printer->ScaleHeight())};
    return range;
}

int countPages(QTextDocument &document, Printer *printer)
{
    // characterCount includes the closing paragraph separator, so end is the last real position.
    // pages starts at 1 because the first formatRange call lays out a page before the test.
    const int end = document.characterCount() - 1;
    PageFormatter formatter(&document);
    FormatRange range = firstPage(printer);
    int pages = 1;
    for (int next; (next = formatter.formatRange(range, false)) < end; ++pages)
        range.ChrRg.firstChar = next;
    formatter.releaseCache();
    return pages;
}

int printPages(QTextDocument &document, Printer *printer)
{
    const int end = document.characterCount() - 1;
    PageFormatter formatter(&document);
    printer->Print(QStringLiteral(" "));
    FormatRange range = firstPage(printer);
    int pages = 1;
    for (int next; (next = formatter.formatRange(range, true)) < end; ++pages) {
        range.ChrRg.firstChar = next;
        // The device handle is read again after NewPage, so the next page is drawn through the
        // handle the printer holds now.
        printer->NewPage();
        range.hdc = range.hdcTarget = printer->hDC();
    }
    printer->EndDoc();
    formatter.releaseCache();
    return pages;
}

void clearFolder(const QString &folder)
{
    for (const QString &file : QDir(folder).entryList(QDir::Files))
        QFile::remove(QDir(folder).filePath(file));
}

} // namespace benchpages

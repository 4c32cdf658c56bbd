#pragma once

#include <QSize>
#include <QString>

#include "docparam.h"
#include "pageloops.h"
#include "previewpicture.h"
#include "printing/printer.h"
#include "printing/printers.h"
#include "printpreview.h"
#include "richtext/box/richtextbox.h"

// The preview record the benchmarks print with: one-inch margins, a header with the file name
// and the date, a footer with the page number.
inline docParam inchMargins(const QString &docFileName)
{
    docParam dp;
    dp.LeftMargin = dp.TopMargin = dp.RightMargin = dp.BottomMargin = 1440;
    dp.DocFileName = docFileName;
    dp.FontName = QStringLiteral("Liberation Sans");
    dp.Header = {10, 0, QStringLiteral("&f  &d"), QStringLiteral("Liberation Sans"), {}};
    dp.Footer = {10, 2, QStringLiteral("Page &p"), {}, {}};
    return dp;
}

// The benchmarks' PDF printer, made the current one: the preview pages and prints on that.
inline ctl::Printer *currentPdfPrinter()
{
    ctl::Printer *printer = benchpages::pdfPrinter();
    ctl::Printers::setCurrent(printer);
    return printer;
}

// A preview window opened on a box with the record of that file name, and a page-sized picture,
// as the editor opens them.
struct Preview {
    Preview(ctl::RichTextBox *box, const QString &docFileName)
    {
        window.setRtb(box);
        window.SetdocParam(inchMargins(docFileName));
        const ctl::Printer *printer = currentPdfPrinter();
        picture.setPictureSize(
            QSize(int(printer->ScaleWidth() / 15), int(printer->ScaleHeight() / 15)));
    }
    PrintPreview window;
    PreviewPicture picture{Qt::white};
};

// A long document printed page after page through the PDF printer, as the print loop of the
// preview window does it: the file has the pages that formatting counts, and every page holds
// whole lines, each exactly once.
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "core/conversions.h"
#include "longdocument.h"
#include "printing/devicecontext.h"
#include "printing/pageformatter.h"
#include "printing/printer.h"
#include "printingtest.h"

using namespace ctl;

namespace {

class LongDocument : public printingtest::PdfPrinterTest {
protected:
    void SetUp() override
    {
        PdfPrinterTest::SetUp();
        printingtest::fillLongDocument(document, printingtest::ThreeHundredPages);
    }

    // The page geometry of the print loop: margins of one inch, less the printer's offsets.
    FormatRange pageRequest(qint32 hdc)
    {
        const int offsetX = int(roundHalfEven(
            printer->ScaleX(float(GetDeviceCaps(hdc, int(DeviceCap::PhysicalOffsetX))),
                            Printer::Pixels, Printer::Twips)));
        const int offsetY = int(roundHalfEven(
            printer->ScaleY(float(GetDeviceCaps(hdc, int(DeviceCap::PhysicalOffsetY))),
                            Printer::Pixels, Printer::Twips)));
        FormatRange range;
        range.hdc = range.hdcTarget = hdc;
        range.rectRegion = {1440 - offsetX, 1440 - offsetY, printer->Width() - 1440 - offsetX,
                            printer->Height() - 1440 - offsetY};
        range.rectPage = {0, 0, int(printer->ScaleWidth()), int(printer->ScaleHeight())};
        return range;
    }

    // What a PDF text extractor keeps of a text, for comparing: no blanks, no bullets.
    static QString comparable(QString text)
    {
        static const QRegularExpression ignored(QStringLiteral("[\\s\\x{2022}]+"));
        return text.remove(ignored);
    }

    QString documentText(int from, int to) { return document.toPlainText().mid(from, to - from); }

    QTextDocument document;
};

TEST_F(LongDocument, PrintsThePagesThatFormattingCountsWithWholeLinesOnEach)
{
    const int end = document.characterCount() - 1;

    // Counting, page after page, measuring only.
    QList<int> starts{0};
    {
        PageFormatter formatter(&document);
        FormatRange range = pageRequest(printer->hDC());
        for (;;) {
            const int next = formatter.formatRange(range, false);
            ASSERT_GT(next, range.ChrRg.firstChar);
            if (next >= end)
                break;
            starts.append(next);
            range.ChrRg.firstChar = next;
        }
    }
    const int pages = int(starts.size());
    EXPECT_GE(pages, 290);
    EXPECT_LE(pages, 320);

    // Printing, drawing each page into the printer's page.
    PageFormatter formatter(&document);
    printer->Print(QStringLiteral(" "));
    FormatRange range = pageRequest(printer->hDC());
    for (int page = 0;; ++page) {
        const int next = formatter.formatRange(range, true);
        ASSERT_EQ(next, page + 1 < pages ? starts[page + 1] : end) << "page " << page + 1;
        if (next >= end)
            break;
        printer->NewPage();
        range.hdc = range.hdcTarget = printer->hDC();
        range.ChrRg.firstChar = next;
    }
    printer->EndDoc();
    formatter.releaseCache();

    const QStringList files = printingtest::pdfFiles(folder.path());
    ASSERT_EQ(files.size(), 1);
    const QString pdf = folder.filePath(files[0]);
    EXPECT_EQ(printingtest::pdfPageCount(pdf), pages);

    // Each page of the file shows exactly its share of the text: a page break inside a line
    // would show that line's start on both pages, or lose it.
    const QStringList printed =
        printingtest::runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    ASSERT_GE(printed.size(), pages);
    for (int page = 0; page < pages; ++page) {
        const int to = page + 1 < pages ? starts[page + 1] : end;
        ASSERT_EQ(comparable(printed[page]), comparable(documentText(starts[page], to)))
            << "page " << page + 1;
    }
}

} // namespace

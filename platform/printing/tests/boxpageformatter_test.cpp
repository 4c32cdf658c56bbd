// Page formatting of the rich text box, in the box's positions (a paragraph break is CR LF).
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

#include "printing/boxpageformatter.h"
#include "printing/metricsdevice.h"
#include "printing/paintdevicecontext.h"
#include "printing/printer.h"
#include "printingtest.h"
#include "richtext/box/richtextbox.h"
#include "richtext/fontobject.h"

using namespace ctl;

namespace {

constexpr int Inch = 1440;

class BoxPages : public printingtest::PdfPrinterTest {
protected:
    void SetUp() override
    {
        PdfPrinterTest::SetUp();
        box = std::make_unique<RichTextBox>();
        box->resize(400, 300);
        box->Font()->setName(QStringLiteral("Liberation Mono"));
        box->Font()->setSize(12);
        QStringList lines;
        for (int i = 0; i < 10; ++i)
            lines.append(QStringLiteral("Ligne %1").arg(i)); // 7 characters and CR LF
        box->setText(lines.join(QStringLiteral("\r\n")));
        const MetricsDevice device(600, 600);
        lineTwips = std::ceil(QFontMetricsF(box->Font()->font(), &device).height()) * Inch / 600;
    }

    FormatRange request(double heightInLines, int first = 0, int last = -1)
    {
        FormatRange range;
        range.hdcTarget = printer->hDC();
        range.rectRegion = {0, 0, 4 * Inch, int(std::ceil(heightInLines * lineTwips))};
        range.rectPage = range.rectRegion;
        range.ChrRg = {first, last};
        return range;
    }

    std::unique_ptr<RichTextBox> box;
    double lineTwips = 0;
};

TEST_F(BoxPages, PositionsAreTheBoxs)
{
    BoxPageFormatter *formatter = BoxPageFormatter::of(box.get());
    EXPECT_EQ(BoxPageFormatter::of(box.get()), formatter); // one per box
    struct Case {
        int first;
        int last;
        double heightInLines;
        int next;
    };
    const Case cases[] = {
        {0, -1, 3.5, 27},  // three lines of nine characters each
        {27, -1, 3.5, 54}, // from the fourth line on
        {81, -1, 3.5, 88}, // the last line: the end of the text
        {0, 22, 3.5, 22},  // a range ending inside the third line
        {0, -1, 20, 88},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        const FormatRange range = request(c.heightInLines, c.first, c.last);
        EXPECT_EQ(formatter->formatRange(false, &range), c.next);
    }
    EXPECT_EQ(box->Text().size(), 88);
}

TEST_F(BoxPages, AnEditThroughTheBoxOrAReleaseMakesTheLayoutAgain)
{
    BoxPageFormatter *formatter = BoxPageFormatter::of(box.get());
    const FormatRange range = request(3.5);
    EXPECT_EQ(formatter->formatRange(false, &range), 27);
    box->setSelStart(0);
    box->setSelText(QStringLiteral("Nouvelle\r\n"));
    EXPECT_EQ(formatter->formatRange(false, &range), 10 + 9 + 9);
    EXPECT_EQ(formatter->formatRange(false, nullptr), 0);
    EXPECT_EQ(formatter->formatRange(false, &range), 10 + 9 + 9);
}

TEST_F(BoxPages, ParagraphFormatsSetOnTheBoxShowOnPaper)
{
    box->setSelStart(9); // the second paragraph
    box->setSelIndent(Inch);
    box->setSelStart(18); // the third
    box->setSelAlignment(1);

    QImage image(4 * 150, 2 * 150, QImage::Format_RGB32); // 150 dots per inch
    image.setDotsPerMeterX(qRound(150 / 0.0254));
    image.setDotsPerMeterY(qRound(150 / 0.0254));
    image.fill(Qt::white);
    {
        PaintDeviceContext dc(&image);
        FormatRange range = request(3.5);
        range.hdc = dc.handle();
        EXPECT_EQ(BoxPageFormatter::of(box.get())->formatRange(true, &range), 27);
    }
    const auto inkAcross = [&](int line) {
        const int top = int(line * lineTwips * 150 / Inch) + 2;
        const int bottom = int((line + 1) * lineTwips * 150 / Inch) - 2;
        int left = image.width(), right = -1;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair{left, right};
    };
    EXPECT_NEAR(inkAcross(0).first, 0, 4);
    EXPECT_NEAR(inkAcross(1).first, 150, 4);            // one inch
    EXPECT_NEAR(inkAcross(2).second, image.width(), 4); // against the right edge
}

// A list starting at 7 ("Seven", "Eight"), body text, then a decimal list interrupted by a
// bullet, whose numbers go on after it; the items of the last one wrap onto three lines.
const char kLists[] =
    R"({\rtf1\ansi{\fonttbl{\f0\fmodern Liberation Mono;}})"
    R"({\*\listtable{\list{\listlevel\levelnfc0\levelstartat1}\listid10})"
    R"({\list{\listlevel\levelnfc23}\listid20}{\list{\listlevel\levelnfc0\levelstartat7}\listid30}})"
    R"({\*\listoverridetable{\listoverride\listid10\ls1}{\listoverride\listid20\ls2})"
    R"({\listoverride\listid30\ls3}})"
    R"(\f0\fs24\pard\ls3\li720\fi-360 Seven\par Eight\par\pard Body\par)"
    R"(\pard\ls1\li720\fi-360 one\par\pard\ls2\li720\fi-360 bullet\par)"
    R"(\pard\ls1\li720\fi-360 two\par three three three three three three three three three three)"
    R"( three three three three three three three three three three three three three three\par})";

// Printed, the items show the document's numbers, each once: on the page that starts the item,
// not again on the page its text goes on.
TEST_F(BoxPages, ListsArePrintedWithTheDocumentsNumbers)
{
    box->setTextRTF(QString::fromLatin1(kLists));
    BoxPageFormatter *formatter = BoxPageFormatter::of(box.get());
    printer->Print(QStringLiteral(" "));
    FormatRange range = request(3.5);
    range.hdc = range.hdcTarget = printer->hDC();
    const int end = int(box->Text().size());
    for (int pages = 1;; ++pages) {
        ASSERT_LT(pages, 10);
        const int next = formatter->formatRange(true, &range);
        if (next >= end)
            break;
        printer->NewPage();
        range.hdc = range.hdcTarget = printer->hDC();
        range.ChrRg.firstChar = next;
    }
    printer->EndDoc();

    const QStringList files = printingtest::pdfFiles(folder.path());
    ASSERT_EQ(files.size(), 1);
    QStringList pages =
        printingtest::runTool(QStringLiteral("pdftotext"), {folder.filePath(files[0]), "-"})
            .split(QLatin1Char('\f'));
    static const QRegularExpression wrapped(QStringLiteral("three( three)+"));
    for (QString &page : pages)
        page = page.simplified().replace(wrapped, QStringLiteral("three..."));
    while (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast();
    EXPECT_EQ(pages, QStringList({"7. Seven 8. Eight Body", "1. one bullet 2. two", "3. three...",
                                  "three..."}))
        << pages.join(QLatin1Char('|')).toStdString();
}

} // namespace

// The page engine on a rich text box: counting, showing and printing pages on the PDF printer.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "core/conversions.h"
#include "docparam.h"
#include "forms/unattended.h"
#include "pageengine.h"
#include "previewpicture.h"
#include "printing/pdfprinterdevice.h"
#include "printing/printer.h"
#include "printing/printers.h"
#include "printingtest.h"
#include "richtext/box/richtextbox.h"
#include "richtext/boxlines.h"
#include "richtext/fontobject.h"
#include "system/filelayer.h"

using printingtest::pdfFiles;
using printingtest::pdfPageCount;
using printingtest::runTool;

namespace {

QString lineText(int i)
{
    return QStringLiteral("Ligne %1").arg(i, 3, 10, QLatin1Char('0'));
}

QString longDate()
{
    const QLocale l = QLocale::system();
    const QDate d = QDate::currentDate();
    return l.dayName(d.dayOfWeek()) + QStringLiteral(", ") + l.monthName(d.month()) +
           QStringLiteral(" %1, %2").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.year());
}

class PageEngineTest : public printingtest::PdfPrinterTest {
protected:
    void SetUp() override
    {
        PdfPrinterTest::SetUp();
        ctl::Unattended::clearShown();
        box.Font()->setName(QStringLiteral("Liberation Sans"));
        box.Font()->setSize(12);
        setLines(150);
        dp.LeftMargin = dp.TopMargin = dp.RightMargin = dp.BottomMargin = 1440;
        dp.DocFileName = QStringLiteral("lettre.rtf");
        dp.FontName = QStringLiteral("Liberation Serif");
        dp.Header = {10, 0, QStringLiteral("En-tête &f"), QStringLiteral("Liberation Sans"), {}};
        dp.Footer = {10, 2, QStringLiteral("Page &p"), {}, {}};
        picture.setPictureSize(
            QSize(int(printer->ScaleWidth() / 15), int(printer->ScaleHeight() / 15)));
    }

    void setLines(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines.append(lineText(i));
        box.setText(lines.join(QStringLiteral("\r\n")));
    }

    // The line of the box a position falls in, from 1.
    int lineAt(qint32 position) const
    {
        return int(box.Text().left(position).count(QStringLiteral("\r\n"))) + 1;
    }

    // The only PDF written, page by page, as lines of text without blank ones.
    QList<QStringList> printedPages()
    {
        const QStringList files = pdfFiles(folder.path());
        EXPECT_EQ(files.size(), 1);
        if (files.size() != 1)
            return {};
        const QString path = folder.filePath(files[0]);
        QList<QStringList> pages;
        for (int n = 1; n <= pdfPageCount(path); ++n) {
            QStringList lines;
            const QString text =
                runTool(QStringLiteral("pdftotext"),
                        {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"),
                         QString::number(n), QStringLiteral("-layout"), path, QStringLiteral("-")});
            for (const QString &line : text.split(QLatin1Char('\n'))) {
                if (!line.trimmed().isEmpty())
                    lines.append(line.simplified());
            }
            pages.append(lines);
        }
        return pages;
    }

    bool blank(const QImage &image) const
    {
        const QRgb background = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background)
                    return false;
        return true;
    }

    PageEngine::GoOn always = [] { return true; };
    ctl::RichTextBox box;
    PreviewPicture picture{Qt::white};
    docParam dp;
};

TEST_F(PageEngineTest, EachPageShownStartsWhereThePrintedPageStarts)
{
    PageEngine engine;
    const int count = engine.countPages(box, picture, dp, *printer, always);
    ASSERT_GE(count, 3);
    EXPECT_TRUE(blank(picture.image())); // the count draws nothing that stays

    QList<int> shownFirstLines;
    for (int n = 1; n <= count; ++n) {
        engine.showPage(box, picture, std::int16_t(n), dp, *printer, always);
        EXPECT_FALSE(blank(picture.image())) << n;
        shownFirstLines.append(lineAt(engine.request().ChrRg.firstChar));
    }

    ASSERT_TRUE(printDocument(box, dp, *printer));
    const QList<QStringList> pages = printedPages();
    ASSERT_EQ(pages.size(), count);
    QStringList body;
    for (int n = 0; n < count; ++n) {
        SCOPED_TRACE(n + 1);
        const QStringList &lines = pages[n];
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines.first(), QStringLiteral("En-tête lettre.rtf"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Page %1$").arg(n + 1))
                        .match(lines.last())
                        .hasMatch())
            << lines.last().toStdString();
        EXPECT_EQ(lines[1], lineText(shownFirstLines[n]));
        body += lines.mid(1, lines.size() - 2);
    }
    // The body in order, nothing lost or doubled.
    QStringList all;
    for (int i = 1; i <= 150; ++i)
        all.append(lineText(i));
    EXPECT_EQ(body, all);
    EXPECT_EQ(dp.PageNumber, count + 1);
}

TEST_F(PageEngineTest, APageBeyondTheEndShowsTheLastOneCountedOrNot)
{
    setLines(120);
    PageEngine counted;
    const int count = counted.countPages(box, picture, dp, *printer, always);
    ASSERT_EQ(count, 3);
    counted.showPage(box, picture, 3, dp, *printer, always);
    const QImage third = picture.image();
    const qint32 thirdStart = counted.request().ChrRg.firstChar;
    counted.showPage(box, picture, 5, dp, *printer, always);
    EXPECT_EQ(counted.request().ChrRg.firstChar, thirdStart);
    EXPECT_EQ(picture.image(), third);

    // Without a count the engine walks to the page and draws the same.
    PageEngine walking;
    walking.showPage(box, picture, 5, dp, *printer, always);
    EXPECT_EQ(walking.request().ChrRg.firstChar, thirdStart);
    EXPECT_EQ(picture.image(), third);
    walking.showPage(box, picture, 2, dp, *printer, always);
    const QImage second = picture.image();
    counted.showPage(box, picture, 2, dp, *printer, always);
    EXPECT_EQ(picture.image(), second);
    EXPECT_NE(second, third);
}

TEST_F(PageEngineTest, KeptPageStartsFollowTheDocumentAndTheMargins)
{
    PageEngine engine;
    const int count = engine.countPages(box, picture, dp, *printer, always);
    engine.showPage(box, picture, 2, dp, *printer, always);
    const qint32 before = engine.request().ChrRg.firstChar;

    // An edit: the second page starts later by what went in at the top.
    box.setSelStart(0);
    box.setSelText(QStringLiteral("Titre\r\n"));
    engine.showPage(box, picture, 2, dp, *printer, always);
    EXPECT_EQ(lineAt(engine.request().ChrRg.firstChar), lineAt(before));

    // Wider top and bottom margins: fewer lines on a page, more pages.
    dp.TopMargin = dp.BottomMargin = 4000;
    engine.showPage(box, picture, 2, dp, *printer, always);
    EXPECT_LT(engine.request().ChrRg.firstChar, before);
    EXPECT_GT(engine.countPages(box, picture, dp, *printer, always), count);
}

// The layout kept for counting, showing and printing is made again for whatever changes it: the
// text, its formats, the box's font, the margins and the printer's paper. After each change the
// engine that kept it counts, shows and prints what an engine that never saw the document does,
// and that differs from what it found before the change.
TEST_F(PageEngineTest, TheKeptLayoutFollowsEveryChange)
{
    struct Case {
        const char *name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"text",
         [&] {
             box.setSelStart(0);
             box.setSelText(QStringLiteral("Titre\r\nSous-titre\r\n"));
         }},
        {"box font", [&] { box.Font()->setSize(18); }},
        {"side margins", [&] { dp.LeftMargin = dp.RightMargin = 3000; }},
        {"top and bottom margins", [&] { dp.TopMargin = dp.BottomMargin = 3000; }},
        {"paper", [&] { printer->setOrientation(2); }},
        // Last: a new text keeps the format of its first character.
        {"formats",
         [&] {
             box.setSelStart(0);
             box.setSelLength(box.textLength());
             box.setSelFontSize(20);
             box.setSelLength(0);
         }},
    };
    struct Seen {
        int count;
        qint32 secondPage;
        QImage picture;
        int printed;
    };
    const auto see = [&](PageEngine &engine) {
        Seen seen;
        seen.count = engine.countPages(box, picture, dp, *printer, always);
        engine.showPage(box, picture, 2, dp, *printer, always);
        seen.secondPage = engine.request().ChrRg.firstChar;
        seen.picture = picture.image();
        docParam printed = dp;
        EXPECT_TRUE(printDocument(box, printed, *printer));
        seen.printed = printed.PageNumber - 1;
        return seen;
    };
    // Paragraphs long enough to wrap, so that the width of a line shows too.
    const QString paragraph = QStringLiteral("Une phrase assez longue pour aller à la ligne, ") +
                              QStringLiteral("puis une autre qui la suit jusqu'au bout. ");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PdfPrinterTest::SetUp();
        box.Font()->setSize(12);
        dp.LeftMargin = dp.TopMargin = dp.RightMargin = dp.BottomMargin = 1440;
        QStringList paragraphs;
        for (int i = 0; i < 40; ++i)
            paragraphs.append(QString::number(i) + QLatin1Char(' ') + paragraph.repeated(3));
        box.setText(paragraphs.join(QStringLiteral("\r\n")));

        auto kept = std::make_unique<PageEngine>();
        const Seen before = see(*kept);
        ASSERT_GE(before.count, 2);
        c.change();
        const Seen after = see(*kept);
        kept.reset(); // nothing kept any more
        PageEngine fresh;
        const Seen truth = see(fresh);

        EXPECT_EQ(after.count, truth.count);
        EXPECT_EQ(after.secondPage, truth.secondPage);
        EXPECT_EQ(after.picture, truth.picture);
        EXPECT_EQ(after.printed, truth.count);
        EXPECT_TRUE(after.count != before.count || after.secondPage != before.secondPage ||
                    after.picture != before.picture)
            << "the change shows in no page";
    }
}

// A timer's handler that changes the document or its margins while the count lets messages run
// between pages: the count and every page shown afterwards are those of a fresh count of the
// document as it ended up, never a mix of the layouts before and after the change.
TEST_F(PageEngineTest, AChangeWhileCountingGivesTheFreshCountsPages)
{
    const auto insertLines = [&] {
        box.setSelStart(box.textLength() / 3);
        box.setSelLength(0);
        QStringList lines;
        for (int i = 0; i < 60; ++i)
            lines.append(QStringLiteral("Insérée %1").arg(i));
        box.setSelText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    };
    struct Case {
        const char *name;
        // Asked at each tick of the timer (from 1); true when it changed something.
        std::function<bool(int)> tick;
    };
    const Case cases[] = {
        {"lines inserted after page 2",
         [&](int tick) {
             if (tick != 2)
                 return false;
             insertLines();
             return true;
         }},
        {"lines inserted after every page",
         [&](int) {
             insertLines();
             return true;
         }},
        {"lines inserted after pages 1 and 3",
         [&](int tick) {
             if (tick != 1 && tick != 3)
                 return false;
             insertLines();
             return true;
         }},
        {"margins widened after page 2",
         [&](int tick) {
             if (tick != 2)
                 return false;
             dp.TopMargin = dp.BottomMargin = 3000;
             return true;
         }},
    };
    const auto pageStarts = [&](PageEngine &engine, int count) {
        std::vector<qint32> starts;
        for (int n = 1; n <= count; ++n) {
            engine.showPage(box, picture, std::int16_t(n), dp, *printer, always);
            starts.push_back(engine.request().ChrRg.firstChar);
        }
        return starts;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setLines(150);
        dp.TopMargin = dp.BottomMargin = 1440;
        PageEngine engine;
        int ticks = 0;
        int changes = 0;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (c.tick(++ticks))
                ++changes;
        });
        timer.start();
        const int counted = engine.countPages(box, picture, dp, *printer, always);
        timer.stop();
        ASSERT_GT(changes, 0) << "the count let the timer change nothing";
        const std::vector<qint32> shown = pageStarts(engine, counted);

        PageEngine fresh;
        const int truth = fresh.countPages(box, picture, dp, *printer, always);
        EXPECT_EQ(counted, truth);
        EXPECT_EQ(shown, pageStarts(fresh, truth));
    }
}

TEST_F(PageEngineTest, AnEmptyDocumentIsOnePagePrintedWithItsLines)
{
    box.setText(QString());
    PageEngine engine;
    EXPECT_EQ(engine.countPages(box, picture, dp, *printer, always), 1);
    engine.showPage(box, picture, 1, dp, *printer, always);
    ASSERT_TRUE(printDocument(box, dp, *printer));
    const QList<QStringList> pages = printedPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0],
              QStringList({QStringLiteral("En-tête lettre.rtf"), QStringLiteral("Page 1")}));
    EXPECT_EQ(dp.PageNumber, 2);
}

TEST_F(PageEngineTest, ACountStopsWhenTheWindowCloses)
{
    PageEngine engine;
    int asked = 0;
    const int counted = engine.countPages(box, picture, dp, *printer, [&] { return ++asked < 2; });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(counted, 3); // the pages found when it stopped
}

TEST_F(PageEngineTest, LinesTheirCodesAndTheFooterFont)
{
    setLines(60); // two pages
    dp.Header.TextStr.clear();
    dp.Footer.TextStr = QStringLiteral("&f, &d, page&p");
    dp.FontName = QStringLiteral("Ab");
    ASSERT_TRUE(printDocument(box, dp, *printer));
    EXPECT_EQ(dp.PageNumber, 3);
    EXPECT_EQ(dp.FontName, QStringLiteral("Liberation Sans")); // the box's, and kept
    const QList<QStringList> pages = printedPages();
    ASSERT_EQ(pages.size(), 2);
    for (int n = 0; n < 2; ++n) {
        EXPECT_TRUE(pages[n].first().startsWith(QStringLiteral("Ligne"))); // no header line
        EXPECT_EQ(pages[n].last(),
                  QStringLiteral("lettre.rtf, %1, page %2").arg(longDate()).arg(n + 1));
    }
}

TEST_F(PageEngineTest, AJobThatCannotOpenOrBeWrittenIsReportedAndWritesNothing)
{
    const QString text = box.Text();
    struct Case {
        const char *name;
        std::function<void()> arrange;
        std::function<void()> undo;
    };
    const QString fileAsFolder = folder.filePath(QStringLiteral("fichier"));
    QFile(fileAsFolder).open(QIODevice::WriteOnly);
    const Case cases[] = {
        {"a file where the folder should be",
         [&] { ctl::Printers::setPdfFolder(fileAsFolder + QStringLiteral("/pdf")); },
         [&] { ctl::Printers::setPdfFolder(folder.path()); }},
        {"a refused write",
         [] {
             ctl::FileLayer::setFaultHook([](ctl::FileLayer::Operation op, const QString &path) {
                 return op == ctl::FileLayer::Operation::Write && path.endsWith(".pdf");
             });
         },
         [] { ctl::FileLayer::setFaultHook({}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ctl::Unattended::clearShown();
        c.arrange();
        const bool printed = printDocument(box, dp, *printer);
        c.undo();
        EXPECT_FALSE(printed);
        EXPECT_FALSE(printer->printing());
        const QList<ctl::Shown> shown = ctl::Unattended::shown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].prompt.startsWith(QStringLiteral("Impression impossible : ")));
        EXPECT_GT(shown[0].prompt.size(), 24);
        EXPECT_EQ(shown[0].title, QStringLiteral("Erreur"));
        EXPECT_EQ(shown[0].icon, QStringLiteral("critical"));
        EXPECT_TRUE(pdfFiles(folder.path()).isEmpty());
        EXPECT_EQ(box.Text(), text);
    }
    // The printer works again afterwards.
    EXPECT_TRUE(printDocument(box, dp, *printer));
    EXPECT_EQ(pdfFiles(folder.path()).size(), 1);
}

// A PDF printer whose paper has an unprintable top margin of 0.3 inch.
class TopMarginDevice : public ctl::PdfPrinterDevice {
public:
    using PdfPrinterDevice::PdfPrinterDevice;
    QPageLayout pageLayout(const ctl::PrinterSettings &settings) const override
    {
        return ctl::pageLayoutFor(settings, QMarginsF(0, 0.3 * 72, 0, 0));
    }
};

struct PdfWord {
    QString text;
    double left = 0;
    double top = 0;
};

// The words of the first page of a PDF with their left and top edges, in points, in page order.
QList<PdfWord> firstPageWords(const QString &pdf)
{
    const QString html =
        runTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                 QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    QList<PdfWord> words;
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([^\"]*)\" yMin=\"([^\"]*)\" [^>]*>([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return words;
}

// The top of the first word of each text on the first page of a PDF, in points.
QMap<QString, double> wordTops(const QString &pdf)
{
    QMap<QString, double> tops;
    for (const PdfWord &w : firstPageWords(pdf))
        if (!tops.contains(w.text))
            tops.insert(w.text, w.top);
    return tops;
}

// The left edge of each word on the first page of a PDF (its last place), in points.
QMap<QString, double> wordLefts(const QString &pdf)
{
    QMap<QString, double> lefts;
    for (const PdfWord &w : firstPageWords(pdf))
        lefts.insert(w.text, w.left);
    return lefts;
}

TEST_F(PageEngineTest, TabStopsAreMeasuredFromTheMarginInTheBoxAndOnPaper)
{
    // Each paragraph: a word, a tab, the word b<n>, a tab, the word c<n>; where b<n> and c<n>
    // start, in twips from the left margin. The default grid is RTF's 720 twips.
    struct Case {
        const char *what;
        const char *words;
        int b;
        int c;
    };
    const Case cases[] = {
        {"no indent", "\\tx2268\\tx3969", 2268, 3969},
        {"left indent", "\\li1134\\tx2268\\tx3969", 2268, 3969},
        {"hanging first line", "\\fi-567\\li1134\\tx2268\\tx3969", 2268, 3969},
        {"first-line indent", "\\fi567\\tx2268\\tx3969", 2268, 3969},
        {"a stop where the text starts is skipped, then the grid from the margin",
         "\\li2268\\tx2268\\tx3969", 3969, 4320},
        {"the grid from the margin", "\\li1000", 1440, 2160},
    };
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Liberation Sans;}}\\f0\\fs24 ";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        rtf += QStringLiteral("\\pard%1 x%2\\tab b%2\\tab c%2\\par ")
                   .arg(QLatin1String(cases[i].words))
                   .arg(i)
                   .toLatin1();
    box.setTextRTF(QString::fromLatin1(rtf + "}"));
    // In the box, in its layout units from where its lines start without indent.
    box.resize(800, 400);
    box.show();
    QCoreApplication::processEvents();
    QTextDocument *document = box.document();
    ctl::BoxLines::ensureLayout(document);
    const auto word = [](const char *letter, std::size_t i) {
        return QStringLiteral("%1%2").arg(QLatin1String(letter)).arg(i);
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.what);
        const QTextBlock block = document->findBlockByNumber(int(i));
        for (const auto &[w, twips] :
             {std::pair{word("b", i), c.b}, std::pair{word("c", i), c.c}}) {
            const int at = int(block.text().indexOf(w));
            ASSERT_GE(at, 0) << w.toStdString();
            const QTextLine line = block.layout()->lineForTextPosition(at);
            ASSERT_TRUE(line.isValid()) << "laid out";
            const qreal x = line.cursorToX(at);
            EXPECT_NEAR(x * ctl::twipsPerPixelX(), twips, 15) << w.toStdString();
        }
    }

    // On paper, in points: the left margin of 1440 twips, then twentieths of a point.
    ASSERT_TRUE(printDocument(box, dp, *printer));
    const QMap<QString, double> printed =
        wordLefts(folder.filePath(pdfFiles(folder.path()).value(0)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.what);
        for (const auto &[w, twips] :
             {std::pair{word("b", i), c.b}, std::pair{word("c", i), c.c}}) {
            ASSERT_TRUE(printed.contains(w)) << w.toStdString();
            EXPECT_NEAR(printed[w], (1440 + twips) / 20.0, 1) << w.toStdString();
        }
    }
}

TEST_F(PageEngineTest, AnUnprintableTopMarginMovesNeitherTheHeaderOntoTheBodyNorTheBody)
{
    dp.Header.TextStr = QStringLiteral("Entête");
    setLines(3);
    ASSERT_TRUE(printDocument(box, dp, *printer));
    const QString plain = folder.filePath(pdfFiles(folder.path()).value(0));

    QTemporaryDir offsetFolder;
    ctl::Printer offset(std::make_unique<TopMarginDevice>([&] { return offsetFolder.path(); }));
    offset.setPaperSize(9);
    offset.setPrintQuality(600);
    ctl::DeviceMetrics m = offset.metrics();
    ASSERT_NEAR(m.offset.y(), 180, 5); // 0.3 inch at 600 dots to the inch
    ASSERT_TRUE(printDocument(box, dp, offset));
    const QString moved =
        QDir(offsetFolder.path()).filePath(pdfFiles(offsetFolder.path()).value(0));

    const QMap<QString, double> a = wordTops(plain);
    const QMap<QString, double> b = wordTops(moved);
    ASSERT_TRUE(a.contains(QStringLiteral("Entête")) && b.contains(QStringLiteral("Entête")));
    ASSERT_TRUE(a.contains(QStringLiteral("001")) && b.contains(QStringLiteral("001")));
    EXPECT_NEAR(b[QStringLiteral("001")], a[QStringLiteral("001")], 0.5); // the body stays
    EXPECT_NEAR(b[QStringLiteral("Entête")], a[QStringLiteral("Entête")], 0.5);
    EXPECT_LT(b[QStringLiteral("Entête")] + 10, b[QStringLiteral("001")]); // above the body
}

} // namespace

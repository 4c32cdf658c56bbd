// Cutting documents into pages: whole lines only, as many as the region holds, at least one;
// the target device's resolution lays the text out; every paragraph and character format shows.
#include <QFontMetricsF>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "printing/devicecontext.h"
#include "printing/metricsdevice.h"
#include "printing/pageformatter.h"
#include "printing/paintdevicecontext.h"
#include "printing/printer.h"
#include "printingtest.h"

using namespace ctl;

namespace {

constexpr int Dpi = 600;        // the PDF printer's
constexpr double ScreenPx = 15; // twips in a screen pixel, the unit of format lengths
// Twips in an inch. Every length in these tests is given in twips.
constexpr int Inch = 1440;

// A picture to draw pages into, at 150 dots per inch.
struct Picture {
    // Twips become pixels at 150 per inch, truncated: a width of 2 inches, 2880 twips, gives 300
    // pixels.
    Picture(int widthTwips, int heightTwips)
        : image(widthTwips * 150 / Inch, heightTwips * 150 / Inch, QImage::Format_RGB32)
    {
        // The dots-per-metre setting makes the picture's context report 150 dots per inch.
        image.setDotsPerMeterX(qRound(150 / 0.0254));
        image.setDotsPerMeterY(qRound(150 / 0.0254));
        // A white start means that any other colour found later was drawn by the formatter.
        image.fill(Qt::white);
    }
    // The smallest rectangle holding every pixel that is not white, in twips.
    QRect ink(const QRect &withinTwips = {}) const
    {
        // A null rectangle means the whole picture. Any other rectangle is converted from twips to
        // pixels at 150 per inch.
        const QRect within = withinTwips.isNull() ? image.rect()
                                                  : QRect(withinTwips.topLeft() * 150 / Inch,
                                                          withinTwips.size() * 150 / Inch);
        QRect box;
        // Uniting into an empty box gives the first pixel found, and each later pixel widens the
        // box.
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    box |= QRect(x, y, 1, 1);
        // Converts back to twips at 9.6 per pixel, truncated. An empty box stays empty, so isEmpty
        // still reports no ink.
        return QRect(box.topLeft() * Inch / 150, box.size() * Inch / 150);
    }
    // Only an exact colour counts. Antialiased edges are blended, so a colour is found only where
    // a glyph or fill is solid.
    bool has(QRgb colour) const
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour)
                    return true;
        return false;
    }
    QImage image;
};

class PageFormatterTest : public printingtest::PdfPrinterTest {
protected:
    void SetUp() override
    {
        PdfPrinterTest::SetUp();
        // A monospaced font gives every character the same width. Tests take that width as 0.6 em,
        // which is 144 twips at 12 points.
        QFont font(QStringLiteral("Liberation Mono"));
        font.setPointSize(12);
        document.setDefaultFont(font);
        // Lines are whole device pixels tall.
        const MetricsDevice device(Dpi, Dpi);
        // The font's height at 600 dpi is rounded up to a whole pixel before conversion. A height
        // of 99.3 pixels, for instance, becomes 100 pixels, which is 240 twips.
        lineTwips = std::ceil(QFontMetricsF(font, &device).height()) * Inch / Dpi;
    }

    // A request against the printer, for a region at the page's corner.
    FormatRange request(int widthTwips, int heightTwips, int first = 0, int last = -1)
    {
        FormatRange range;
        // Only the layout device is set. Tests that draw set hdc themselves.
        range.hdcTarget = printer->hDC();
        range.rectRegion = {0, 0, widthTwips, heightTwips};
        range.rectPage = range.rectRegion;
        // A last position of −1 places text through to the document's end.
        range.ChrRg = {first, last};
        return range;
    }

    // Where each page starts, formatting page after page.
    QList<int> pageStarts(FormatRange range)
    {
        PageFormatter formatter(&document);
        QList<int> starts;
        const int end = document.characterCount() - 1;
        // The formatter stops at the end of the text or when it makes no progress. The limit of
        // 1000 pages bounds the loop in any case.
        for (int page = 0; page < 1000; ++page) {
            starts.append(range.ChrRg.firstChar);
            const int next = formatter.formatRange(range, false);
            if (next >= end || next <= range.ChrRg.firstChar)
                break;
            range.ChrRg.firstChar = next;
        }
        return starts;
    }

    void lines(int count)
    {
        QStringList text;
        for (int i = 0; i < count; ++i)
            text.append(QStringLiteral("Ligne %1").arg(i, 2, 10, QLatin1Char('0')));
        document.setPlainText(text.join(QLatin1Char('\n')));
    }

    // The height of a number of lines, to the twip above.
    int linesTwips(double count) const { return int(std::ceil(count * lineTwips)); }

    QTextDocument document;
    double lineTwips = 0;
};

TEST_F(PageFormatterTest, AnEmptyDocumentHasNothingToPlace)
{
    PageFormatter formatter(&document);
    Picture picture(2 * Inch, 2 * Inch);
    PaintDeviceContext dc(&picture.image);
    FormatRange range = request(2 * Inch, 2 * Inch);
    range.hdc = dc.handle();
    // With nothing to place, the start position 0 comes back and nothing is drawn.
    EXPECT_EQ(formatter.formatRange(range, true), 0);
    dc.end();
    EXPECT_TRUE(picture.ink().isEmpty());
}

TEST_F(PageFormatterTest, APageHoldsAsManyWholeLinesAsTheRegion)
{
    lines(20); // "Ligne 00" and a paragraph break: 9 characters a line
    struct Case {
        double heightInLines;
        int linesPerPage;
    };
    // For example, 6.9 lines hold 6 whole lines, so pages start at 0, 54, 108 and 162. Regions of
    // 0.2 or 0 lines still take one line per page, and 25 lines hold all 20.
    const Case cases[] = {{6, 6}, {6.9, 6}, {1, 1}, {0.2, 1}, {0, 1}, {25, 20}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heightInLines);
        const QList<int> starts = pageStarts(request(3 * Inch, linesTwips(c.heightInLines)));
        ASSERT_EQ(starts.size(), (20 + c.linesPerPage - 1) / c.linesPerPage);
        for (int page = 0; page < starts.size(); ++page)
            EXPECT_EQ(starts[page], page * c.linesPerPage * 9);
    }
}

TEST_F(PageFormatterTest, AParagraphLongerThanAPageBreaksBetweenItsLines)
{
    // Ten words of five monospaced characters fill a line; three lines fill the page.
    document.setPlainText(QStringLiteral("abcd ").repeated(95));
    // 60 × 1440 / 600 = 144 twips per character.
    const int charTwips = 60 * Inch / Dpi; // 12 points, 0.6 em
    // The region is 52 characters wide, enough for the 50 characters of ten words. With 3.5 lines,
    // a page holds 3 lines, or 150 characters, so the 475 characters take pages starting at 0,
    // 150, 300 and 450.
    const QList<int> starts = pageStarts(request(52 * charTwips, linesTwips(3.5)));
    ASSERT_EQ(starts.size(), 4);
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(starts[page], page * 150);
}

TEST_F(PageFormatterTest, TheRangeBoundsWhatIsPlaced)
{
    lines(10);
    PageFormatter formatter(&document);
    struct Case {
        int first;
        int last;
        double heightInLines;
        int next;
    };
    // Line n starts at 9 × (n − 1): the fifth line starts at 36, and five lines end at 45. The
    // text ends at 89, which is 90 characters less the closing separator.
    const Case cases[] = {
        {0, 40, 5, 40},   // ends inside the fifth line
        {0, 36, 5, 36},   // ends where the fifth line starts
        {0, 100, 5, 45},  // beyond the page: the page's end
        {22, -1, 3, 45},  // starts inside the third line, which opens the page
        {45, 45, 3, 45},  // nothing to place
        {500, -1, 3, 89}, // beyond the text: its end
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        SCOPED_TRACE(c.last);
        EXPECT_EQ(formatter.formatRange(
                      request(3 * Inch, linesTwips(c.heightInLines), c.first, c.last), false),
                  c.next);
    }
}

TEST_F(PageFormatterTest, NothingIsPlacedWithoutADeviceToLayOutAgainst)
{
    lines(3);
    PageFormatter formatter(&document);
    FormatRange range = request(3 * Inch, 3 * Inch, 9);
    // With no layout device, the call returns the start position unchanged.
    range.hdcTarget = 0;
    EXPECT_EQ(formatter.formatRange(range, true), 9);
    range.hdcTarget = printer->hDC();
    printer->NewPage(); // the handle read before is no longer valid
    // A handle read before NewPage counts as no device, so again nothing is placed.
    EXPECT_EQ(formatter.formatRange(range, false), 9);
    range.hdcTarget = printer->hDC();
    // A fresh handle lays out both remaining lines, reaching the text's end at 26.
    EXPECT_EQ(formatter.formatRange(range, false), 26);
}

TEST_F(PageFormatterTest, ThePreviewBreaksWhereThePrinterDoes)
{
    // The preview draws into a picture but lays out against the printer, so that its pages
    // are those that print; and what it draws stays inside the region.
    document.setDefaultFont(QFont(QStringLiteral("Liberation Serif"), 11));
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("Une phrase de longueur variable numéro %1 ")
                    .arg(i)
                    .repeated(i % 5 + 1) +
                QLatin1Char('\n');
    document.setPlainText(text);
    const QRect region(Inch / 2, Inch / 2, 4 * Inch, 3 * Inch);
    FormatRange printed = request(region.width(), region.height());
    // rectRegion takes edges. QRect's right() is left + width − 1, hence the +1 on right and
    // bottom.
    printed.rectRegion = {region.left(), region.top(), region.right() + 1, region.bottom() + 1};
    const QList<int> starts = pageStarts(printed);
    // The test needs several breaks to compare.
    ASSERT_GT(starts.size(), 3);

    PageFormatter formatter(&document);
    for (int page = 0; page < starts.size(); ++page) {
        SCOPED_TRACE(page);
        Picture picture(5 * Inch, 4 * Inch);
        PaintDeviceContext dc(&picture.image);
        FormatRange preview = printed;
        // Drawing goes into the picture, while hdcTarget still holds the printer's handle from
        // request, so layout uses the printer's resolution.
        preview.hdc = dc.handle();
        preview.ChrRg.firstChar = starts[page];
        const int next = formatter.formatRange(preview, true);
        EXPECT_EQ(next,
                  page + 1 < starts.size() ? starts[page + 1] : document.characterCount() - 1);
        dc.end();
        const QRect ink = picture.ink();
        EXPECT_FALSE(ink.isEmpty());
        // Twenty twips of slack on each side allow for glyphs that reach slightly past their
        // advance.
        EXPECT_TRUE(region.adjusted(-20, -20, 20, 20).contains(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
    EXPECT_FALSE(printer->printing()); // laying out against the printer prints nothing
}

// One paragraph drawn at the corner of a picture, laid out against the printer.
class FormatShows : public PageFormatterTest {
protected:
    // Rebuilds the document, then draws it once at the picture's top-left corner into a region
    // widthTwips wide and three inches tall. dc.end() runs before the picture is returned, so the
    // copy holds the finished drawing.
    Picture draw(const std::function<void(QTextCursor &)> &fill, int widthTwips = 4 * Inch)
    {
        document.clear();
        QTextCursor cursor(&document);
        fill(cursor);
        Picture picture(widthTwips, 3 * Inch);
        PaintDeviceContext dc(&picture.image);
        PageFormatter formatter(&document);
        FormatRange range = request(widthTwips, 3 * Inch);
        range.hdc = dc.handle();
        formatter.formatRange(range, true);
        dc.end();
        return picture;
    }
    // setBlockFormat applies to the block the cursor is in. insertText then fills that block with
    // the text.
    static void paragraph(QTextCursor &cursor, const QTextBlockFormat &format, const QString &text)
    {
        cursor.setBlockFormat(format);
        cursor.insertText(text);
    }
};

TEST_F(FormatShows, ParagraphIndentsAlignmentAndTabs)
{
    const QString word = QStringLiteral("mmmm");
    const QString twoLines = QStringLiteral("mmmm ").repeated(16); // 80 characters: two lines
    // A tolerance of a twentieth of an inch, 72 twips.
    const int tolerance = Inch / 20;
    const int width = 4 * Inch;
    // Four characters of 144 twips: 576 twips of ink for the word.
    const int wordTwips = 4 * 60 * Inch / Dpi;
    struct Case {
        const char *name;
        std::function<void(QTextCursor &)> fill;
        int inkLeft;  // twips from the region's left edge
        int inkRight; // -1: not checked
    };
    const Case cases[] = {
        {"left indent",
         [&](QTextCursor &c) {
             QTextBlockFormat f;
             // 96 screen pixels of format length are one inch on paper.
             f.setLeftMargin(Inch / ScreenPx);
             paragraph(c, f, word);
         },
         Inch, Inch + wordTwips},
        {"first-line indent",
         [&](QTextCursor &c) {
             QTextBlockFormat f;
             f.setTextIndent(Inch / 2 / ScreenPx);
             paragraph(c, f, twoLines);
         },
         0, -1},
        {"right alignment",
         [&](QTextCursor &c) {
             QTextBlockFormat f;
             f.setAlignment(Qt::AlignRight);
             paragraph(c, f, word);
         },
         width - wordTwips, width},
        {"right indent",
         [&](QTextCursor &c) {
             QTextBlockFormat f;
             f.setAlignment(Qt::AlignRight);
             f.setRightMargin(Inch / ScreenPx);
             paragraph(c, f, word);
         },
         width - Inch - wordTwips, width - Inch},
        {"centring",
         [&](QTextCursor &c) {
             QTextBlockFormat f;
             f.setAlignment(Qt::AlignHCenter);
             paragraph(c, f, word);
         },
         (width - wordTwips) / 2, (width + wordTwips) / 2},
        {"tab stop",
         [&](QTextCursor &c) {
             QTextBlockFormat f;
             f.setTabPositions({QTextOption::Tab(2 * Inch / ScreenPx, QTextOption::LeftTab)});
             f.setLeftMargin(2 * Inch / ScreenPx); // the stop is the only ink left of 2 inches
             paragraph(c, f, QStringLiteral("\tmmmm"));
         },
         2 * Inch, 2 * Inch + wordTwips},
    };
    // inkLeft and inkRight are checked to the nearest 72 twips. A right edge of −1 is not checked.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Picture picture = draw(c.fill, width);
        const QRect ink = picture.ink();
        EXPECT_NEAR(ink.left(), c.inkLeft, tolerance);
        if (c.inkRight >= 0) {
            EXPECT_NEAR(ink.right(), c.inkRight, tolerance);
        }
    }

    // The first-line indent moves the first line only.
    const Picture indented = draw(cases[1].fill, width);
    // The ink of each line is measured within a strip of one line height. For a four-inch width,
    // right alignment, for instance, puts the word from 5184 to 5760 twips.
    const QRect firstLine = indented.ink(QRect(0, 0, width, int(lineTwips)));
    const QRect secondLine = indented.ink(QRect(0, int(lineTwips), width, int(lineTwips)));
    EXPECT_NEAR(firstLine.left(), Inch / 2, tolerance);
    EXPECT_NEAR(secondLine.left(), 0, tolerance);
}

TEST_F(FormatShows, BulletsAreDrawnBeforeTheItemsText)
{
    const Picture picture = draw([](QTextCursor &c) {
        c.insertText(QStringLiteral("mmmm"));
        c.createList(QTextListFormat::ListDisc);
    });
    // A list indent of 40 screen pixels is 600 twips.
    const int textLeft = 40 * int(ScreenPx); // one list indent
    // The bullet must show within the first line, clear of where the item's text begins.
    const QRect bullet = picture.ink(QRect(0, 0, textLeft - Inch / 20, int(lineTwips)));
    EXPECT_FALSE(bullet.isEmpty());
    // The text ends one list indent plus four characters in: 600 + 576 = 1176 twips.
    EXPECT_NEAR(picture.ink().right(), textLeft + 4 * 60 * Inch / Dpi, Inch / 20);
}

TEST_F(PageFormatterTest, VerticalSpacingAndLineHeightsShowInHowMuchAPageHolds)
{
    // Format lengths are screen pixels, so one line height in twips is divided by 15.
    const double line = lineTwips / ScreenPx; // one line height in format units
    struct Case {
        const char *name;
        std::function<void(QTextBlockFormat &)> set;
        int paragraphsPerPage;
    };
    const Case cases[] = {
        {"plain", [](QTextBlockFormat &) {}, 6},
        {"space after", [&](QTextBlockFormat &f) { f.setBottomMargin(line); }, 3},
        {"space before", [&](QTextBlockFormat &f) { f.setTopMargin(line); }, 3},
        {"double spacing",
         [](QTextBlockFormat &f) { f.setLineHeight(200, QTextBlockFormat::ProportionalHeight); },
         3},
        {"exact height",
         [&](QTextBlockFormat &f) { f.setLineHeight(3 * line, QTextBlockFormat::FixedHeight); }, 2},
        {"at least",
         [&](QTextBlockFormat &f) { f.setLineHeight(2 * line, QTextBlockFormat::MinimumHeight); },
         3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Refilling the document for every case means no case keeps the block format of the case
        // before it.
        lines(12);
        QTextCursor cursor(&document);
        cursor.select(QTextCursor::Document);
        QTextBlockFormat format;
        c.set(format);
        // Merging over a selection of the whole document puts the format on all twelve paragraphs.
        cursor.mergeBlockFormat(format);
        // A region of 6.25 lines holds 6 plain paragraphs. A paragraph two lines tall allows 3 per
        // page, and one three lines tall allows 2. starts[1] is that count times 9 characters.
        const QList<int> starts = pageStarts(request(3 * Inch, linesTwips(6.25)));
        ASSERT_GE(starts.size(), 2);
        EXPECT_EQ(starts[1], c.paragraphsPerPage * 9);
    }
}

TEST_F(FormatShows, CharacterFormats)
{
    const QString text = QStringLiteral("aaaa");
    const auto run = [&](const QTextCharFormat &format) {
        return draw([&](QTextCursor &c) { c.insertText(text, format); });
    };
    const Picture plain = run(QTextCharFormat());
    // The plain run's ink is the reference for every case below.
    const QRect base = plain.ink();
    ASSERT_FALSE(base.isEmpty());

    struct Case {
        const char *name;
        std::function<void(QTextCharFormat &)> set;
        std::function<bool(const Picture &, const QRect &)> shows;
    };
    const Case cases[] = {
        {"bold", [](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); },
         [&](const Picture &p, const QRect &) { return p.image != plain.image; }},
        {"italic", [](QTextCharFormat &f) { f.setFontItalic(true); },
         [&](const Picture &p, const QRect &) { return p.image != plain.image; }},
        {"twice the size", [](QTextCharFormat &f) { f.setFontPointSize(24); },
         [&](const Picture &, const QRect &ink) {
             // 24 points against the default 12 should double the ink height, within a 48-twip
             // tolerance.
             return std::abs(ink.height() - 2 * base.height()) <= Inch / 30;
         }},
        {"underline", [](QTextCharFormat &f) { f.setFontUnderline(true); },
         [&](const Picture &, const QRect &ink) { return ink.bottom() > base.bottom(); }},
        {"strike-out", [](QTextCharFormat &f) { f.setFontStrikeOut(true); },
         [&](const Picture &, const QRect &ink) {
             // A strike-out line is expected to widen the ink while leaving its bottom where the
             // plain text's bottom is.
             return ink.width() > base.width() && ink.bottom() == base.bottom();
         }},
        {"superscript",
         [](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); },
         [&](const Picture &, const QRect &ink) { return ink.top() < base.top(); }},
        {"colour", [](QTextCharFormat &f) { f.setForeground(QColor(255, 0, 0)); },
         [](const Picture &p, const QRect &) { return p.has(qRgb(255, 0, 0)); }},
        {"background", [](QTextCharFormat &f) { f.setBackground(QColor(0, 255, 0)); },
         [](const Picture &p, const QRect &) { return p.has(qRgb(0, 255, 0)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTextCharFormat format;
        c.set(format);
        const Picture picture = run(format);
        EXPECT_TRUE(c.shows(picture, picture.ink()));
    }
}

TEST_F(FormatShows, APictureKeepsItsSizeOnPaper)
{
    // The image has only 32 pixels. The size on paper must come from the format, not from the
    // image's pixels.
    QImage square(32, 32, QImage::Format_RGB32);
    square.fill(Qt::black);
    const Picture picture = draw([&](QTextCursor &c) {
        c.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("carré")),
                                  square);
        QTextImageFormat image;
        image.setName(QStringLiteral("carré"));
        image.setWidth(Inch / ScreenPx); // one inch on screen
        image.setHeight(Inch / ScreenPx);
        c.insertImage(image);
    });
    const QRect ink = picture.ink();
    // One inch is expected either way, within 48 twips.
    EXPECT_NEAR(ink.width(), Inch, Inch / 30);
    EXPECT_NEAR(ink.height(), Inch, Inch / 30);
}

TEST_F(PageFormatterTest, ATablePrintsCellAfterCellAtItsOwnPositions)
{
    // A table pasted from a web page: its cells and frame take positions of their own.
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("avant"));
    QTextTable *table = cursor.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("un"));
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("quatre"));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("après"));
    // The start of "après": the text's end less its five letters.
    const int after = document.characterCount() - 1 - 5;
    ASSERT_EQ(document.toPlainText().right(5), QStringLiteral("après"));

    // A region of 1.2 lines makes every page hold one line of the table or text around it.
    const QList<int> starts = pageStarts(request(3 * Inch, linesTwips(1.2)));
    EXPECT_EQ(starts.last(), after); // the last page is the line after the table
    // Each page must start after the one before it, so no cell is placed twice.
    for (int page = 1; page < starts.size(); ++page)
        EXPECT_GT(starts[page], starts[page - 1]);
    PageFormatter formatter(&document);
    // A region three inches tall places everything, through to the text's end.
    EXPECT_EQ(formatter.formatRange(request(3 * Inch, 3 * Inch), false),
              document.characterCount() - 1);
}

TEST_F(PageFormatterTest, AnEditOrAReleaseMakesTheLayoutAgain)
{
    lines(10);
    PageFormatter formatter(&document);
    const FormatRange range = request(3 * Inch, linesTwips(3.5));
    // A region of 3.5 lines holds three of the nine-character lines.
    EXPECT_EQ(formatter.formatRange(range, false), 27);
    // Thirty characters fill a line of three inches: this paragraph takes two.
    QTextCursor(&document).insertText(QStringLiteral("Une ligne plus longue que trois pouces\n"));
    // The inserted paragraph is 38 characters plus its separator, 39 in all. It takes two lines,
    // leaving room for one of the original lines.
    EXPECT_EQ(formatter.formatRange(range, false), 39 + 9);
    // Releasing the cache forces a fresh layout, which must give the same answer.
    formatter.releaseCache();
    EXPECT_EQ(formatter.formatRange(range, false), 39 + 9);
}

TEST_F(PageFormatterTest, AnotherResolutionLaysOutAgainWithTheSameLengths)
{
    // Formats give lengths in screen pixels: at any resolution they are the same on paper.
    QTextBlockFormat indent;
    // The indent is one inch in format units. This leaves three inches of line in a four-inch
    // region.
    indent.setLeftMargin(Inch / ScreenPx);
    QTextCursor(&document).setBlockFormat(indent);
    QTextCursor(&document).insertText(QStringLiteral("mmmm ").repeated(30));
    PageFormatter formatter(&document);
    QList<int> nextByQuality;
    for (short quality : {600, 300, 1200}) {
        printer->setPrintQuality(quality);
        // request reads hDC again after every change of quality, so each layout uses the new
        // resolution.
        nextByQuality.append(formatter.formatRange(request(4 * Inch, linesTwips(1.5)), false));
    }
    // At 144 twips a character, three inches hold 30 characters, and a region 1.5 lines tall
    // places one line.
    EXPECT_EQ(nextByQuality, (QList<int>{30, 30, 30})); // three inches: six words a line
}

} // namespace

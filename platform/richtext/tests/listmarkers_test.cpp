// List markers drawn from the document's numbers, where and as Qt's engine draws its own.

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

#include "documentdump.h"
#include "richtext/listmarkers.h"
#include "richtext/textformats.h"

using namespace ctl;

namespace {

// The part of the second item's text that the painted selection covers. The options are nothing,
// the whole document, its first three characters, from the first item's last letter across into
// it, or three characters starting one in.
enum class Selected { None, Whole, FromItsStart, FromBefore, Inside };

struct MarkerCase {
    const char *name;
    QTextListFormat::Style style;
    int pointSize;
    // The colour is invalid when the paragraph marks use the palette's text colour.
    QColor colour; // of the paragraph marks; invalid for the palette's text colour
    Selected selected;
    int dpi; // of the device the text is laid out for; 0 for the screen
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool affixes = true; // "(" and ")" around the numbers; else the list's default
    bool inTable = false;
};

// Three items of a list, the second one's paragraph mark in the case's size and colour. The list
// starts at `start`, or has `hidden` items before them that take no room.
std::unique_ptr<QTextDocument> listDocument(const MarkerCase &c, int start, int hidden = 0)
{
    // A fixed font, so that every document of a case lays out alike.
    auto d = std::make_unique<QTextDocument>();
    d->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QTextCursor cursor(d.get());
    // In a table, the list goes in the second cell of a one-row, two-column table, after a
    // paragraph and a first cell of plain text.
    if (c.inTable) {
        cursor.insertText(QStringLiteral("before"));
        cursor.insertTable(1, 2);
        cursor.insertText(QStringLiteral("cell"));
        cursor.movePosition(QTextCursor::NextCell);
    }
    QTextListFormat format;
    format.setStyle(c.style);
    if (c.affixes) {
        format.setNumberPrefix(QStringLiteral("("));
        format.setNumberSuffix(QStringLiteral(")"));
    }
    // Only a start other than 1 is stored, so a list that starts at 1 has the same list format as
    // Qt's own.
    if (start != 1)
        format.setProperty(TextProperty::ListStart, start);
    QTextBlockFormat block;
    block.setLayoutDirection(c.direction);
    block.setLeftMargin(60);
    block.setRightMargin(60);
    // The block format is set before createList, so the first item and every block inserted later
    // from cursor.blockFormat() share the direction and the 60-unit margins.
    cursor.setBlockFormat(block);
    cursor.createList(format);
    // Each hidden item joins the list but is not shown, so the visible items are numbered after
    // it. With hidden = 6, the first visible item takes number 7.
    for (int i = 0; i < hidden; ++i) {
        cursor.insertText(QStringLiteral("hidden"));
        cursor.block().setVisible(false);
        cursor.insertBlock();
    }
    const QStringList texts{QStringLiteral("first"), QStringLiteral("second item"),
                            QStringLiteral("third")};
    // Only the second item (i == 1) gets the case's size and colour. The mark format is applied
    // both to the block's char format, which is the paragraph mark, and to its text.
    for (int i = 0; i < texts.size(); ++i) {
        QTextCharFormat mark;
        if (i == 1) {
            mark.setFontPointSize(c.pointSize);
            if (c.colour.isValid())
                mark.setForeground(c.colour);
        }
        // The first block already exists, so only its char format is set. Each later item is a new
        // block with the current block format, which keeps it in the same list.
        if (i > 0)
            cursor.insertBlock(cursor.blockFormat(), mark);
        else
            cursor.setBlockCharFormat(mark);
        cursor.insertText(texts[i], mark);
    }
    return d;
}

// Marks every list item with markListItem. The first test checks that a marked document drawn by
// Qt's engine alone shows no marker.
void markAll(QTextDocument &d)
{
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        if (!b.textList())
            continue;
        QTextBlockFormat f = b.blockFormat();
        markListItem(f, true);
        // The changed copy has to be written back through a cursor; changing the copy alone leaves
        // the block as it was.
        QTextCursor(b).setBlockFormat(f);
    }
}

// Builds the paint context: text is dark blue, and for any choice but None, one red-on-yellow
// selection is placed relative to the second list item.
QAbstractTextDocumentLayout::PaintContext contextFor(const QTextDocument &d, Selected selected)
{
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::darkBlue);
    // Steps to the first block in a list and then one more, which skips the leading paragraph and
    // first cell of a table case.
    QTextBlock second = d.begin();
    while (!second.textList())
        second = second.next();
    second = second.next();
    // QTextCursor needs a non-const document, but this cursor only sets positions.
    QTextCursor c(const_cast<QTextDocument *>(&d));
    switch (selected) {
    case Selected::None:
        return context;
    case Selected::Whole:
        c.setPosition(0);
        // characterCount includes the final paragraph separator, so minus 1 ends the selection at
        // the last character.
        c.setPosition(d.characterCount() - 1, QTextCursor::KeepAnchor);
        break;
    case Selected::FromItsStart:
        c.setPosition(second.position());
        c.setPosition(second.position() + 3, QTextCursor::KeepAnchor);
        break;
    case Selected::FromBefore:
        // Two positions back from the second item's start is just before the first item's last
        // letter, one step before the separator between them.
        c.setPosition(second.position() - 2);
        c.setPosition(second.position() + 3, QTextCursor::KeepAnchor);
        break;
    case Selected::Inside:
        c.setPosition(second.position() + 1);
        c.setPosition(second.position() + 4, QTextCursor::KeepAnchor);
        break;
    }
    QAbstractTextDocumentLayout::Selection s;
    s.cursor = c;
    s.format.setBackground(Qt::yellow);
    s.format.setForeground(Qt::red);
    context.selections.append(s);
    return context;
}

// The document drawn by Qt's engine, then with the markers drawn from here when `ours`.
QImage render(QTextDocument &d, const MarkerCase &c, bool ours)
{
    // A 10×10 image stands in only for its resolution, so the layout measures fonts at the case's
    // dpi. A dpi of 0 keeps the screen's resolution.
    QImage device(10, 10, QImage::Format_ARGB32);
    if (c.dpi) {
        device.setDotsPerMeterX(qRound(c.dpi / 0.0254));
        device.setDotsPerMeterY(qRound(c.dpi / 0.0254));
        d.documentLayout()->setPaintDevice(&device);
    }
    // Four inches of width at the device's resolution, for example 2400 units at 600 dpi, or 400
    // units for the screen.
    d.setTextWidth(c.dpi ? 4 * c.dpi : 400);
    const QSizeF size = d.documentLayout()->documentSize();
    // One extra pixel in each direction, so rounding the layout size leaves no drawn edge outside
    // the image.
    QImage image(size.toSize() + QSize(1, 1), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const auto context = contextFor(d, c.selected);
    d.documentLayout()->draw(&painter, context);
    // The markers are drawn on top of Qt's drawing with the same context, so the same selections
    // and palette apply to them.
    if (ours)
        drawListMarkers(&painter, d, context);
    return image;
}

// The pixels where two images differ; empty when they are the same.
QRect differingArea(const QImage &a, const QImage &b)
{
    // Images of different sizes count as differing everywhere, across the larger extent of the
    // two.
    if (a.size() != b.size())
        return QRect(QPoint(0, 0), a.size().expandedTo(b.size()));
    QRect area;
    // Each differing pixel is united into the area, so the result is their bounding rectangle.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

class ListMarkerDrawing : public testing::TestWithParam<MarkerCase> {};

// Where Qt's engine numbers right (a list from 1), the markers drawn from here are Qt's own, pixel
// for pixel: same place, font, colour and highlight.
TEST_P(ListMarkerDrawing, matchesQtsEngineWhereItNumbersRight)
{
    // The application has to exist before any document is laid out.
    test::ensureApplication();
    const MarkerCase &c = GetParam();
    // Two identical documents: Qt's engine numbers the unmarked one, and the marked one gets its
    // markers only from drawListMarkers.
    auto qts = listDocument(c, 1);
    auto ours = listDocument(c, 1);
    markAll(*ours);
    const QImage expected = render(*qts, c, false);
    const QImage drawn = render(*ours, c, true);
    // An empty QRect means no pixel differs; otherwise the failure message shows where they
    // differ.
    EXPECT_EQ(differingArea(drawn, expected), QRect());
    // Without them the marked document shows no marker at all.
    EXPECT_NE(render(*ours, c, false), expected);
}

// The lambda makes each case's name field the suffix of its test name, such as .../Decimal.
INSTANTIATE_TEST_SUITE_P(
    Styles, ListMarkerDrawing,
    testing::Values(
        MarkerCase{"Decimal", QTextListFormat::ListDecimal, 10, {}, Selected::None, 0},
        MarkerCase{"LowerAlpha", QTextListFormat::ListLowerAlpha, 14, {}, Selected::None, 0},
        MarkerCase{"UpperRoman", QTextListFormat::ListUpperRoman, 8, {}, Selected::None, 0},
        MarkerCase{"Disc", QTextListFormat::ListDisc, 20, {}, Selected::None, 0},
        MarkerCase{"Circle", QTextListFormat::ListCircle, 12, {}, Selected::None, 0},
        MarkerCase{"Square", QTextListFormat::ListSquare, 9, {}, Selected::None, 0},
        MarkerCase{"Coloured", QTextListFormat::ListDecimal, 16, Qt::darkGreen, Selected::None, 0},
        MarkerCase{"ColouredDisc", QTextListFormat::ListDisc, 16, Qt::darkGreen, Selected::None, 0},
        MarkerCase{"ColouredCircle", QTextListFormat::ListCircle, 16, Qt::darkGreen, Selected::None,
                   0},
        MarkerCase{"ColouredSquare", QTextListFormat::ListSquare, 16, Qt::darkGreen, Selected::None,
                   0},
        MarkerCase{"Printer", QTextListFormat::ListLowerRoman, 11, {}, Selected::None, 600},
        MarkerCase{"PrinterDisc", QTextListFormat::ListDisc, 11, {}, Selected::None, 300},
        MarkerCase{"RightToLeft",
                   QTextListFormat::ListDecimal,
                   12,
                   {},
                   Selected::None,
                   0,
                   Qt::RightToLeft},
        MarkerCase{"SelectedWhole", QTextListFormat::ListDecimal, 12, {}, Selected::Whole, 0},
        MarkerCase{"SelectedDisc", QTextListFormat::ListDisc, 12, {}, Selected::Whole, 0},
        MarkerCase{"SelectedCircle", QTextListFormat::ListCircle, 12, {}, Selected::Whole, 0},
        MarkerCase{"SelectedSquare", QTextListFormat::ListSquare, 12, {}, Selected::Whole, 0},
        MarkerCase{"SelectedFromItsStart",
                   QTextListFormat::ListDecimal,
                   12,
                   {},
                   Selected::FromItsStart,
                   0},
        MarkerCase{
            "SelectedFromBefore", QTextListFormat::ListUpperAlpha, 12, {}, Selected::FromBefore, 0},
        MarkerCase{"SelectedInside", QTextListFormat::ListDecimal, 12, {}, Selected::Inside, 0},
        MarkerCase{"DefaultSuffix",
                   QTextListFormat::ListDecimal,
                   12,
                   {},
                   Selected::None,
                   0,
                   Qt::LeftToRight,
                   false},
        MarkerCase{"DefaultSuffixRightToLeft",
                   QTextListFormat::ListUpperAlpha,
                   12,
                   {},
                   Selected::None,
                   0,
                   Qt::RightToLeft,
                   false},
        MarkerCase{"InTableCell",
                   QTextListFormat::ListLowerRoman,
                   12,
                   {},
                   Selected::None,
                   0,
                   Qt::LeftToRight,
                   true,
                   true},
        MarkerCase{"InTableCellSelected",
                   QTextListFormat::ListDisc,
                   12,
                   {},
                   Selected::Whole,
                   0,
                   Qt::LeftToRight,
                   true,
                   true}),
    [](const testing::TestParamInfo<MarkerCase> &info) { return std::string(info.param.name); });

// A list start and the marker texts expected for the three visible items, using the default "("
// and ")" affixes.
struct StartCase {
    const char *name;
    QTextListFormat::Style style;
    int start;
    QStringList texts;
};

class ListMarkerNumbers : public testing::TestWithParam<StartCase> {};

// A list starting elsewhere than 1 shows the document's numbers, drawn as Qt's engine draws a list
// whose items take those numbers (one with as many hidden items before them).
TEST_P(ListMarkerNumbers, showTheDocumentsNumbers)
{
    test::ensureApplication();
    const StartCase &s = GetParam();
    // Apart from the style, the drawing case uses defaults: size 12, no colour, no selection,
    // screen resolution, left to right, and affixes.
    const MarkerCase c{s.name, s.style, 12, {}, Selected::None, 0};
    auto ours = listDocument(c, s.start);
    markAll(*ours);
    // The reference list starts at 1 with start - 1 hidden items, so Qt's engine numbers its
    // visible items start, start + 1 and start + 2. With start 26 and lower-alpha, that gives 25
    // hidden items and then (z), (aa), (ab).
    auto reference = listDocument(c, 1, s.start - 1);
    const QImage drawn = render(*ours, c, true);
    EXPECT_EQ(differingArea(drawn, render(*reference, c, false)), QRect());

    // Asking for the size brings the layout up to date before the markers are listed.
    ours->documentLayout()->documentSize();
    QStringList texts;
    for (const ListMarker &m : listMarkers(*ours))
        texts << m.text;
    EXPECT_EQ(texts, s.texts);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ListMarkerNumbers,
    testing::Values(
        StartCase{"Seven", QTextListFormat::ListDecimal, 7, {"(7)", "(8)", "(9)"}},
        StartCase{"ToThreeDigits", QTextListFormat::ListDecimal, 99, {"(99)", "(100)", "(101)"}},
        StartCase{"PastZ", QTextListFormat::ListLowerAlpha, 26, {"(z)", "(aa)", "(ab)"}},
        StartCase{"Roman", QTextListFormat::ListUpperRoman, 4, {"(IV)", "(V)", "(VI)"}}),
    [](const testing::TestParamInfo<StartCase> &info) { return std::string(info.param.name); });

// Only the markers of the paragraphs an area meets are drawn; a block in no list has none, and
// an item that is not marked is left to Qt's engine.
TEST(ListMarkers, onlyMarkedItemsMeetingTheArea)
{
    test::ensureApplication();
    const MarkerCase c{"Area", QTextListFormat::ListDecimal, 12, {}, Selected::None, 0};
    // The list starts at 3. After the second item, a plain paragraph is inserted, and a fourth,
    // unmarked item ends the document: first, second item, plain, third, fourth.
    auto d = listDocument(c, 3);
    markAll(*d);
    QTextCursor cursor(d->begin().next());
    cursor.movePosition(QTextCursor::EndOfBlock);
    // An empty block format has no list index, so this block belongs to no list.
    cursor.insertBlock(QTextBlockFormat()); // in no list
    cursor.insertText(QStringLiteral("plain"));
    cursor.movePosition(QTextCursor::End);
    // The first block's format carries its list, so the fourth block joins the same list, but with
    // its mark cleared; the assertion confirms it is in that list.
    QTextBlockFormat unmarked = d->begin().blockFormat();
    markListItem(unmarked, false);
    cursor.insertBlock(unmarked);
    cursor.insertText(QStringLiteral("fourth"));
    ASSERT_EQ(cursor.block().textList(), d->begin().textList());
    d->setTextWidth(400);

    const auto texts = [&](const QRectF &area) {
        QStringList out;
        for (const ListMarker &m : listMarkers(*d, area))
            out << m.block.text() + QLatin1Char('=') + m.text;
        return out.join(QLatin1Char(' '));
    };
    // An empty area means the whole document: it returns the three marked items, numbered from 3
    // across the plain paragraph, and leaves out the unmarked fourth.
    EXPECT_EQ(texts({}), "first=(3) second item=(4) third=(5)");
    const QRectF second = d->documentLayout()->blockBoundingRect(d->begin().next());
    // A strip one unit high, just inside the second item's top, meets only that item.
    EXPECT_EQ(texts(QRectF(0, second.top() + 1, 400, 1)), "second item=(4)");
    const QRectF plain = d->documentLayout()->blockBoundingRect(d->begin().next().next());
    // A strip as tall as the plain paragraph, starting one unit below its top, runs into the third
    // item and finds only it.
    EXPECT_EQ(texts(QRectF(0, plain.top() + 1, 400, plain.height())), "third=(5)");
    const QRectF end = d->documentLayout()->blockBoundingRect(d->lastBlock());
    // An area below the last block meets nothing.
    EXPECT_EQ(texts(QRectF(0, end.bottom() + 5, 400, 100)), "");
}

// An area at the top of a table row finds the items of every cell of the row, however far down
// the cells before them reach, and an area ends with the text below it.
TEST(ListMarkers, areaAtARowsTopTakesInEveryCell)
{
    // Builds a one-row, three-cell table, with an item in each cell, between a paragraph and a
    // final list item. The first cell's item comes after 40 words of plain text.
    test::ensureApplication();
    auto d = std::make_unique<QTextDocument>();
    d->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QTextCursor cursor(d.get());
    cursor.insertText(QStringLiteral("before"));
    cursor.insertTable(1, 3);
    QTextListFormat decimal;
    decimal.setStyle(QTextListFormat::ListDecimal);
    // The first cell: a plain paragraph, then an item far below the row's top.
    for (int line = 0; line < 40; ++line)
        cursor.insertText(QStringLiteral("line "));
    // The plain paragraph comes first, so the "low" item starts well below the row's top.
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("low"));
    cursor.createList(decimal);
    cursor.movePosition(QTextCursor::NextCell);
    cursor.insertText(QStringLiteral("side"));
    cursor.createList(decimal);
    cursor.movePosition(QTextCursor::NextCell);
    cursor.insertText(QStringLiteral("far"));
    cursor.createList(decimal);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("after"));
    cursor.createList(decimal);
    markAll(*d);
    d->setTextWidth(300);

    // The row's top is taken from the "side" item, which starts at the top of its cell.
    const QTextBlock side = d->findBlock(d->toPlainText().indexOf(QStringLiteral("side")));
    const QRectF top = d->documentLayout()->blockBoundingRect(side);
    QStringList found;
    // A strip one unit high at the row's top finds "side" and "far", but not "low", which sits
    // lower in the first cell.
    for (const ListMarker &m : listMarkers(*d, QRectF(0, top.top() + 1, 300, 1)))
        found << m.block.text();
    EXPECT_EQ(found, QStringList({QStringLiteral("side"), QStringLiteral("far")}));
    const QRectF after = d->documentLayout()->blockBoundingRect(d->lastBlock());
    // The final item has to lie below the row for the next area to end above it.
    ASSERT_GT(after.top(), top.bottom());
    found.clear();
    // An area from the top of the document that stops one unit above the final item finds the
    // three cell items in document order, but not "after".
    for (const ListMarker &m : listMarkers(*d, QRectF(0, 0, 300, after.top() - 1)))
        found << m.block.text();
    EXPECT_EQ(found,
              QStringList({QStringLiteral("low"), QStringLiteral("side"), QStringLiteral("far")}));
}

} // namespace

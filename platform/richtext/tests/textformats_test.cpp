// Twips kept exactly on Qt's formats, and Qt's layout fields derived from them.

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <gtest/gtest.h>

#include "core/conversions.h"
#include "documentdump.h"
#include "richtext/textformats.h"

using namespace ctl;

namespace {

// Five block lengths go in as twips and must read back exactly, while Qt's margin and indent
// fields get twips divided by twips per pixel: horizontal lengths by the X ratio, space before and
// after by the Y ratio.
TEST(TextFormats, lengthsReadBackExactlyAndDriveQtLayout)
{
    // Each test that converts between twips and pixels calls this first; the baseline test, which
    // uses no pixel ratio, does not.
    test::ensureApplication();
    QTextBlockFormat f;
    setBlockTwips(f, TextProperty::LeftIndentTwips, 721);
    setBlockTwips(f, TextProperty::RightIndentTwips, 283);
    setBlockTwips(f, TextProperty::FirstLineIndentTwips, -357);
    setBlockTwips(f, TextProperty::SpaceBeforeTwips, 113);
    setBlockTwips(f, TextProperty::SpaceAfterTwips, 57);

    // Values that no whole number of pixels gives still read back as set.
    EXPECT_EQ(blockTwips(f, TextProperty::LeftIndentTwips), 721);
    EXPECT_EQ(blockTwips(f, TextProperty::RightIndentTwips), 283);
    EXPECT_EQ(blockTwips(f, TextProperty::FirstLineIndentTwips), -357);
    EXPECT_EQ(blockTwips(f, TextProperty::SpaceBeforeTwips), 113);
    EXPECT_EQ(blockTwips(f, TextProperty::SpaceAfterTwips), 57);

    // At 15 twips per pixel, 721 twips is about 48.07 pixels, so the exact twips must be kept
    // beside this double.
    EXPECT_DOUBLE_EQ(f.leftMargin(), 721 / twipsPerPixelX());
    EXPECT_DOUBLE_EQ(f.rightMargin(), 283 / twipsPerPixelX());
    EXPECT_DOUBLE_EQ(f.textIndent(), -357 / twipsPerPixelX());
    EXPECT_DOUBLE_EQ(f.topMargin(), 113 / twipsPerPixelY());
    EXPECT_DOUBLE_EQ(f.bottomMargin(), 57 / twipsPerPixelY());

    // Zero removes the length and its layout field.
    setBlockTwips(f, TextProperty::LeftIndentTwips, 0);
    EXPECT_FALSE(f.hasProperty(TextProperty::LeftIndentTwips));
    EXPECT_FALSE(f.hasProperty(QTextFormat::BlockLeftMargin));
}

// With the list-item flag set, the first-line indent is kept as twips but Qt's text indent stays
// 0. Only applyBlockLayout with false turns it into pixels.
TEST(TextFormats, hangingListItemStartsItsTextAtTheIndent)
{
    test::ensureApplication();
    QTextBlockFormat f;
    setBlockTwips(f, TextProperty::LeftIndentTwips, 720, true);
    setBlockTwips(f, TextProperty::FirstLineIndentTwips, -360, true);
    EXPECT_EQ(f.textIndent(), 0);
    EXPECT_EQ(blockTwips(f, TextProperty::FirstLineIndentTwips), -360);
    applyBlockLayout(f, false);
    EXPECT_DOUBLE_EQ(f.textIndent(), -360 / twipsPerPixelX());
}

// One line-spacing rule: the twips and multiple flag that go in, and the Qt line-height type and
// height expected back.
struct SpacingCase {
    const char *name;
    int twips;
    bool multiple;
    QTextBlockFormat::LineHeightTypes type;
    qreal height; // Qt's height for the type: percent, or pixels at 15 twips per pixel
};
// gtest prints a failing parameter with this, so a failure shows the case name.
void PrintTo(const SpacingCase &c, std::ostream *os)
{
    *os << c.name;
}

class LineSpacing : public testing::TestWithParam<SpacingCase> {};

TEST_P(LineSpacing, mapsToQtLineHeight)
{
    test::ensureApplication();
    const SpacingCase &c = GetParam();
    QTextBlockFormat f;
    // The bool goes in as the value 0 or 1.
    setBlockTwips(f, TextProperty::LineSpacingMultiple, c.multiple);
    setBlockTwips(f, TextProperty::LineSpacingTwips, c.twips);
    EXPECT_EQ(f.lineHeightType(), c.type);
    // Percent heights are used as they stand; pixel heights are rescaled from 15 twips per pixel
    // to the real ratio, so AtLeast expects 20 * 15 / ratio, which is 300 twips.
    const qreal expected = c.type == QTextBlockFormat::ProportionalHeight
                               ? c.height
                               : c.height * 15 / twipsPerPixelY();
    EXPECT_DOUBLE_EQ(f.lineHeight(), expected);
    // Whatever Qt type is chosen, the twips still read back exactly.
    EXPECT_EQ(blockTwips(f, TextProperty::LineSpacingTwips), c.twips);
}

// Multiples count from 240 twips a line: 360 gives 150 percent and 480 gives 200. A negative value
// means exactly, so -240 is a fixed height of 16 pixels at 15 twips per pixel.
INSTANTIATE_TEST_SUITE_P(
    Rules, LineSpacing,
    testing::Values(SpacingCase{"Single", 0, false, QTextBlockFormat::SingleHeight, 0},
                    SpacingCase{"OneAndHalf", 360, true, QTextBlockFormat::ProportionalHeight, 150},
                    SpacingCase{"Double", 480, true, QTextBlockFormat::ProportionalHeight, 200},
                    SpacingCase{"AtLeast", 300, false, QTextBlockFormat::MinimumHeight, 20},
                    SpacingCase{"Exactly", -240, false, QTextBlockFormat::FixedHeight, 16}),
    [](const testing::TestParamInfo<SpacingCase> &info) { return std::string(info.param.name); });

// Kind and leader survive the round trip for all three stops, but only two reach Qt's tab list.
TEST(TextFormats, tabStopsKeepKindAndLeader)
{
    test::ensureApplication();
    QTextBlockFormat f;
    const QList<TabStop> stops = {{567, TabStop::Kind::Left, TabStop::Leader::None},
                                  {2835, TabStop::Kind::Decimal, TabStop::Leader::Dots},
                                  {4000, TabStop::Kind::Bar, TabStop::Leader::None}};
    setTabStops(f, stops);
    EXPECT_EQ(tabStops(f), stops);
    // Qt lays out the first two; a bar tab moves no text.
    const QList<QTextOption::Tab> qt = f.tabPositions();
    ASSERT_EQ(qt.size(), 2);
    EXPECT_DOUBLE_EQ(qt[1].position, 2835 / twipsPerPixelX());
    EXPECT_EQ(qt[1].type, QTextOption::DelimiterTab);
    EXPECT_EQ(qt[1].delimiter, QLatin1Char('.'));

    // Stops kept in the order they were written still lay out ascending.
    const QList<TabStop> unsorted = {{2835, TabStop::Kind::Left, TabStop::Leader::None},
                                     {567, TabStop::Kind::Right, TabStop::Leader::None}};
    setTabStops(f, unsorted);
    EXPECT_EQ(tabStops(f), unsorted);
    ASSERT_EQ(f.tabPositions().size(), 2);
    EXPECT_LT(f.tabPositions()[0].position, f.tabPositions()[1].position);
    EXPECT_EQ(f.tabPositions()[0].type, QTextOption::RightTab);

    setTabStops(f, {});
    EXPECT_TRUE(tabStops(f).isEmpty());
    EXPECT_TRUE(f.tabPositions().isEmpty());
}

// Worked case "left indent": the start is 1134, so stops 2268 and 3969 give 1134 and 2835. The 720
// grid from the margin then gives 4320 and 5040, less 1134, which is 3186 and 3906.
TEST(TextFormats, tabsCountFromTheMarginWhereTheFirstLineStarts)
{
    test::ensureApplication();
    // Qt measures a tab from where the line's text starts: it gets the stops right of that start
    // less the start, then the default grid's stops from the margin.
    struct Case {
        const char *what;
        int left;
        int firstLine;
        bool listItem;
        int grid; // 0: none given, RTF's 720
        QList<int> stops;
        QList<int> qtTwips; // the first of Qt's tabs, from the line's start
    };
    const Case cases[] = {
        {"no indent: the stops, Qt's own grid after them", 0, 0, false, 0, {2268}, {2268}},
        {"left indent", 1134, 0, false, 0, {2268, 3969}, {1134, 2835, 3186, 3906}},
        {"hanging", 1134, -567, false, 0, {2268}, {1701, 2313}},
        {"a list item's text starts at its indent", 1134, -567, true, 0, {2268}, {1134, 1746}},
        {"a stop at the start or left of it is skipped", 2268, 0, false, 0, {567, 2268}, {612}},
        {"the document's grid", 1134, 0, false, 567, {}, {567, 1134}},
        {"a first line in the margin", 0, -300, false, 0, {}, {300, 1020}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTextBlockFormat f;
        if (c.grid)
            f.setProperty(TextProperty::DefaultTabTwips, c.grid);
        // The same list-item flag goes to all three setters, so the line start used for tabs
        // matches the one used for the indent.
        setBlockTwips(f, TextProperty::LeftIndentTwips, c.left, c.listItem);
        setBlockTwips(f, TextProperty::FirstLineIndentTwips, c.firstLine, c.listItem);
        QList<TabStop> stops;
        for (int at : c.stops)
            stops.append({at, TabStop::Kind::Left, TabStop::Leader::None});
        setTabStops(f, stops, c.listItem);
        const QList<QTextOption::Tab> qt = f.tabPositions();
        ASSERT_GE(qt.size(), c.qtTwips.size());
        for (qsizetype i = 0; i < c.qtTwips.size(); ++i)
            EXPECT_NEAR(qt[i].position, layoutFromTwips(c.qtTwips[i]), 1e-6) << i;
        // Grid stops appear only in Qt's list and are never added to the paragraph's own stops.
        EXPECT_EQ(tabStops(f), stops) << "the grid is no stop of the paragraph";
    }
}

// Formats set through Qt's pixel API alone still give twips, rounded from the pixels. A fixed line
// height comes back negative, following the "Exactly" convention.
TEST(TextFormats, formatsMadeByQtReadAsTwips)
{
    test::ensureApplication();
    QTextBlockFormat f;
    f.setRightMargin(30);
    f.setTabPositions({QTextOption::Tab(40, QTextOption::CenterTab)});
    f.setLineHeight(20, QTextBlockFormat::FixedHeight);
    EXPECT_EQ(blockTwips(f, TextProperty::RightIndentTwips), qRound(30 * twipsPerPixelX()));
    EXPECT_EQ(blockTwips(f, TextProperty::LineSpacingTwips), -qRound(20 * twipsPerPixelY()));
    EXPECT_EQ(tabStops(f), QList<TabStop>({{qRound(40 * twipsPerPixelX()), TabStop::Kind::Center,
                                            TabStop::Leader::None}}));
}

// The baseline offset is a percentage of the font size: 6 half points is 3 points, which is 25
// percent of 12.
TEST(TextFormats, raisedTextOffsetsTheBaselineByItsShareOfTheSize)
{
    QTextCharFormat f;
    f.setFontPointSize(12);
    f.setProperty(TextProperty::BaselineOffsetHalfPoints, 6); // 3 points up
    applyCharLayout(f);
    EXPECT_DOUBLE_EQ(f.baselineOffset(), 25);
    f.setProperty(TextProperty::BaselineOffsetHalfPoints, 0);
    applyCharLayout(f);
    EXPECT_FALSE(f.hasProperty(QTextFormat::TextBaselineOffset));
}

} // namespace

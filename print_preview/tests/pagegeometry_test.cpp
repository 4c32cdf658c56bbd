// Page geometry of the preview and of printing: pure functions of margins and printer page.
#include <gtest/gtest.h>

#include "docparam.h"
#include "errornumber.h"
#include "pagegeometry.h"

using namespace pagegeometry;

namespace {

// An A4 sheet with a printable area smaller by its unprintable margins.
PrinterPage a4(double offsetX, double offsetY)
{
    PrinterPage p;
    p.width = 11900;
    p.height = 16840;
    // The printable area loses the offset on both sides, so a4(432, 432) is 11036 by 15976 twips,
    // the whole frame expected in the second case.
    p.scaleWidth = 11900 - 2 * offsetX;
    p.scaleHeight = 16840 - 2 * offsetY;
    p.offsetX = offsetX;
    p.offsetY = offsetY;
    return p;
}

TEST(PageGeometry, TheBodyRegionIsThePaperLessTheMarginsMovedByTheOffsets)
{
    struct Case {
        Margins margins;
        PrinterPage page;
        ctl::TwipsRect region;
        ctl::TwipsRect whole;
    };
    // Each region edge is the margin measured from the paper edge, less the offset: with 1440
    // margins and 432 offsets the left is 1440 - 432 = 1008 and the right 11900 - 1440 - 432 =
    // 10028.
    const Case cases[] = {
        {{1440, 1440, 1440, 1440}, a4(0, 0), {1440, 1440, 10460, 15400}, {0, 0, 11900, 16840}},
        {{1440, 1440, 1440, 1440}, a4(432, 432), {1008, 1008, 10028, 14968}, {0, 0, 11036, 15976}},
        {{0, 0, 0, 0}, a4(0, 0), {0, 0, 11900, 16840}, {0, 0, 11900, 16840}},
        // Halves go to the even number, offsets before they are subtracted.
        {{720.5, 100, 1000, 1001.5}, a4(2.5, 3.5), {718, 96, 10898, 15834}, {0, 0, 11895, 16833}},
    };
    for (const Case &c : cases) {
        // Labels a failure with the case's left margin; the first two cases share 1440.
        SCOPED_TRACE(c.margins.left);
        const Frame f = frameOf(c.margins, c.page);
        EXPECT_EQ(f.region.Left, c.region.Left);
        EXPECT_EQ(f.region.Top, c.region.Top);
        EXPECT_EQ(f.region.Right, c.region.Right);
        EXPECT_EQ(f.region.Bottom, c.region.Bottom);
        EXPECT_EQ(f.page.Right, c.whole.Right);
        EXPECT_EQ(f.page.Bottom, c.whole.Bottom);
        EXPECT_EQ(f.page.Left, 0);
        EXPECT_EQ(f.page.Top, 0);
    }
}

TEST(PageGeometry, MarginsAreNumbersTextsOfNumbersOrEmpty)
{
    docParam dp;
    dp.LeftMargin = 1440;
    // A margin may hold a number or the text of one; BottomMargin, left unset, reads as 0.
    dp.TopMargin = QStringLiteral("720");
    dp.RightMargin = 566.5;
    const Margins m = marginsOf(dp);
    EXPECT_EQ(m.left, 1440);
    EXPECT_EQ(m.top, 720);
    EXPECT_EQ(m.right, 566.5);
    EXPECT_EQ(m.bottom, 0); // empty

    dp.BottomMargin = QStringLiteral("deux cm");
    // A text that is not a number makes marginsOf fail with error 13.
    EXPECT_EQ(errorNumber([&] { marginsOf(dp); }), 13);
}

TEST(PageGeometry, UsableWidthIsTheLineWidthOfTheBody)
{
    // 11900 - 1440 - 1440 = 9020.
    EXPECT_EQ(usableWidth({1440, 0, 1440, 0}, a4(0, 0)), 9020);
    EXPECT_EQ(usableWidth({1440, 0, 1440, 0}, a4(432, 0)), 9020); // the offsets cancel out
    // The width is not clamped: margins wider than the paper give a negative width.
    EXPECT_EQ(usableWidth({7000, 0, 7000, 0}, a4(0, 0)), -2100);
    // A width far beyond the 32-bit range fails with error 6.
    EXPECT_EQ(errorNumber([] { usableWidth({-3e9, 0, 0, 0}, a4(0, 0)); }), 6);
}

TEST(PageGeometry, LineSizesAndTheirPlacesAboveAndBelowTheBody)
{
    const Margins m{1440, 1440, 1440, 1440};
    struct Case {
        std::int32_t recordSize;
        std::int32_t printed;
        double headerTop; // no unprintable margin
        double footerTop;
    };
    const Case cases[] = {
        {0, 10, 1020, 15760}, {6, 10, 1020, 15760}, {-3, 10, 1020, 15760}, {7, 7, 1020, 15760},
        {8, 8, 1020, 15760},  {12, 12, 870, 15940}, {14, 14, 1020, 15760},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.recordSize);
        // Record sizes of 6 or less, zero and negatives included, print at 10, while 7, 8, 12 and
        // 14 pass through unchanged.
        const std::int32_t size = printedSize(c.recordSize);
        EXPECT_EQ(size, c.printed);
        // The last argument is the unprintable top margin and matches the page's offsetY in each
        // call here.
        EXPECT_EQ(lineTop(Line::Header, size, m, a4(0, 0), 0), c.headerTop);
        EXPECT_EQ(lineTop(Line::Footer, size, m, a4(0, 0), 0), c.footerTop);
        // An unprintable top margin moves both lines with the body.
        EXPECT_EQ(lineTop(Line::Header, size, m, a4(0, 432), 432), c.headerTop - 432);
        EXPECT_EQ(lineTop(Line::Footer, size, m, a4(0, 432), 432), c.footerTop - 432);
    }
}

TEST(PageGeometry, LineLeftByAlignment)
{
    const Margins m{1440, 0, 1000, 0};
    struct Case {
        std::int32_t alignment;
        double textWidth;
        std::int32_t offsetX;
        // Empty for the alignments 3 and -1.
        std::optional<double> left;
    };
    // Usable width 9460, centre 1440 + 4730 = 6170.
    const Case cases[] = {
        {0, 2000, 0, 1440},     {0, 2000, 100, 1340},       {1, 2000, 0, 8900},
        {1, 2000.4, 100, 8800}, {2, 2000, 0, 5170},         {2, 2001, 0, 5170},
        {2, 2003, 100, 5069},   {3, 2000, 0, std::nullopt}, {-1, 2000, 0, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.alignment);
        // Left alignment takes the offset from the left margin; right alignment gives a whole
        // number, so 11900 - 1000 - 2000.4 - 100 yields 8800; centring drops the fraction of half
        // the text width, so 2003 gives 6170 - 1001 - 100 = 5069.
        EXPECT_EQ(lineLeft(c.alignment, c.textWidth, m, a4(0, 0), c.offsetX), c.left);
    }
}

} // namespace

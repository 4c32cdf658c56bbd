// The arithmetic of the preview's zoom pictures, scroll bars and layout.
#include <gtest/gtest.h>

#include "errornumber.h"
#include "previewlayout.h"

using namespace previewlayout;

namespace {

TEST(PreviewLayout, ZoomPicturesAreTheirShareOfThePrintableArea)
{
    struct Case {
        int level;
        double width;
        double height;
        QSizeF twips;
    };
    const Case cases[] = {
        {1, 11906, 16838, {11906, 16838}}, {2, 11906, 16838, {8930, 12628}},
        {3, 11906, 16838, {5953, 8419}},   {4, 11906, 16838, {4762, 6735}},
        {5, 11906, 16838, {2976, 4210}},   {5, 11906, 16842, {2976, 4210}}, // halves to even
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(zoomPictureTwips(c.level, c.width, c.height), c.twips);
    }
    EXPECT_EQ(errorNumber([] { zoomPictureTwips(2, 50000, 1000); }), 6);
    // The full-size picture of A2 paper and larger is not held to 16 bits: A1's 75 % is.
    EXPECT_EQ(zoomPictureTwips(1, 22000, 33000), QSizeF(22000, 33000));
    EXPECT_EQ(zoomPictureTwips(2, 22000, 33000), QSizeF(16500, 24750));
    EXPECT_EQ(errorNumber([] { zoomPictureTwips(2, 33000, 47000); }), 6);
    EXPECT_EQ(zoomPictureTwips(5, 50000, 1000), QSizeF(12500, 250));
}

TEST(PreviewLayout, ScrollStepsOfAPictureAcrossTheViewport)
{
    struct Case {
        double picture;
        double viewport;
        std::int32_t max;
        std::optional<std::int32_t> small;
        std::optional<std::int32_t> large;
    };
    const Case cases[] = {
        {639, 600, 39, 1, 1},                      // under 40: the large step is the small one
        {1900, 600, 1300, 2, 65},                  // 1300 / 600 rounds to 2; 1300 / 20
        {900, 600, 300, 1, 15},                    // less than one viewport: 1
        {640, 600, 40, 1, 2},                      // from 40 on, a twentieth
        {6600, 200, 6400, 32, 320},                //
        {4000, 100, 3900, 39, 195},                // the large step never below the small one
        {600, 600, 0, std::nullopt, std::nullopt}, // no range, steps left as they are
        {300, 600, 0, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picture);
        const ScrollSteps s = scrollSteps(c.picture, c.viewport);
        EXPECT_EQ(s.max, c.max);
        EXPECT_EQ(s.smallChange, c.small);
        EXPECT_EQ(s.largeChange, c.large);
    }
}

Input window(double width, double height)
{
    Input in;
    in.innerWidth = width;
    in.innerHeight = height;
    in.outerWidthTwips = (width + 16) * 15;
    in.statusHeight = 20;
    in.vScrollWidth = 18;
    in.vScrollTop = 104;
    in.hScrollHeight = 17;
    in.hScrollMax = 7;
    in.viewport = QSizeF(675, 447);
    in.viewportTop = 104;
    in.pictureWidths = {794, 595, 397, 317, 198};
    in.frameWidthTwips = 7755;
    return in;
}

TEST(PreviewLayout, TooSmallWindowsAreLeftAsTheyAre)
{
    EXPECT_FALSE(layout(window(105, 400)));
    EXPECT_FALSE(layout(window(400, 70)));
    EXPECT_TRUE(layout(window(106, 71)));
}

TEST(PreviewLayout, BarsViewportPicturesBoxesAndButtons)
{
    Input in = window(721, 600);
    const Layout out = *layout(in);
    EXPECT_EQ(out.vScrollLeft, 703);
    EXPECT_EQ(out.vScrollHeight, 600 - 20 - 17 - 104);
    EXPECT_EQ(out.hScrollWidth, 700);
    EXPECT_EQ(out.hScrollTop, 563);
    EXPECT_EQ(out.viewport, QSizeF(700, 459));
    EXPECT_EQ(out.pictureLefts[0], 350 - 397);
    EXPECT_EQ(out.pictureLefts[4], 350 - 99);
    // A 700-pixel viewport: boxes of 8150 x 375 twips.
    EXPECT_EQ(out.lineBoxWidthTwips, 8150);
    EXPECT_EQ(out.lineBoxHeightTwips, 375);
    EXPECT_EQ(out.rightButtonsLeftTwips, 737 * 15 - 1300);
    EXPECT_EQ(out.frameLeftTwips, 11055 / 2 - 7755 / 2 - 80);
    // No picture shown: no ranges, and the horizontal value is the middle of the range kept.
    EXPECT_FALSE(out.vRange);
    EXPECT_FALSE(out.hRange);
    EXPECT_EQ(out.hScrollValue, 4); // 7 / 2 to even
}

TEST(PreviewLayout, RangesOfTheShownPictureAgainstTheViewportBeforeThePass)
{
    Input in = window(721, 600);
    in.shownPicture = QSizeF(794, 1123); // 100 % of A4
    const Layout out = *layout(in);
    ASSERT_TRUE(out.vRange && out.hRange);
    EXPECT_EQ(out.vRange->max, 1123 - 447); // the viewport's height before this pass
    EXPECT_EQ(out.vRange->largeChange, 69); // 67.6 rounds to 68, + 1
    EXPECT_EQ(out.vRange->smallChange, 8);  // 6.76 rounds to 7, + 1
    EXPECT_EQ(out.hRange->max, 794 - 675);
    EXPECT_EQ(out.hScrollValue, 60); // 119 / 2 to even

    in.shownPicture = QSizeF(198, 281); // 25 %: smaller than the viewport both ways
    const Layout small = *layout(in);
    EXPECT_EQ(small.vRange->max, 0);
    EXPECT_EQ(small.hRange->max, 0);
    EXPECT_FALSE(small.hRange->smallChange);
    EXPECT_EQ(small.hScrollValue, 0);

    in.shownPicture = QSizeF(680, 447);
    in.viewport = QSizeF(675, 447);
    EXPECT_EQ(layout(in)->hScrollValue, 2); // a range of 5 gives 2
}

TEST(PreviewLayout, NoSizeGoesNegative)
{
    Input in = window(120, 100);
    in.viewportTop = 104; // the viewport would be -41 high
    const Layout out = *layout(in);
    EXPECT_EQ(out.viewport.height(), 0);
    EXPECT_EQ(out.vScrollHeight, 0);
    EXPECT_EQ(out.lineBoxWidthTwips, 0); // 99 pixels x 15 - 2350
    EXPECT_GE(out.hScrollWidth, 0);
    EXPECT_GE(out.hScrollTop, 0);
}

} // namespace

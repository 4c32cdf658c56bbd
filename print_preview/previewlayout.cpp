/*
 * Computes the preview window's zoom picture sizes, scroll ranges and child positions from plain
 * numbers, so the window only applies the results. layout reads an Input snapshot and returns
 * where everything goes, using layoutSteps for the bars when a zoom picture is shown; scrollSteps
 * is a separate rule for scrolling a picture.
 */
#include "previewlayout.h"

#include <algorithm>

#include "core/automationerror.h"
#include "core/conversions.h"

namespace previewlayout {

namespace {

std::int32_t rounded(double value)
{
    return std::int32_t(ctl::roundHalfEven(value));
}

double notNegative(double value)
{
    return std::max(0.0, value);
}

// The bar's range for a picture against the viewport, as the layout sets it: a tenth and a
// hundredth of the range as steps.
ScrollSteps layoutSteps(double picture, double viewport)
{
    ScrollSteps s;
    // A picture that fits leaves max 0 and both steps unset. Example: picture 900 over viewport
    // 400 gives max 500, large step 51, small step 6.
    if (picture > viewport) {
        s.max = ctl::toInt16(picture - viewport);
        s.largeChange = ctl::toInt16(s.max * 0.1) + 1;
        s.smallChange = ctl::toInt16(s.max * 0.01) + 1;
    }
    return s;
}

} // namespace

QSizeF zoomPictureTwips(int level, double width, double height)
{
    // The full-size picture is the printable area itself; only the scaled pictures are sized
    // in 16 bits.
    if (level == 1)
        return {width, height};
    const int r = ZoomPercent[std::size_t(level - 1)];
    // Example: level 3 of 11906 x 16838 twips is 5953 x 8419.
    return {double(ctl::toInt16(r * width / 100)), double(ctl::toInt16(r * height / 100))};
}

ScrollSteps scrollSteps(double pictureExtent, double viewportExtent)
{
    ScrollSteps s;
    const std::int32_t m = rounded(pictureExtent - viewportExtent);
    // Example: picture 1200 over viewport 400 gives max 800, ratio 2, small step 2 and large step
    // 40; below 40 the large step equals the small one.
    if (m <= 0)
        return s;
    s.max = m;
    const double ratio = viewportExtent > 0 ? m / viewportExtent : m;
    const std::int32_t small = ratio < 1 ? 1 : rounded(ratio);
    s.smallChange = small;
    s.largeChange = m >= 40 ? std::max(rounded(m / 20.0), small) : small;
    return s;
}

std::optional<Layout> layout(const Input &in)
{
    // An inner size of 105 x 70 or less gives no layout.
    if (in.innerWidth <= 105 || in.innerHeight <= 70)
        return std::nullopt;
    Layout out;
    out.vScrollLeft = notNegative(in.innerWidth - in.vScrollWidth);
    out.vScrollHeight =
        notNegative(in.innerHeight - in.statusHeight - in.hScrollHeight - in.vScrollTop);
    // The bar's current maximum is kept unless a shown picture gives a new horizontal range; its
    // middle becomes the value, so 501 gives 250 (halves to even).
    std::int32_t hMax = in.hScrollMax;
    if (in.shownPicture) {
        out.vRange = layoutSteps(in.shownPicture->height(), in.viewport.height());
        out.hRange = layoutSteps(in.shownPicture->width(), in.viewport.width());
        hMax = out.hRange->max;
    }
    out.hScrollWidth = notNegative(in.innerWidth - in.vScrollWidth - 3);
    out.hScrollTop = notNegative(in.innerHeight - in.statusHeight - in.hScrollHeight);
    out.hScrollValue = rounded(hMax / 2.0);
    out.viewport =
        QSizeF(notNegative(out.vScrollLeft - 3),
               notNegative(in.innerHeight - in.statusHeight - in.hScrollHeight - in.viewportTop));
    for (std::size_t i = 0; i < 5; ++i)
        out.pictureLefts[i] = out.viewport.width() / 2 - in.pictureWidths[i] / 2;
    out.lineBoxWidthTwips = notNegative(out.viewport.width() * 15 - 2350);
    out.lineBoxHeightTwips = 375;
    out.rightButtonsLeftTwips = notNegative(in.outerWidthTwips - 1300);
    // Both widths are halved as whole numbers: outer 10500 and frame 7755 give 5250 - 3877 - 80 =
    // 1293.
    out.frameLeftTwips =
        double(rounded(in.outerWidthTwips) / 2 - rounded(in.frameWidthTwips) / 2 - 80);
    return out;
}

} // namespace previewlayout

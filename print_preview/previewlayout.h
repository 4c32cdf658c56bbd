#pragma once

#include <QSizeF>
#include <array>
#include <cstdint>
#include <optional>

// The arithmetic of the preview window's zoom pictures, scroll bars and layout, apart from the
// widgets: the window applies what these functions give.
namespace previewlayout {

// Percentages of the five zoom levels, 1 to 5.
constexpr std::array<int, 5> ZoomPercent{100, 75, 50, 40, 25};

// The size in twips of the zoom picture of `level` (1 to 5) for a printable area of
// width x height twips: level 1 is the area itself, the others their share of it rounded to
// whole twips. Error 6 for a side of a scaled picture above 32,767 twips.
QSizeF zoomPictureTwips(int level, double width, double height);

// A scroll bar's range and steps.
struct ScrollSteps {
    std::int32_t max = 0;
    std::optional<std::int32_t> smallChange; // none: left as it is
    std::optional<std::int32_t> largeChange;
};
// The range to scroll a picture across a viewport, in pixels, when a picture is shown.
ScrollSteps scrollSteps(double pictureExtent, double viewportExtent);

// What the layout reads; pixels unless named twips.
struct Input {
    double innerWidth = 0;
    double innerHeight = 0;
    double outerWidthTwips = 0;
    double statusHeight = 0;
    double vScrollWidth = 0;
    double vScrollTop = 0;
    double hScrollHeight = 0;
    std::int32_t hScrollMax = 0; // as it is before this pass
    QSizeF viewport;             // before this pass
    double viewportTop = 0;
    std::optional<QSizeF> shownPicture; // the zoom picture of the current level, if any
    std::array<double, 5> pictureWidths{};
    double frameWidthTwips = 0; // the navigation frame
};

// Where things go; nothing when the window is too small to lay out. Sizes that would come out
// negative are 0.
struct Layout {
    double vScrollLeft = 0;
    double vScrollHeight = 0;
    // Ranges of the bars, when a zoom picture is shown; the steps only when it overhangs.
    std::optional<ScrollSteps> vRange;
    std::optional<ScrollSteps> hRange;
    double hScrollWidth = 0;
    double hScrollTop = 0;
    std::int32_t hScrollValue = 0; // the middle of its range
    QSizeF viewport;
    std::array<double, 5> pictureLefts{};
    double lineBoxWidthTwips = 0; // header and footer boxes
    double lineBoxHeightTwips = 0;
    double rightButtonsLeftTwips = 0;
    double frameLeftTwips = 0;
};
std::optional<Layout> layout(const Input &in);

} // namespace previewlayout

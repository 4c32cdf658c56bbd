#include "notelayout.h"

namespace {

constexpr std::int32_t kBorder = 57;          // B
constexpr std::int32_t kMargin = 80;          // M
constexpr std::int32_t kFrameAllowance = 580; // title bar, borders and status bar
constexpr std::int32_t kMenuBarAllowance = 300;
constexpr std::int32_t kBullesMinWidth = 6000; // inner width under which "Bulles" does not fit

// A size that comes out negative cannot be set: the old one stays.
void setSize(std::int32_t &size, std::int32_t value)
{
    if (value >= 0)
        size = value;
}

} // namespace

NoteLayout designedNoteLayout()
{
    NoteLayout l;
    l.frame = {kMargin, 84, 5376, 3560};
    l.box = {30, 270, 5316, 3230};
    l.ruler = {30, 20, 5450, 250};
    l.format = {3600, 0, 1800, 200};
    l.strips[0] = {kBorder, 20, 5262, 125};
    l.strips[1] = {kBorder, 145, 5262, 125};
    return l;
}

LaidOut layOutNoteWindow(const NoteLayout &current, std::int32_t windowWidth,
                         std::int32_t windowHeight, bool menuBarVisible, bool bullesFollowsWidth)
{
    LaidOut out{current, std::nullopt};
    NoteLayout &l = out.layout;
    // Thirty-two bits throughout: a window wider or taller than 32,767 twips lays out too.
    const std::int32_t w = windowWidth - 2 * kBorder;
    const std::int32_t h = windowHeight - kFrameAllowance;

    if (bullesFollowsWidth) {
        if (w < kBullesMinWidth)
            out.bullesVisible = false;
        else if (menuBarVisible)
            out.bullesVisible = true;
    }
    l.frame.top = kMargin * 8 / 10 + 20;
    l.frame.left = kMargin;
    l.box.top = 270;
    l.box.left = 30;
    setSize(l.ruler.width, windowWidth - 200);
    l.ruler.left = l.box.left;
    setSize(l.frame.width, w - 2 * kMargin);
    setSize(l.box.width, l.frame.width - 60);
    const std::int32_t fw = l.frame.width - 2 * kBorder;
    l.format.left = l.frame.width - 2 * kMargin - l.format.width + kBorder;
    for (TwipsRect &strip : l.strips) {
        setSize(strip.width, fw);
        strip.left = kBorder;
    }
    const std::int32_t fh = h - 50 - 2 * kMargin;
    setSize(l.frame.height, fh);
    setSize(l.box.height, fh - 250 - kMargin);
    if (menuBarVisible) {
        setSize(l.box.height, l.box.height - kMenuBarAllowance);
        setSize(l.frame.height, l.frame.height - kMenuBarAllowance);
    }
    return out;
}

ClickZone clickZone(float x, float width)
{
    // In single precision, as the pointer's position comes.
    if (x > 2 * width / 3)
        return ClickZone::Right;
    if (x < width / 3)
        return ClickZone::Left;
    return ClickZone::Middle;
}

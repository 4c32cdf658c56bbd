// The note window's layout as a function from the window's size to the controls' places.
#include <gtest/gtest.h>

#include "notelayout.h"

namespace {

struct LayoutCase {
    const char *name;
    std::int32_t width;
    std::int32_t height;
    bool menuBar;
    // False in the row whose Bulles is expected untouched.
    bool bullesFollowsWidth;
    // Expected
    std::int32_t frameWidth;
    std::int32_t boxWidth;
    std::int32_t stripWidth;
    std::int32_t rulerWidth;
    std::int32_t frameHeight;
    std::int32_t boxHeight;
    // nullopt where the layout is expected to leave Bulles as it was; true or false where it must
    // set it.
    std::optional<bool> bulles;
};

// From the controls as designed: frame 5376 x 3560, box 5316 x 3230, strips 5262, ruler 5450.
const LayoutCase kCases[] = {
    {"default size", 5650, 4350, false, true, 5376, 5316, 5262, 5450, 3560, 3230, false},
    {"default size, menu bar", 5650, 4350, true, true, 5376, 5316, 5262, 5450, 3260, 2930, false},
    {"6100 wide, menu bar", 6100, 4350, true, true, 5826, 5766, 5712, 5900, 3260, 2930, false},
    {"6100 wide, menu bar, Bulles kept", 6100, 4350, true, false, 5826, 5766, 5712, 5900, 3260,
     2930, std::nullopt},
    {"inner width 6000, menu bar", 6114, 4350, true, true, 5840, 5780, 5726, 5914, 3260, 2930,
     true},
    {"inner width 6000, no menu bar", 6114, 4350, false, true, 5840, 5780, 5726, 5914, 3560, 3230,
     std::nullopt},
    {"beyond 16 bits", 40000, 40000, true, true, 39726, 39666, 39612, 39800, 38910, 38580, true},
    {"frame too low for the box", 5650, 900, false, true, 5376, 5316, 5262, 5450, 110, 3230, false},
    {"too small for anything", 300, 500, false, true, 26, 5316, 5262, 100, 3560, 3230, false},
    {"too small, menu bar", 300, 500, true, true, 26, 5316, 5262, 100, 3260, 2930, false},
    {"no width at all", 0, 0, false, true, 5376, 5316, 5262, 5450, 3560, 3230, false},
};

} // namespace

// Each case's frame width is the window width less 274 (5650 gives 5376), the box is 60 narrower,
// the strips 114 narrower and the ruler 74 wider. The frame height is the window height less 790,
// and 300 less again with a menu bar, so 4350 gives 3560 or 3260; the box is 330 lower than the
// frame. A size that would come out negative keeps the control's size. At height 900 the frame
// gets 110 but the box keeps 3230. At width 300 the frame gets 26 and the ruler 100, while box and
// strips keep theirs.
TEST(NoteLayout, SizesFollowTheWindowAndKeepWhatCannotBeSet)
{
    for (const LayoutCase &c : kCases) {
        const LaidOut out = layOutNoteWindow(designedNoteLayout(), c.width, c.height, c.menuBar,
                                             c.bullesFollowsWidth);
        const NoteLayout &l = out.layout;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(l.frame.width, c.frameWidth);
        EXPECT_EQ(l.box.width, c.boxWidth);
        EXPECT_EQ(l.strips[0].width, c.stripWidth);
        EXPECT_EQ(l.strips[1].width, c.stripWidth);
        EXPECT_EQ(l.ruler.width, c.rulerWidth);
        EXPECT_EQ(l.frame.height, c.frameHeight);
        EXPECT_EQ(l.box.height, c.boxHeight);
        // Compared as an optional, so a layout that sets Bulles where nullopt is expected fails as
        // well.
        EXPECT_EQ(out.bullesVisible, c.bulles);
        // Places that do not depend on the size.
        EXPECT_EQ((std::array{l.frame.left, l.frame.top, l.box.left, l.box.top}),
                  (std::array{80, 84, 30, 270}));
        EXPECT_EQ(l.ruler.left, l.box.left);
        EXPECT_EQ(l.strips[0].left, 57);
        // The format control hangs from the frame's right edge: with the default frame of 5376 its
        // left is 5376 - 160 - its width + 57.
        EXPECT_EQ(l.format.left, l.frame.width - 160 - l.format.width + 57);
        // What no layout changes.
        const NoteLayout designed = designedNoteLayout();
        EXPECT_EQ(
            (std::array{l.ruler.top, l.ruler.height, l.format.top, l.format.height, l.strips[0].top,
                        l.strips[1].top}),
            (std::array{designed.ruler.top, designed.ruler.height, designed.format.top,
                        designed.format.height, designed.strips[0].top, designed.strips[1].top}));
    }
}

TEST(NoteLayout, ASizeKeptStaysForTheNextLayout)
{
    // The menu bar takes its room again from the kept height, as each layout starts from the
    // sizes the controls have.
    const LaidOut small = layOutNoteWindow(designedNoteLayout(), 5650, 900, true, true);
    EXPECT_EQ(small.layout.box.height, 2930);
    // Laid out again from the kept 2930, the menu bar takes a further 300, giving 2630.
    const LaidOut again = layOutNoteWindow(small.layout, 5650, 900, true, true);
    EXPECT_EQ(again.layout.box.height, 2630);
    // A window large enough sets every size from scratch.
    EXPECT_EQ(layOutNoteWindow(again.layout, 5650, 4350, true, true).layout,
              layOutNoteWindow(designedNoteLayout(), 5650, 4350, true, true).layout);
}

// For a width of 4500 the thirds fall at 1500 and 3000, and both bounds belong to Middle. Up to
// 1499 is Left, including negatives, and from 3001 it is Right. A zero width gives Middle.
TEST(NoteLayout, ClickZonesByThirds)
{
    const struct {
        float x;
        float width;
        ClickZone zone;
    } cases[] = {
        {0, 4500, ClickZone::Left},      {1499, 4500, ClickZone::Left},
        {1500, 4500, ClickZone::Middle}, {2250, 4500, ClickZone::Middle},
        {3000, 4500, ClickZone::Middle}, {3001, 4500, ClickZone::Right},
        {-15, 4500, ClickZone::Left},    {0, 0, ClickZone::Middle},
    };
    for (const auto &c : cases)
        EXPECT_EQ(clickZone(c.x, c.width), c.zone) << c.x << " of " << c.width;
}

/*
 * Tests the pure layout and prompt-breaking functions with fixed inputs, so every expected
 * rectangle is plain twip arithmetic. okOnly builds a Measured with only the OK button in use.
 * Each test changes Look or Measured, then checks the client and outer sizes and the control
 * rectangles in the returned Placement. Further tests cover detailsDelta, an overflowing sum, and
 * how often breakPrompt calls its measure.
 */
#include <gtest/gtest.h>

#include "msgboxlayout.h"

using namespace msgboxlayout;

namespace {

// Every character, the space included, 100 twips wide.
const Measure kMeasure = [](QStringView s) { return qint32(s.size() * 100); };

Measured okOnly(qint32 title, QSize prompt)
{
    Measured m;
    m.titleWidth = title;
    m.prompt = prompt;
    m.inUse = {true, false, false, false};
    return m;
}

} // namespace

TEST(MsgBoxLayout, ShortPromptUnderItsOkButton)
{
    const Placement p = layout(Look{}, okOnly(600, QSize(2000, 195)));
    // Width is the prompt plus 330 on each side: 2000 + 660 = 2660. The button's top is 240 + 195
    // + 255 = 690 and its left (2660 - 1200) / 2 = 730.
    EXPECT_EQ(p.client, QSize(2660, 1200));
    EXPECT_EQ(p.outer, p.client);
    EXPECT_EQ(p.prompt, QRect(330, 240, 2000, 195));
    EXPECT_EQ(p.buttons[0], QRect(730, 690, 1200, 345));
    EXPECT_TRUE(p.buttons[1].isNull());
    EXPECT_TRUE(p.icon.isNull());
    EXPECT_TRUE(p.detailButton.isNull());
    EXPECT_TRUE(p.check.isNull());
}

TEST(MsgBoxLayout, FrameIsKeptAroundTheClientArea)
{
    Measured m = okOnly(600, QSize(2000, 195));
    // The frame only enlarges outer: 2660 + 90 and 1200 + 390, with the client and the button left
    // unchanged.
    m.frame = QSize(90, 390);
    const Placement p = layout(Look{}, m);
    EXPECT_EQ(p.client, QSize(2660, 1200));
    EXPECT_EQ(p.outer, QSize(2750, 1590));
    EXPECT_EQ(p.buttons[0].left(), 730);
}

TEST(MsgBoxLayout, WidthFollowsTitleThenPromptThenIcon)
{
    struct Case {
        const char *name;
        qint32 title;
        qint32 prompt;
        bool icon;
        qint32 clientWidth;
    };
    const Case cases[] = {
        {"minimum", 100, 500, false, 1500 + 330},
        {"title", 2000, 500, false, 2900 + 330},
        {"prompt wins over title", 2000, 3000, false, 3330 + 330},
        {"icon adds its width and twice its space", 100, 500, true, 1500 + 480 + 480 + 330},
    };
    for (const Case &c : cases) {
        Measured m = okOnly(c.title, QSize(c.prompt, 195));
        m.hasIcon = c.icon;
        m.icon = QSize(480, 480);
        const Placement p = layout(Look{}, m);
        EXPECT_EQ(p.client.width(), c.clientWidth) << c.name;
        // The prompt is centred in the client, so for the prompt case (3660 - 3000) / 2 = 330.
        EXPECT_EQ(p.prompt.left(), (c.clientWidth - c.prompt) / 2) << c.name;
    }
}

TEST(MsgBoxLayout, ThreeButtonsWidenANarrowWindow)
{
    Measured m = okOnly(100, QSize(500, 195));
    m.inUse = {true, true, true, false};
    const Placement p = layout(Look{}, m);
    // Three buttons of 1200 with a pitch of 1305 take 3 * 1200 + 2 * 105 = 3810, plus 165 on each
    // side.
    EXPECT_EQ(p.client.width(), 3810 + 2 * 165);
    EXPECT_EQ(p.buttons[0].left(), 165);
    EXPECT_EQ(p.buttons[1].left(), 165 + 1305);
    EXPECT_EQ(p.buttons[2].left(), 165 + 2 * 1305);
}

TEST(MsgBoxLayout, HelpButtonIsLastInTheRow)
{
    Measured m = okOnly(100, QSize(500, 195));
    m.inUse = {true, false, false, true};
    const Placement p = layout(Look{}, m);
    // Help takes the next pitch after OK, and the unused slot 1 stays null.
    EXPECT_EQ(p.buttons[3].left(), p.buttons[0].left() + 1305);
    EXPECT_TRUE(p.buttons[1].isNull());
}

TEST(MsgBoxLayout, IconAndPromptCentredOnEachOther)
{
    Measured m = okOnly(100, QSize(500, 195));
    m.hasIcon = true;
    m.icon = QSize(480, 480);
    Placement p = layout(Look{}, m);
    EXPECT_EQ(p.icon, QRect(165, 240, 480, 480));
    // The shorter prompt is centred on the icon: (480 - 195) / 2 = 142 by integer division.
    EXPECT_EQ(p.prompt.top(), 240 + 142);
    EXPECT_EQ(p.buttons[0].top(), 480 + 240 + 255);

    m.prompt = QSize(500, 780); // a prompt of four lines, higher than the icon
    p = layout(Look{}, m);
    EXPECT_EQ(p.prompt.top(), 240);
    // Now the icon is centred on the taller prompt, (780 - 480) / 2 = 150, and the buttons sit
    // below the taller of the two.
    EXPECT_EQ(p.icon.top(), 240 + 150);
    EXPECT_EQ(p.buttons[0].top(), 780 + 240 + 255);
}

TEST(MsgBoxLayout, DetailsAndCheckBoxStrips)
{
    const Look look;
    const qint32 base = 1200; // a short prompt under its OK button

    Measured m = okOnly(600, QSize(2000, 195));
    m.hasDetails = true;
    Placement p = layout(look, m);
    // The details strip adds the button's 345 plus a 90 margin. The box starts 60 below the strip,
    // at base + 435 + 60, and the copy button 60 below the box.
    EXPECT_EQ(p.client.height(), base + 345 + 90);
    EXPECT_EQ(p.detailButton, QRect(2660 - 90 - 1195, base, 1195, 345));
    EXPECT_EQ(p.detailBox, QRect(60, base + 435 + 60, 2660 - 120, 2175));
    EXPECT_EQ(p.copyButton, QRect(2660 - 1195 - 60, base + 435 + 60 + 2175 + 60, 1195, 345));

    m = okOnly(600, QSize(2000, 195));
    m.hasCheck = true;
    p = layout(look, m);
    EXPECT_EQ(p.client.height(), base + 300 + 90);
    // The check strip adds 300 plus 90, with the check box 90 from the left.
    EXPECT_EQ(p.check, QRect(90, base, 1605, 300));

    // Together: one strip as high as the details button, the check box at its left.
    m.hasDetails = true;
    p = layout(look, m);
    EXPECT_EQ(p.client.height(), base + 345 + 90);
    EXPECT_EQ(p.check.left(), 90);
    EXPECT_EQ(p.check.bottom() + 1, p.client.height() - 90);
    EXPECT_EQ(p.detailButton.right() + 1, p.client.width() - 90);
}

TEST(MsgBoxLayout, CheckStripWidensWithTheWidthsBeforeTheCall)
{
    Measured m = okOnly(100, QSize(100, 195));
    m.hasCheck = true;
    Look wide;
    wide.CheckWidth = 4000;
    // 1605 + 90 + 90 = 1785 is narrower than 1500 + 330: no change, whatever CheckWidth is.
    EXPECT_EQ(layout(wide, m).client.width(), 1830);
    // The check box still takes Look's CheckWidth even though the window does not widen.
    EXPECT_EQ(layout(wide, m).check.width(), 4000);

    m.checkWidthBefore = 3000;
    Placement p = layout(Look{}, m);
    // checkWidthBefore sets the width to 3000 plus 90 on each side, and OK is centred: (3180 -
    // 1200) / 2 = 990.
    EXPECT_EQ(p.client.width(), 3000 + 180);
    EXPECT_EQ(p.buttons[0].left(), (3180 - 1200) / 2);

    m.hasDetails = true;
    p = layout(Look{}, m);
    EXPECT_EQ(p.client.width(), 3000 + 90 + 1275 + 90);
}

TEST(MsgBoxLayout, OverflowingSumLeavesItsValue)
{
    Look look;
    look.spVdown = std::numeric_limits<qint32>::max();
    const Placement p = layout(look, okOnly(600, QSize(2000, 195)));
    // The height sum overflows qint32 and the height is left at 0, while the width and the button
    // are still laid out.
    EXPECT_EQ(p.client, QSize(2660, 0)); // the height step failed and set nothing
    EXPECT_EQ(p.buttons[0], QRect(730, 690, 1200, 345));
}

TEST(MsgBoxLayout, DetailsDelta)
{
    // 2175 + 345 + 3 * 60 = 2700; an overflowing sum gives 0.
    EXPECT_EQ(detailsDelta(2175, 345), 2700);
    EXPECT_EQ(detailsDelta(std::numeric_limits<qint32>::max(), 345), 0);
}

TEST(MsgBoxPromptBreaking, Cases)
{
    struct Case {
        const char *name;
        QString prompt;
        qint32 max;
        QString broken;
    };
    const Case cases[] = {
        {"fits: unchanged", "aa bb cc", 1000, "aa bb cc"},
        {"own lines kept, none added", "aaaaaaa\r\nbbbbbbb", 800, "aaaaaaa\r\nbbbbbbb"},
        {"break before the word that overflows", "aa bb cc dd ee", 1000, "aa bb cc \r\ndd ee "},
        {"a line exactly as wide as the maximum fits", "aa bb cc d ee", 1100, "aa bb cc d \r\nee "},
        {"a long first word stands alone", "abcdefghijkl xy z", 1000, "abcdefghijkl \r\nxy z "},
        {"after a long word the line fills again", "ab abcdefghijkl xy z w", 1000,
         "ab \r\nabcdefghijkl \r\nxy z w "},
        {"leading spaces lost at the first break", "  aa bb cc dd", 1000, "aa bb \r\ncc dd "},
        {"a line break inside a word starts the line", "aaaaaaaaaaaa bb\r\ncc dd ee ff", 1000,
         "aaaaaaaaaaaa \r\nbb\r\ncc dd ee \r\nff "},
    };
    // With 100 twips a character, "aa bb cc " is 900 and adding "dd" would reach 1100, so the
    // break comes before it; each word keeps a trailing space, the last included.
    for (const Case &c : cases)
        EXPECT_EQ(breakPrompt(c.prompt, c.max, kMeasure), c.broken) << c.name;
}

TEST(MsgBoxPromptBreaking, EachWordMeasuredOnce)
{
    int calls = 0;
    const Measure counting = [&](QStringView s) {
        ++calls;
        return qint32(s.size() * 100);
    };
    QStringList words;
    for (int i = 0; i < 200; ++i)
        words << QStringLiteral("word");
    breakPrompt(words.join(QLatin1Char(' ')), 3000, counting);
    // The space once, then each word once.
    EXPECT_EQ(calls, 1 + 200);
}

// The design of the paragraph and style-name dialogs: sizes in twips, fonts with their fraction
// of a point.
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/conversions.h"
#include "forms/fontsubstitutes.h"
#include "forms/windowhandles.h"
#include "frmparagra.h"
#include "frmsty.h"
#include "zrtb.h"

// The expected sizes go through ctl::pixelsFromTwipsX and pixelsFromTwipsY, so the test follows
// the screen's resolution rather than fixed pixels.
TEST(ParagraphDialogs, KeepTheirDesign)
{
    zRTB editor; // the dialog lives as long as an editor of its thread does
    frmParagra &f = frmParagra::shared();
    EXPECT_EQ(f.size(), QSize(ctl::pixelsFromTwipsX(6045), ctl::pixelsFromTwipsY(2250)));
    // The design's Small Fonts at 6.75 points, as this system draws it.
    EXPECT_EQ(f.font(), ctl::designFont("Small Fonts", 6.75));
    // Both buttons must match the design font with its third argument set, unlike the form's own
    // font. ASSERT_TRUE stops the test if a button is missing.
    for (const char *name : {"cmdLire", "cmdEcrire"}) {
        auto *b = f.findChild<QPushButton *>(name);
        ASSERT_TRUE(b) << name;
        EXPECT_EQ(b->font(), ctl::designFont("Small Fonts", 6.75, true)) << name;
    }
    // frmSty is built directly rather than shared. All four of its push buttons are checked by
    // family and point size only, not by whole-font equality.
    frmSty s;
    EXPECT_EQ(s.size(), QSize(ctl::pixelsFromTwipsX(2595), ctl::pixelsFromTwipsY(840)));
    EXPECT_EQ(s.windowTitle(), "  Style ?");
    const auto buttons = s.findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 4);
    for (const QPushButton *b : buttons) {
        EXPECT_EQ(b->font().family(), "Tahoma");
        EXPECT_DOUBLE_EQ(b->font().pointSizeF(), 6.75);
    }
}

TEST(ParagraphDialogs, EndWithTheLastEditorOfTheThread)
{
    // The QPointer turns null when the dialog is deleted. The shared dialog must survive the inner
    // editor while the outer one lives, and go away with the last one.
    QPointer<frmParagra> dialog;
    {
        zRTB first;
        {
            zRTB second;
            dialog = &frmParagra::shared();
        }
        EXPECT_TRUE(dialog) << "an editor is left";
    }
    EXPECT_FALSE(dialog);
}

TEST(ParagraphDialogs, OnTopwinTakesTheHostsWindowNumber)
{
    zRTB editor;
    QWidget window;
    window.show();
    const qint32 handle = ctl::windowHandle(&window);
    const struct {
        qint32 hwnd;
        bool topmost;
        qint32 result;
        bool onTop;
    } cases[] = {
        {handle, true, 1, true}, {handle, false, 1, false},       {0, true, 0, false},
        {-1, true, 0, false},    {handle + 1000, true, 0, false},
    };
    // Only the real handle returns 1 and sets or clears the stay-on-top flag. After the {handle,
    // false} case clears it, the cases with 0, -1 and an unrelated handle return 0 and leave it
    // off.
    for (const auto &c : cases) {
        EXPECT_EQ(editor.OnTopwin(c.hwnd, c.topmost), c.result) << c.hwnd;
        EXPECT_EQ(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop) << c.hwnd;
    }
    // Qt hides a shown widget whose window flags are set, so the window must be visible again
    // afterwards.
    EXPECT_TRUE(window.isVisible()) << "changed in place, not hidden";
}

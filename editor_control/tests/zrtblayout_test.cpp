// Layout of the editor: the children follow the control's size, a size too small for the
// document area leaves the document box as it was, and the ruler is drawn once the layout has
// settled.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "core/conversions.h"
#include "picturebox.h"
#include "richtext/box/richtextbox.h"
#include "tabdown.h"
#include "tabup.h"
#include "twipsgeometry.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

// The control on a shown form, so that resizes reach it at once.
struct OnForm {
    QWidget form;
    zRTB *control = new zRTB(&form);
    zRTBState &s = control->state();

    OnForm()
    {
        form.resize(900, 600);
        form.show();
        settle();
    }
    // Lets the event loop turn until the pending command has run.
    void settle()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !s.TimerCmd.isActive(); }));
    }
    void resizeTwips(double w, double h)
    {
        control->resize(ctl::pixelsFromTwipsX(w), ctl::pixelsFromTwipsY(h));
    }
};

} // namespace

TEST(zRTBLayout, SeveralResizesDrawTheRulerOnceTheLoopTurns)
{
    OnForm f;
    // Initialize places the markers (which draws) and arms the timed drawing.
    const int afterInitialize = f.s.rulerDrawCount;
    EXPECT_GE(afterInitialize, 1);
    for (int w : {300, 320, 340, 360})
        f.control->resize(w, 200);
    EXPECT_EQ(f.s.rulerDrawCount, afterInitialize) << "drawn during a resize";
    f.settle();
    EXPECT_EQ(f.s.rulerDrawCount, afterInitialize + 1);
    EXPECT_EQ(f.s.PendingCommand, "DrawRuler");
}

TEST(zRTBLayout, TheDocumentBoxFillsTheAreaBelowTheRuler)
{
    OnForm f;
    f.resizeTwips(6000, 3000);
    const double T = twips::height(f.s.Ruler) - ctl::twipsPerPixelY();
    EXPECT_EQ(twips::width(f.s.Ruler), 6000);
    EXPECT_EQ(twips::top(f.s.Ruler), 0);
    EXPECT_EQ(twips::left(f.s.Rtb), 0);
    EXPECT_EQ(twips::top(f.s.Rtb), T);
    EXPECT_EQ(twips::width(f.s.Rtb), 6000);
    EXPECT_EQ(twips::height(f.s.Rtb), 3000 - T);
    EXPECT_EQ(twips::top(f.s.picLines), T);
    EXPECT_EQ(twips::height(f.s.picLines), 3000 - T);
}

TEST(zRTBLayout, ASizeSmallerThanTheRulerKeepsTheDocumentBox)
{
    OnForm f;
    f.resizeTwips(6000, 3000);
    const QRect box = f.s.Rtb->geometry();
    const QRect gutter = f.s.picLines->geometry();
    f.s.RightIndentTwips = 300;
    f.resizeTwips(4500, 150);
    EXPECT_EQ(f.s.Rtb->size(), box.size());
    EXPECT_EQ(f.s.picLines->size(), gutter.size());
    // The ruler and the markers are still placed.
    EXPECT_EQ(twips::width(f.s.Ruler), 4500);
    const double rulerHeight = twips::height(f.s.Ruler);
    const double px = f.s.PixelTwipsX;
    EXPECT_NEAR(twips::top(f.s.LeftIndentTab), rulerHeight - twips::height(f.s.LeftIndentTab) - px,
                15);
    EXPECT_NEAR(twips::top(f.s.RightIndentTab),
                rulerHeight - twips::height(f.s.RightIndentTab) - px, 15);
    EXPECT_NEAR(twips::top(f.s.Ln1IndentTab), px, 15);
    EXPECT_NEAR(twips::left(f.s.RightIndentTab), 4500 - 300 - 108, 15);
}

TEST(zRTBLayout, TheGutterNarrowsTheDocumentBoxWhileItShows)
{
    OnForm f;
    f.s.picLines->show();
    f.resizeTwips(6000, 3000);
    const double gutter = twips::width(f.s.picLines);
    ASSERT_GT(gutter, 0);
    EXPECT_EQ(twips::left(f.s.Rtb), gutter);
    EXPECT_EQ(twips::width(f.s.Rtb), 6000 - gutter);
    // The right indent marker's origin moves left by the gutter's width as well.
    EXPECT_NEAR(twips::left(f.s.RightIndentTab), 6000 - 108 - gutter, 15);

    f.s.picLines->hide();
    f.resizeTwips(6300, 3000);
    EXPECT_EQ(twips::left(f.s.Rtb), 0);
    EXPECT_EQ(twips::width(f.s.Rtb), 6300);
    EXPECT_NEAR(twips::left(f.s.RightIndentTab), 6300 - 108, 15);
}

// The ruler: its height, its ticks in each unit, its look, its menus and the marker geometry.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "automation/control.h"
#include "core/conversions.h"
#include "forms/unattended.h"
#include "picturebox.h"
#include "richtext/box/richtextbox.h"
#include "tabdown.h"
#include "tabstd.h"
#include "tabup.h"
#include "twipsgeometry.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

// Takes the host's side of property reports. Each name the control reports is appended in order,
// so tests can count and compare them.
struct Recorder : ctl::Container {
    QStringList changed;
    void propertyChanged(ctl::Control *, const QString &name) override { changed << name; }
};

// Puts an 800 by 300 pixel control on a shown form, with the recorder as its host. The constructor
// starts a one-shot timer for the first DrawRuler, so the fixture waits for that timer to stop.
// Only then does it clear the queued answers and the record of shown dialogs, so each test sees
// only its own.
struct OnForm {
    QWidget form;
    zRTB *control = new zRTB(&form);
    zRTBState &s = control->state();
    Recorder host;

    OnForm()
    {
        control->setContainer(&host);
        form.resize(900, 400);
        control->resize(800, 300);
        form.show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !s.TimerCmd.isActive(); }));
        ctl::Unattended::clearAnswers();
        ctl::Unattended::clearShown();
    }
    // The vertical lines drawn, by their top as a fraction of the drawing height.
    QList<double> ticksFrom(double topFraction) const
    {
        QList<double> xs;
        // Ticks of each length start at their own fraction of the scale height, and number strokes
        // carry text. A top within 1e-3 of the fraction therefore picks out one kind of tick.
        const double H = s.Ruler->scaleHeight();
        for (const auto &stroke : s.Ruler->strokes())
            if (stroke.text.isEmpty() && std::abs(stroke.from.y() - topFraction * H) < 1e-3)
                xs << stroke.from.x();
        return xs;
    }
    void rulerPress(Qt::MouseButton button, int xPixels)
    {
        // Presses and releases 5 pixels down. A right button opens the ruler's menu, which is
        // answered from the unattended queue.
        QTest::mousePress(s.Ruler, button, {}, QPoint(xPixels, 5));
        QTest::mouseRelease(s.Ruler, button, {}, QPoint(xPixels, 5));
    }
};

} // namespace

TEST(zRTBRuler, TheHeightSnapsToPixelsWithinItsBounds)
{
    OnForm f;
    const struct {
        std::int32_t set;
        std::int32_t got;
    } cases[] = {{100, 150}, {1000, 390}, {251, 255}, {250, 240}, {300, 300}};
    for (const auto &c : cases) {
        f.control->setRulerHeight(c.set);
        EXPECT_EQ(f.control->RulerHeight(), c.got) << c.set;
        // The markers and the document box follow the height.
        EXPECT_EQ(twips::top(f.s.TabTaq[7]), c.got - 75 - 30);
        EXPECT_EQ(twips::top(f.s.LeftIndentTab), c.got - 135 - 15);
        // The first-line marker stays at -15 whatever the height, and the document box starts 15
        // twips above the ruler's bottom edge.
        EXPECT_EQ(twips::top(f.s.Ln1IndentTab), -15);
        EXPECT_EQ(twips::top(f.s.Rtb), c.got - 15);
    }
    // Every set is reported, including those whose value was bounded or snapped.
    EXPECT_EQ(f.host.changed.count("RulerHeight"), 5);

    // The offset counts from the next height change on.
    f.control->SetDeltaTaquets(30);
    EXPECT_EQ(twips::top(f.s.TabTaq[0]), 300 - 105);
    f.control->setRulerHeight(300);
    // Setting the same height again reapplies the layout with the offset: 300 - 105 + 30 = 225.
    EXPECT_EQ(twips::top(f.s.TabTaq[0]), 300 - 105 + 30);
}

TEST(zRTBRuler, TicksOfEachUnitAndTheirNumbers)
{
    OnForm f;
    f.control->setRulerHeight(255);
    const double W = f.s.Ruler->scaleWidth();
    const struct {
        int menuIndex;
        double unit;
        bool smallTicks;
    } units[] = {{0, 1440 / 2.54, false}, {1, 1440, true}, {2, 1500, true}, {3, 1230, true}};
    for (const auto &u : units) {
        f.rulerPress(Qt::RightButton, 10);
        // The queued answer picks the menu item by its 1-based place, so index 0 answers 1.
        ctl::Unattended::queueAnswer(u.menuIndex + 1);
        f.rulerPress(Qt::RightButton, 10);
        // The chosen unit is kept as a float, hence the float comparison.
        EXPECT_FLOAT_EQ(f.s.RulerUnit, float(u.unit));
        const QList<double> whole = f.ticksFrom(0.2);
        const QList<double> halves = f.ticksFrom(0.42);
        const QList<double> small = f.ticksFrom(0.5);
        ASSERT_FALSE(whole.isEmpty());
        // Whole ticks fall at each unit, halves at half a unit and tenths at a tenth. Each first
        // tick is checked within half a twip of its place.
        EXPECT_NEAR(whole.first(), u.unit, 0.5);
        EXPECT_NEAR(halves.first(), u.unit / 2, 0.5);
        // Ticks stop at the scale width, so the count is the width divided by the unit, truncated:
        // a width of 11000 twips in centimetres gives 19.
        EXPECT_EQ(whole.size(), int(W / u.unit)) << u.menuIndex;
        EXPECT_EQ(small.isEmpty(), !u.smallTicks) << u.menuIndex;
        if (u.smallTicks) {
            EXPECT_NEAR(small.first(), u.unit / 10, 0.5);
        }
        // One number per whole unit, " 1" first, printed two pixels down on a 255-twip ruler.
        QStringList numbers;
        for (const auto &stroke : f.s.Ruler->strokes())
            if (!stroke.text.isEmpty()) {
                numbers << stroke.text;
                EXPECT_EQ(stroke.from.y(), 30);
            }
        ASSERT_EQ(numbers.size(), whole.size());
        // The numbers carry a leading space.
        EXPECT_EQ(numbers.first(), " 1");
    }
}

TEST(zRTBRuler, NumbersStandHigherOnALowerRuler)
{
    OnForm f;
    const struct {
        std::int32_t height;
        double top;
    } cases[] = {{180, -15}, {195, 0}, {225, 15}, {255, 30}};
    for (const auto &c : cases) {
        f.control->setRulerHeight(c.height);
        // Asserted so that the inner check has strokes to look at.
        ASSERT_FALSE(f.s.Ruler->strokes().isEmpty());
        for (const auto &stroke : f.s.Ruler->strokes())
            if (!stroke.text.isEmpty()) {
                EXPECT_EQ(stroke.from.y(), c.top) << c.height;
            }
    }
}

TEST(zRTBRuler, TheHeightMenuStaysWithinItsRange)
{
    OnForm f;
    // Each menu item moves the height by 15 twips within 195 to 345, a narrower range than the
    // property's 150 to 390. So 330 goes up to 345, while 345 up and 195 down stay put.
    const struct {
        std::int32_t height;
        QString item;
        std::int32_t result;
    } cases[] = {{255, "Hauteur +", 270},
                 {255, "Hauteur -", 240},
                 {345, "Hauteur +", 345},
                 {195, "Hauteur -", 195},
                 {330, "Hauteur +", 345}};
    for (const auto &c : cases) {
        f.control->setRulerHeight(c.height);
        f.host.changed.clear();
        // The item is answered by its text here, not by its place.
        ctl::Unattended::queueAnswer(c.item);
        f.rulerPress(Qt::RightButton, 10);
        EXPECT_EQ(f.control->RulerHeight(), c.result) << c.height << " " << c.item.toStdString();
        // A height changed from the menu is not reported to the host, unlike the property set.
        EXPECT_TRUE(f.host.changed.isEmpty());
    }
    const auto shown = ctl::Unattended::shown();
    ASSERT_FALSE(shown.isEmpty());
    // The menu is recorded as a popup.
    EXPECT_EQ(shown.first().kind, "popup");
}

TEST(zRTBRuler, TheLookIsReportedRedrawnAndKept)
{
    OnForm f;
    // Each setter reports its property to the host, in the order the sets were made.
    f.control->setRulerForeColor(0x0000FF);
    f.control->setRulerBackColor(0xEEEEEE);
    f.control->setRulerAppearance(1);
    f.control->setRulerBorderStyle(0);
    f.control->setRulerLeftOffset(120);
    f.control->setRulerRightOffset(-30);
    EXPECT_EQ(f.host.changed,
              (QStringList{"RulerForeColor", "RulerBackColor", "RulerAppearance",
                           "RulerBorderStyle", "RulerLeftOffset", "RulerRightOffset"}));
    f.control->DrawRuler();
    // The colour set is the one drawn with, and the one read back, after any redraw.
    EXPECT_EQ(f.control->RulerForeColor(), 0x0000FFu);
    // Every stroke, ticks and numbers alike, is drawn in the fore colour.
    for (const auto &stroke : f.s.Ruler->strokes())
        EXPECT_EQ(stroke.color, 0x0000FFu);
    EXPECT_EQ(f.control->RulerBackColor(), 0xEEEEEEu);
    EXPECT_EQ(f.control->RulerAppearance(), 1);
    EXPECT_EQ(f.control->RulerBorderStyle(), 0);
    EXPECT_EQ(f.control->RulerLeftOffset(), 120);
    EXPECT_EQ(f.control->RulerRightOffset(), -30);
}

TEST(zRTBRuler, GeometryMessageAndMillimetres)
{
    OnForm f;
    f.control->setRulerHeight(255);
    // The message gives the ruler height, the marker sizes and the marker tops as name=value lines
    // joined by CR LF. At 255 the tops are 255 - 105 = 150 and 255 - 150 = 105.
    f.control->GetPosTaquets();
    const auto shown = ctl::Unattended::shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, "msgbox");
    EXPECT_EQ(shown[0].prompt, "Hruler=255\r\nHTaq=75\r\nHIdt=135\r\nTopTaq=150\r\nTopIdt=105");
    // Millimetres are rounded down to two decimals. One twip is about 0.0176 mm, so 1 gives 0.01
    // and -1, rounded down, gives -0.02; 567 twips give 10 and 1440 give 25.4.
    const struct {
        qint32 twips;
        float mm;
    } cases[] = {{567, 10}, {1440, 25.4f}, {1, 0.01f}, {-1, -0.02f}};
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(f.control->CStyTosiMm2d(c.twips), c.mm) << c.twips;
}

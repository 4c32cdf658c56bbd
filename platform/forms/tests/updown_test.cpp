#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "core/conversions.h"
#include "errornumber.h"
#include "forms/modal.h"
#include "forms/unattended.h"
#include "forms/updown.h"

using namespace ctl;

namespace {

// A shown spinner that records its values at each Change and its mouse events.
struct Spinner {
    UpDown box;
    std::vector<int> changes;
    std::vector<QString> mouse;
    explicit Spinner(short orientation = UpDown::Vertical)
    {
        box.setOrientation(orientation);
        box.resize(box.sizeHint());
        QObject::connect(&box, &UpDown::Change, [this] { changes.push_back(box.Value()); });
        QObject::connect(&box, &UpDown::MouseDown, [this](short b, short s, float x, float y) {
            mouse.push_back(QStringLiteral("down %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y));
        });
        QObject::connect(&box, &UpDown::MouseUp, [this](short b, short s, float, float) {
            mouse.push_back(QStringLiteral("up %1 %2").arg(b).arg(s));
        });
        box.show();
    }
    QWidget *arrow(const char *name) { return box.findChild<QWidget *>(name); }
    void click(const char *name) { QTest::mouseClick(arrow(name), Qt::LeftButton); }
};

} // namespace

// Arrow presses against the limits, with and without wrap, and limits in either order.
TEST(UpDown, ArrowsStepWithinTheLimitsOrWrap)
{
    struct Case {
        int min, max, increment;
        bool wrap;
        int start;
        const char *presses; // '+' up arrow, '-' down arrow
        std::vector<int> changes;
    };
    const Case cases[] = {
        {0, 2, 1, false, 1, "+++", {2}},      {0, 2, 1, false, 1, "---", {0}},
        {0, 10, 4, false, 6, "++-", {10, 6}}, {0, 2, 1, true, 1, "++", {2, 0}},
        {0, 2, 1, true, 1, "--", {0, 2}},     {0, 10, 4, true, 8, "+", {0}},
        {10, 0, 3, false, 5, "+-", {2, 5}}, // Min above Max: up goes towards Max
        {20, 40, 1, false, 20, "-+", {21}},
    };
    for (const Case &c : cases) {
        Spinner s;
        s.box.setMax(c.max);
        s.box.setMin(c.min);
        s.box.setValue(c.start);
        s.box.setIncrement(c.increment);
        s.box.setWrap(c.wrap);
        s.changes.clear();
        for (const char *p = c.presses; *p; ++p)
            s.click(*p == '+' ? "ArrowUp" : "ArrowDown");
        EXPECT_EQ(s.changes, c.changes) << c.min << ".." << c.max << " " << c.presses;
    }
}

// Change from code: once per change of the value, never for a set that keeps it.
TEST(UpDown, ChangeFromCodeOncePerChange)
{
    Spinner s;
    s.box.setValue(5);
    s.box.setValue(5);
    s.box.setValue(7);
    EXPECT_EQ(s.changes, std::vector<int>({5, 7}));
    s.box.setMax(6); // the value is brought inside
    s.box.setMax(8);
    s.box.setMin(3);
    EXPECT_EQ(s.changes, std::vector<int>({5, 7, 6}));
    for (int bad : {2, 9})
        EXPECT_EQ(errorNumber([&] { s.box.setValue(bad); }), 380) << bad;
    EXPECT_EQ(errorNumber([&] { s.box.setIncrement(0); }), 380);
    EXPECT_EQ(errorNumber([&] { s.box.setOrientation(2); }), 380);
    EXPECT_EQ(s.box.Value(), 6);
    EXPECT_EQ(s.changes.size(), 3u);
}

// A spinner whose handler reads the arrow from the value and sets it back: both changes are
// seen, the second from inside the first, and the mouse release follows.
TEST(UpDown, HandlerSetsTheValueBack)
{
    Spinner s(UpDown::Horizontal);
    s.box.setMax(2);
    s.box.setValue(1);
    s.changes.clear();
    QObject::connect(&s.box, &UpDown::Change, [&] {
        if (s.box.Value() != 1)
            s.box.setValue(1);
    });
    s.click("ArrowDown");
    s.click("ArrowUp");
    EXPECT_EQ(s.changes, std::vector<int>({0, 1, 2, 1}));
    EXPECT_EQ(s.box.Value(), 1);
}

// The arrows' places, and the point and codes of the mouse events.
TEST(UpDown, ArrowGeometryAndMouseEvents)
{
    for (short orientation : {UpDown::Vertical, UpDown::Horizontal}) {
        Spinner s(orientation);
        s.box.resize(40, 40);
        const QRect up = s.arrow("ArrowUp")->geometry();
        const QRect down = s.arrow("ArrowDown")->geometry();
        if (orientation == UpDown::Vertical)
            EXPECT_EQ(std::make_pair(up, down),
                      std::make_pair(QRect(0, 0, 40, 20), QRect(0, 20, 40, 20)));
        else
            EXPECT_EQ(std::make_pair(up, down),
                      std::make_pair(QRect(20, 0, 20, 40), QRect(0, 0, 20, 40)));
    }
    Spinner s(UpDown::Horizontal);
    s.box.resize(40, 20);
    QTest::mouseClick(s.arrow("ArrowUp"), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
    QTest::mouseClick(s.arrow("ArrowDown"), Qt::RightButton, Qt::NoModifier, QPoint(1, 1));
    const QString x = QString::number(float(twipsFromPixelsX(25)));
    const QString y = QString::number(float(twipsFromPixelsY(6)));
    EXPECT_EQ(s.mouse,
              std::vector<QString>({"down 1 1 " + x + " " + y, "up 1 1",
                                    "down 2 0 " + QString::number(float(twipsFromPixelsX(1))) +
                                        " " + QString::number(float(twipsFromPixelsY(1))),
                                    "up 2 0"}));
    EXPECT_EQ(s.changes, std::vector<int>({1})) << "only the left button steps";
}

// Holding an arrow steps again on the form timers' clock: after 500 ms, then every 100 ms.
TEST(UpDown, HeldArrowRepeatsUntilReleased)
{
    ASSERT_TRUE(Unattended::enabled());
    Spinner s;
    s.box.setMax(100);
    s.changes.clear();
    QWidget *up = s.arrow("ArrowUp");
    QTest::mousePress(up, Qt::LeftButton);
    pump(499);
    EXPECT_EQ(s.changes, std::vector<int>({1}));
    pump(1);
    EXPECT_EQ(s.changes, std::vector<int>({1, 2}));
    pump(200);
    EXPECT_EQ(s.changes, std::vector<int>({1, 2, 3, 4}));
    QTest::mouseRelease(up, Qt::LeftButton);
    pump(1000);
    EXPECT_EQ(s.box.Value(), 4);
}

// The buddy shows the value; a whole number typed into it within the limits is where the next
// step starts, other text is ignored.
TEST(UpDown, BuddyShowsTheValueAndGivesTheStart)
{
    Spinner s;
    QLineEdit buddy;
    s.box.setBuddy(&buddy);
    EXPECT_EQ(buddy.text(), "0");
    s.box.setValue(3);
    EXPECT_EQ(buddy.text(), "3");
    struct Case {
        const char *typed;
        int after;
    };
    const Case cases[] = {{" 7 ", 8}, {"abc", 9}, {"50", 10}, {"10", 10}};
    for (const Case &c : cases) {
        buddy.setText(c.typed);
        s.click("ArrowUp");
        EXPECT_EQ(s.box.Value(), c.after) << c.typed;
        EXPECT_EQ(buddy.text(), QString::number(c.after)) << c.typed;
    }
    EXPECT_EQ(s.changes, std::vector<int>({3, 8, 9, 10})) << "no Change when the value stays";
}

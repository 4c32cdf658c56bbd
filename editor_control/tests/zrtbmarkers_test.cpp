// The ruler's markers dragged with the mouse, and the tab-stop menus: what they show is what
// the document then holds.
#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>
#include <functional>
#include <utility>

#include "core/conversions.h"
#include "forms/unattended.h"
#include "picturebox.h"
#include "richtext/box/richtextbox.h"
#include "richtext/paraformat.h"
#include "tabdown.h"
#include "tabstd.h"
#include "tabup.h"
#include "twipsgeometry.h"
#include "zrtb.h"
#include "zrtbbag.h"
#include "zrtbstate.h"

namespace {

struct OnForm {
    QWidget form;
    zRTB *control = new zRTB(&form);
    zRTBState &s = control->state();
    ctl::RichTextBox *box = s.Rtb;
    int indentChanges = 0;

    // `beforeShown` runs on the control before the form shows and the markers are placed.
    explicit OnForm(const QString &paragraph,
                    const std::function<void(zRTB &)> &beforeShown = nullptr)
    {
        if (beforeShown)
            beforeShown(*control);
        form.resize(900, 400);
        control->resize(800, 300);
        form.show();
        QObject::connect(control, &zRTB::RulerIndentChange, [this] { ++indentChanges; });
        control->setTextRTF(QStringLiteral("{\\rtf1%1 texte\\par}").arg(paragraph));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !s.TimerCmd.isActive(); }));
        clickInDocument();
        ctl::Unattended::clearAnswers();
        ctl::Unattended::clearShown();
    }
    // A click places the markers from the caret's paragraph.
    void clickInDocument()
    {
        QWidget *viewport =
            box->editor()->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport"));
        QWidget *target = viewport ? viewport : box->editor();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(20, 8));
    }
    // Presses the left button on a marker at one pixel, moves to another, releases there.
    static void drag(QWidget *marker, int fromX, int toX)
    {
        QTest::mousePress(marker, Qt::LeftButton, {}, QPoint(fromX, 2));
        QTest::mouseMove(marker, QPoint(toX, 2));
        QTest::mouseRelease(marker, Qt::LeftButton, {}, QPoint(toX, 2));
    }
    QList<int> stops()
    {
        const ctl::ParaFormat p = box->paraFormat();
        QList<int> out;
        for (int i = 0; i < p.tabCount; ++i)
            out << p.tabs[std::size_t(i)];
        return out;
    }
    QList<double> markers()
    {
        QList<double> out;
        for (TabStd *t : s.TabTaq)
            out << t->leftTwips();
        return out;
    }
    static QList<double> shown(QList<double> at)
    {
        while (at.size() < 16)
            at << -200;
        return at;
    }
};

// The pointer at pixel p of an indent marker is this far from its grip point, in twips.
double indentMove(int p)
{
    return p * ctl::twipsPerPixelX() - 67.5;
}

} // namespace

TEST(zRTBMarkers, IndentsSurviveAnyNumberOfPlacements)
{
    OnForm f(QStringLiteral("\\pard\\fi-300\\li900\\ri450"));
    ASSERT_EQ(f.box->SelIndent(), QVariant(600));
    ASSERT_EQ(f.box->SelHangingIndent(), QVariant(300));
    EXPECT_EQ(f.s.Ln1IndentTab->leftTwips(), 600 - 54);
    EXPECT_EQ(f.s.LeftIndentTab->leftTwips(), 900 - 54);
    for (int i = 0; i < 5; ++i) {
        f.control->RulerIndentsToRtb();
        f.clickInDocument();
    }
    EXPECT_EQ(f.box->SelIndent(), QVariant(600));
    EXPECT_EQ(f.box->SelHangingIndent(), QVariant(300));
    EXPECT_EQ(f.box->SelRightIndent(), QVariant(450));

    // A negative hanging indent too: nothing is taken off on the way back.
    f.box->setSelHangingIndent(-300);
    for (int i = 0; i < 3; ++i) {
        f.clickInDocument();
        f.control->RulerIndentsToRtb();
    }
    EXPECT_EQ(f.box->SelHangingIndent(), QVariant(-300));
    EXPECT_EQ(f.box->SelIndent(), QVariant(600));
}

TEST(zRTBMarkers, DraggingTheFirstLineMarkerMovesTheFirstLineOnly)
{
    OnForm f(QStringLiteral("\\pard\\li600"));
    f.drag(f.s.Ln1IndentTab, 4, 24);
    const int moved = ctl::toInt32(indentMove(24));
    EXPECT_EQ(f.box->SelIndent(), QVariant(600 + moved));
    EXPECT_EQ(f.box->SelHangingIndent(), QVariant(-moved));
    EXPECT_EQ(f.indentChanges, 1);
    EXPECT_EQ(f.s.LeftIndentTab->leftTwips(), 600 - 54) << "the body marker stays";
}

TEST(zRTBMarkers, DraggingTheLeftIndentCarriesTheFirstLine)
{
    OnForm f(QStringLiteral("\\pard\\fi300\\li600"));
    const double firstBefore = f.s.Ln1IndentTab->leftTwips();
    f.drag(f.s.LeftIndentTab, 4, 14);
    const double d = indentMove(14);
    EXPECT_EQ(f.s.Ln1IndentTab->leftTwips(), firstBefore + d);
    EXPECT_EQ(f.box->SelIndent(), QVariant(ctl::toInt32(900 + d)));
    EXPECT_EQ(f.box->SelHangingIndent(), QVariant(-300));
    EXPECT_EQ(f.indentChanges, 1);

    // Against the left limit the markers stop; nothing is written.
    f.drag(f.s.LeftIndentTab, 4, -200);
    f.drag(f.s.LeftIndentTab, 4, -200);
    EXPECT_EQ(f.s.LeftIndentTab->leftTwips(), -54);
}

TEST(zRTBMarkers, DraggingTheRightIndent)
{
    OnForm f(QStringLiteral("\\pard\\ri300"));
    f.drag(f.s.RightIndentTab, 4, -6);
    EXPECT_EQ(f.box->SelRightIndent(), QVariant(ctl::toInt32(300 - indentMove(-6))));
    EXPECT_EQ(f.indentChanges, 1);
}

TEST(zRTBMarkers, AMoveOfAtMostOnePixelIsNoMove)
{
    OnForm f(QStringLiteral("\\pard\\li600\\ri300\\tx1000"));
    const double tab = f.s.TabTaq[0]->leftTwips();
    const double first = f.s.Ln1IndentTab->leftTwips();
    const double right = f.s.RightIndentTab->leftTwips();
    f.drag(f.s.TabTaq[0], 2, 2); // 7 twips left of the grip
    f.drag(f.s.TabTaq[0], 3, 3); // 8 twips right of it
    f.drag(f.s.Ln1IndentTab, 4, 4);
    f.drag(f.s.RightIndentTab, 5, 5);
    EXPECT_EQ(f.s.TabTaq[0]->leftTwips(), tab);
    EXPECT_EQ(f.s.Ln1IndentTab->leftTwips(), first);
    EXPECT_EQ(f.s.RightIndentTab->leftTwips(), right);
    EXPECT_EQ(f.indentChanges, 0);
    EXPECT_EQ(f.stops(), QList<int>{1000});
}

TEST(zRTBMarkers, ATabDraggedPastItsNeighbourIsWrittenSorted)
{
    OnForm f(QStringLiteral("\\pard\\tx500\\tx1000\\tx2000"));
    ASSERT_EQ(f.markers(), OnForm::shown({500, 1000, 2000}));
    f.drag(f.s.TabTaq[0], 2, 69); // 1035 - 37 = 998 twips to the right
    EXPECT_EQ(f.stops(), (QList<int>{1000, 1498, 2000}));
    EXPECT_EQ(f.markers(), OnForm::shown({1000, 1498, 2000}));
}

TEST(zRTBMarkers, SettingAndDeletingTabsFromTheMenus)
{
    OnForm f(QStringLiteral("\\pard\\tx500\\tx2000"));
    // "Set Tab" at the left-button press on the ruler (inside its one-pixel border).
    ctl::Unattended::queueAnswer(QStringLiteral("Set Tab"));
    QTest::mousePress(f.s.Ruler, Qt::LeftButton, {}, QPoint(68, 5));
    EXPECT_EQ(f.stops(), (QList<int>{500, 1005, 2000}));
    EXPECT_EQ(f.markers(), OnForm::shown({500, 1005, 2000}));

    ctl::Unattended::queueAnswer(QStringLiteral("Suppr. Tab"));
    QTest::mouseClick(f.s.TabTaq[1], Qt::RightButton, {}, QPoint(1, 1));
    EXPECT_EQ(f.stops(), (QList<int>{500, 2000}));
    EXPECT_EQ(f.markers(), OnForm::shown({500, 2000}));
    const auto shown = ctl::Unattended::shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].buttons, QStringList{"Suppr. Tab"});
}

TEST(zRTBMarkers, StopsBeyondTheSixteenthAreKept)
{
    QString tabs;
    for (int i = 1; i <= 20; ++i)
        tabs += QStringLiteral("\\tx%1").arg(i * 300);
    OnForm f(QStringLiteral("\\pard") + tabs);
    ASSERT_EQ(f.stops().size(), 20);
    QList<double> first16;
    for (int i = 1; i <= 16; ++i)
        first16 << i * 300;
    EXPECT_EQ(f.markers(), first16);

    f.control->AjouterTab(7000);
    EXPECT_EQ(f.stops().size(), 20) << "a stop beyond 16 is refused";

    // Releasing a marker keeps the stops it does not show.
    f.drag(f.s.TabTaq[15], 2, 2);
    EXPECT_EQ(f.stops().size(), 20);
    EXPECT_EQ(f.stops().last(), 6000);

    // Deleting one keeps the rest.
    ctl::Unattended::queueAnswer(QStringLiteral("Suppr. Tab"));
    QTest::mouseClick(f.s.TabTaq[0], Qt::RightButton, {}, QPoint(1, 1));
    EXPECT_EQ(f.stops().size(), 19);
    EXPECT_EQ(f.stops().first(), 600);
    EXPECT_EQ(f.stops().last(), 6000);

    // A seventeenth on a paragraph of sixteen is refused before anything changes.
    OnForm g(QStringLiteral("\\pard") + tabs.left(tabs.indexOf(QStringLiteral("\\tx5100"))));
    ASSERT_EQ(g.stops().size(), 16);
    g.control->AjouterTab(100);
    EXPECT_EQ(g.stops().size(), 16);
    EXPECT_EQ(g.stops().first(), 300);
}

namespace {

// Where the text puts a position of the document on the screen, in twips from the control's
// left edge: the left edge of the caret there.
double textX(OnForm &f, int position)
{
    auto *edit = qobject_cast<QTextEdit *>(f.box->editor());
    EXPECT_NE(edit, nullptr);
    if (!edit)
        return 0;
    QTextCursor c(edit->document());
    c.setPosition(position);
    const QRect caret = edit->cursorRect(c);
    return edit->viewport()->mapTo(f.control, caret.topLeft()).x() * ctl::twipsPerPixelX();
}

// The text of an unindented line starts this far into the document box, in twips: where a
// host lines the ruler's origin up with it. The caret is in a paragraph's first line.
double textInset(OnForm &f)
{
    return textX(f, 0) - twips::left(f.box) - f.box->SelIndent().toDouble();
}

} // namespace

// Each marker stands over the place in the text it stands for, the line-number gutter shown or
// hidden: a tab-stop marker's left edge over the caret after the tab, the first-line marker's
// origin over the caret at the line's start.
TEST(zRTBMarkers, MarkersStandOverTheirPlaceInTheTextWithOrWithoutTheGutter)
{
    struct Case {
        const char *what;
        bool gutter;
        bool gutterAfterPlacing; // shown once the markers stand
        bool setTab;             // the second stop added with "Set Tab" at its marker's place
    };
    const Case cases[] = {
        {"no gutter", false, false, false},
        {"gutter", true, false, false},
        {"gutter shown after the markers were placed", true, true, false},
        {"Set Tab, no gutter", false, false, true},
        {"Set Tab, gutter", true, false, true},
    };
    const double tpp = ctl::twipsPerPixelX();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        OnForm f(QStringLiteral("\\pard\\li600\\tx1440\\tx2880"));
        f.control->setRulerLeftOffset(ctl::toInt32(textInset(f)));
        if (!c.gutterAfterPlacing)
            f.control->setLineNumbering(c.gutter);
        f.clickInDocument();
        if (c.gutterAfterPlacing)
            f.control->setLineNumbering(c.gutter);
        // The text: a tab before each word, so the caret after each tab stands at a stop.
        QTextCursor cursor(f.box->document());
        cursor.insertText(QStringLiteral("\ta\tb"));
        const int afterFirstTab = 1;
        const int afterSecondTab = 3;
        if (c.setTab) {
            // "Set Tab" where the second stop's marker stands, after that stop is taken away.
            const double at = f.s.TabTaq[1]->leftTwips();
            ctl::Unattended::queueAnswer(QStringLiteral("Suppr. Tab"));
            QTest::mouseClick(f.s.TabTaq[1], Qt::RightButton, {}, QPoint(1, 1));
            ASSERT_EQ(f.stops(), QList<int>{1440});
            ctl::Unattended::queueAnswer(QStringLiteral("Set Tab"));
            // The ruler measures inside its one-pixel border.
            QTest::mousePress(f.s.Ruler, Qt::LeftButton, {},
                              QPoint(int(std::lround(at / tpp)) + 1, 5));
        }
        ASSERT_EQ(f.stops().size(), 2);
        EXPECT_NEAR(f.s.TabTaq[0]->leftTwips(), textX(f, afterFirstTab), tpp);
        EXPECT_NEAR(f.s.TabTaq[1]->leftTwips(), textX(f, afterSecondTab), tpp);
        EXPECT_NEAR(f.s.Ln1IndentTab->leftTwips() + 54, textX(f, 0), tpp);
        // The box's own stops are where the markers say.
        EXPECT_EQ(f.stops()[0], 1440);
        EXPECT_NEAR(f.stops()[1], 2880, tpp);
    }
}

// A marker dragged and dropped sets the stop under its left edge, in the text as on the
// ruler; the drag keeps it within the same limits of the stop, gutter shown or hidden.
TEST(zRTBMarkers, ADroppedTabMarkerSetsTheStopUnderIt)
{
    const double tpp = ctl::twipsPerPixelX();
    for (const bool gutter : {false, true}) {
        SCOPED_TRACE(gutter ? "gutter" : "no gutter");
        OnForm f(QStringLiteral("\\pard\\tx1440"));
        f.control->setRulerLeftOffset(ctl::toInt32(textInset(f)));
        f.control->setLineNumbering(gutter);
        f.clickInDocument();
        QTextCursor cursor(f.box->document());
        cursor.insertText(QStringLiteral("\t"));
        const double origin =
            f.control->RulerLeftOffset() + (gutter ? twips::width(f.s.picLines) : 0);

        f.drag(f.s.TabTaq[0], 2, 42); // 630 - 37 = 593 twips to the right
        ASSERT_EQ(f.stops().size(), 1);
        EXPECT_EQ(f.stops()[0], 1440 + 593);
        EXPECT_NEAR(f.s.TabTaq[0]->leftTwips(), textX(f, 1), tpp);

        // Dragged far to the left, it stops where the stop is twice its width from the origin,
        // and that stop is written (not dropped as one left of the text).
        f.drag(f.s.TabTaq[0], 2, -200);
        EXPECT_NEAR(f.s.TabTaq[0]->leftTwips(), origin + 150, 1);
        EXPECT_EQ(f.stops(), QList<int>{150});
        EXPECT_NEAR(f.s.TabTaq[0]->leftTwips(), textX(f, 1), tpp);
    }
}

namespace {

// The ways a host moves the ruler's origin: the property, or the entry read from the property
// bag.
struct OffsetSetter {
    const char *what;
    std::function<void(zRTB &, std::int32_t)> set;
};

const OffsetSetter kOffsetSetters[] = {
    {"property", [](zRTB &c, std::int32_t v) { c.setRulerLeftOffset(v); }},
    {"property bag",
     [](zRTB &c, std::int32_t v) {
         for (const zrtbbag::Entry &e : zrtbbag::entries())
             if (e.key == QLatin1StringView("RulerLeftOffset"))
                 e.apply(c, v);
     }},
};

enum class Gutter { Hidden, ShownFirst, ShownAfter };

struct OriginCase {
    std::int32_t offset;
    bool offsetFirst; // set before the markers first show
    const OffsetSetter *setter;
    Gutter gutter;
};

QList<QWidget *> everyMarker(OnForm &f)
{
    QList<QWidget *> out;
    for (TabStd *t : f.s.TabTaq)
        out << t;
    out << f.s.Ln1IndentTab << f.s.LeftIndentTab << f.s.RightIndentTab;
    return out;
}

// A paragraph with stops 1440 and 2880 under an origin moved as `c` says: each marker pressed
// and released in turn, then the second stop's marker dragged.
void pressEachMarkerThenDrag(const OriginCase &c)
{
    OnForm f(QStringLiteral("\\pard\\li600\\tx1440\\tx2880"), [&c](zRTB &control) {
        if (c.offsetFirst)
            c.setter->set(control, c.offset);
        if (c.gutter == Gutter::ShownFirst)
            control.setLineNumbering(true);
    });
    if (!c.offsetFirst)
        c.setter->set(*f.control, c.offset);
    if (c.gutter == Gutter::ShownAfter)
        f.control->setLineNumbering(true);
    ASSERT_EQ(f.stops(), (QList<int>{1440, 2880}));
    const double origin = c.offset + (c.gutter == Gutter::Hidden ? 0 : twips::width(f.s.picLines));
    const QList<double> placed = OnForm::shown({1440 + origin, 2880 + origin});
    EXPECT_EQ(f.markers(), placed);
    EXPECT_EQ(f.s.Ln1IndentTab->leftTwips(), 600 - 54 + origin);
    EXPECT_EQ(f.s.LeftIndentTab->leftTwips(), 600 - 54 + origin);

    const double right = f.s.RightIndentTab->leftTwips();
    for (QWidget *m : everyMarker(f))
        QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(f.stops(), (QList<int>{1440, 2880}));
    EXPECT_EQ(f.markers(), placed);
    EXPECT_EQ(f.box->SelIndent(), QVariant(600));
    EXPECT_EQ(f.box->SelHangingIndent(), QVariant(0));
    EXPECT_EQ(f.s.RightIndentTab->leftTwips(), right);
    EXPECT_EQ(f.indentChanges, 0);

    f.drag(f.s.TabTaq[1], 2, 42); // 630 - 37 = 593 twips to the right
    EXPECT_EQ(f.stops(), (QList<int>{1440, 2880 + 593}));
}

} // namespace

// A press and release on any marker, with no move between them, leaves the paragraph's stops
// and indents as they are, and a drag moves a stop by the distance dragged, wherever the
// ruler's origin stands: the left offset positive or negative, set before the markers first
// show or after, the gutter hidden or shown before or after. The markers measured from the
// origin stand over what they show; the markers showing no stop never become stops.
TEST(zRTBMarkers, APressAndReleaseWithoutAMoveKeepsTheStops)
{
    const std::int32_t offsets[] = {0, 75, 1500, -250, -1000};
    const std::pair<Gutter, const char *> gutters[] = {
        {Gutter::Hidden, "no gutter"},
        {Gutter::ShownFirst, "gutter shown first"},
        {Gutter::ShownAfter, "gutter shown after the markers"}};
    for (const std::int32_t offset : offsets)
        for (const bool offsetFirst : {true, false})
            for (const OffsetSetter &setter : kOffsetSetters)
                for (const auto &[gutter, what] : gutters) {
                    SCOPED_TRACE(QStringLiteral("offset %1 set %2 by the %3, %4")
                                     .arg(offset)
                                     .arg(offsetFirst ? "before the markers show" : "after")
                                     .arg(setter.what, what)
                                     .toStdString());
                    pressEachMarkerThenDrag({offset, offsetFirst, &setter, gutter});
                }
}

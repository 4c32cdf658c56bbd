// The size page and its grips: what the page shows of the first selected control, the presets,
// dragging a grip's handle within its limits, showing and hiding a grip, applying, and the
// grip's own property bag.
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include "apparence.h"
#include "automation/propertybag.h"
#include "captionfit.h"
#include "core/conversions.h"
#include "iebutton.h"
#include "resizer.h"

// A control with the properties the page reads and writes, logging each write in order.
class SizedControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint32 ButtonsWidth READ ButtonsWidth WRITE setButtonsWidth)
    Q_PROPERTY(qint32 ButtonsHeight READ ButtonsHeight WRITE setButtonsHeight)
    Q_PROPERTY(qint32 CheckWidth READ CheckWidth WRITE setCheckWidth)
    Q_PROPERTY(qint32 CheckHeight READ CheckHeight WRITE setCheckHeight)
    Q_PROPERTY(QString strCheck MEMBER strCheck)
public:
    // Slots 0 to 3 hold ButtonsWidth, ButtonsHeight, CheckWidth and CheckHeight, in that order.
    qint32 ButtonsWidth() const { return values[0]; }
    qint32 ButtonsHeight() const { return values[1]; }
    qint32 CheckWidth() const { return values[2]; }
    qint32 CheckHeight() const { return values[3]; }
    void setButtonsWidth(qint32 v) { store(0, "ButtonsWidth", v); }
    void setButtonsHeight(qint32 v) { store(1, "ButtonsHeight", v); }
    void setCheckWidth(qint32 v) { store(2, "CheckWidth", v); }
    void setCheckHeight(qint32 v) { store(3, "CheckHeight", v); }

    // These start at the same defaults as the property table, so a fresh control looks like a new
    // message box to the page.
    qint32 values[4] = {1200, 345, 1605, 300};
    QString strCheck = QStringLiteral("Ne plus afficher");
    QStringList writes;

private:
    // Logs each write as "name=value" in call order, so tests can check both the values and the
    // order in which the page writes them.
    void store(int i, const char *name, qint32 v)
    {
        values[i] = v;
        writes << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(v);
    }
};

namespace {

QSize twips(const QWidget *w)
{
    return {Apparence::widthTwips(w), Apparence::heightTwips(w)};
}

// A mouse event straight to a widget, at a point in pixels.
void send(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    // sendEvent delivers the event at once, without going through the window system, so the test
    // needs no event loop. The global position is mapped from the local point.
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Drags the grip's handle by `by` pixels with the left button, in one move.
void drag(Resizer *grip, QPoint by, Qt::MouseButtons held = Qt::LeftButton)
{
    // The handle is pressed at (3,3). The grip records that point in the handle's coordinates, so
    // moving to (3,3) plus `by` drags the handle by exactly `by` pixels.
    QWidget *h = grip->handle();
    const QPoint down(3, 3);
    send(h, QEvent::MouseButtonPress, down, Qt::LeftButton, Qt::LeftButton);
    send(h, QEvent::MouseMove, down + by, Qt::NoButton, held);
    send(h, QEvent::MouseButtonRelease, down + by, Qt::LeftButton, Qt::NoButton);
}

class ApparenceTest : public ::testing::Test {
protected:
    // The page reads the first control of its selection. Clearing its log afterwards leaves each
    // test with only the writes it causes.
    void SetUp() override
    {
        page.setSelectedControls({&first, &second});
        first.writes.clear();
    }
    SizedControl first;
    SizedControl second;
    Apparence page;
};

} // namespace

TEST_F(ApparenceTest, ShowsTheFirstControlAndAppliesItsSizesBack)
{
    EXPECT_EQ(twips(page.cmdIe), QSize(1200, 345));
    EXPECT_EQ(twips(page.Check1), QSize(1605, 300));
    EXPECT_EQ(page.Check1->text(), "Ne plus afficher");
    EXPECT_EQ(page.cmdIe->Caption(), "OK");
    EXPECT_FALSE(page.Changed());
    page.ApplyChanges();
    // The page writes all four sizes even when none changed, each height before its width.
    EXPECT_EQ(first.writes, QStringList({"ButtonsHeight=345", "ButtonsWidth=1200",
                                         "CheckHeight=300", "CheckWidth=1605"}));
}

TEST_F(ApparenceTest, EveryCaptionFitsItsPlaceOnThePage)
{
    // The check box shows the control's caption at the default CheckWidth.
    EXPECT_EQ(page.Check1->text(), "Ne plus afficher");
    // An empty result means that no caption on the page is cut off.
    EXPECT_EQ(captionfit::cutCaptions(&page), "");
    // The heading and the three options stand in one row, each clear of the next and the
    // last inside the page.
    const QWidget *row[] = {page.Label1, page.opStand, page.opIm16, page.opim32};
    // Each widget is compared with the next one, so every neighbouring pair in the row is checked.
    for (size_t i = 0; i + 1 < std::size(row); ++i)
        EXPECT_LT(row[i]->geometry().right(), row[i + 1]->geometry().left())
            << row[i]->objectName().toStdString();
    EXPECT_LT(page.opim32->geometry().right(), page.width());
    EXPECT_LT(page.Label2->geometry().bottom(), page.Check1->geometry().top());
}

TEST_F(ApparenceTest, OnlyTheFirstSelectedControlIsReadAndWritten)
{
    SizedControl big;
    big.values[0] = 1500;
    big.strCheck = QStringLiteral("Jamais");
    // The page reads only `big`, the first control in the selection, and writes all four sizes
    // back to it. The second control, `first`, receives no writes.
    page.setSelectedControls({&big, &first});
    EXPECT_EQ(twips(page.cmdIe), QSize(1500, 345));
    EXPECT_EQ(page.Check1->text(), "Jamais");
    page.ApplyChanges();
    EXPECT_EQ(big.writes.size(), 4);
    EXPECT_TRUE(first.writes.isEmpty());
}

TEST_F(ApparenceTest, PresetsSizeThePreviewAndTheButtonsOnly)
{
    // A pointer to member lets one loop click each preset. Each expected caption is the size
    // divided by 15: 1350/15 = 90 and 420/15 = 28, 1800/15 = 120 and 660/15 = 44.
    struct Case {
        QRadioButton *Apparence::*option;
        QString caption;
        QSize size;
        QString shown;
    } cases[] = {
        {&Apparence::opStand, "Standard VB", {1200, 345}, "80 x 23"},
        {&Apparence::opIm16, "with image 16x16", {1350, 420}, "90 x 28"},
        {&Apparence::opim32, "with image 32x32", {1800, 660}, "120 x 44"},
    };
    for (const Case &c : cases) {
        page.setChanged(false);
        first.writes.clear();
        QRadioButton *option = page.*c.option;
        EXPECT_EQ(option->text(), c.caption);
        QTest::mouseClick(option, Qt::LeftButton);
        EXPECT_EQ(twips(page.cmdIe), c.size) << c.shown.toStdString();
        EXPECT_EQ(page.cmdIe->Caption(), c.shown);
        EXPECT_TRUE(page.Changed());
        page.ApplyChanges();
        EXPECT_EQ(first.writes,
                  QStringList({QStringLiteral("ButtonsHeight=%1").arg(c.size.height()),
                               QStringLiteral("ButtonsWidth=%1").arg(c.size.width()),
                               "CheckHeight=300", "CheckWidth=1605"}));
    }
}

TEST_F(ApparenceTest, DraggingTheHandleSizesThePreviewWithinTheGrip)
{
    Resizer *grip = page.rszCommand;
    QList<QPair<qint32, qint32>> reported;
    QObject::connect(grip, &Resizer::SizeChange, [&](qint32 w, qint32 h) {
        reported.append({w, h});
    });
    // Twips per pixel, truncated to int. It converts the pixel drags below into twip sizes.
    const int px = int(ctl::twipsFromPixelsX(1)), py = int(ctl::twipsFromPixelsY(1));
    // The handle's centre can go from minWidth/minHeight plus half the handle to the grip's
    // far edges less half the handle: 5775 x 1875 twips here.
    struct Case {
        const char *what;
        QPoint by;
        QSize size;
    } cases[] = {
        {"a step", {30, 10}, {1200 + 30 * px, 345 + 10 * py}},
        {"past the right and bottom edges", {1000, 1000}, {5775 - 255 + 127, 1875 - 240 + 120}},
        {"past the top left corner", {-1000, -1000}, {120 + 127, 120 + 120}},
    };
    for (const Case &c : cases) {
        page.setChanged(false);
        reported.clear();
        // Re-reads `first` into the page before each drag.
        page.setSelectedControls({&first});
        drag(grip, c.by);
        EXPECT_EQ(QSize(grip->ValueWidth(), grip->ValueHeight()), c.size) << c.what;
        ASSERT_EQ(reported.size(), 1) << c.what;
        EXPECT_EQ(QSize(reported[0].first, reported[0].second), c.size) << c.what;
        // The preview takes a whole number of pixels, so its size read in twips is the pixel count
        // times px and py, not the exact twip value.
        EXPECT_EQ(twips(page.cmdIe), QSize(ctl::pixelsFromTwipsX(c.size.width()) * px,
                                           ctl::pixelsFromTwipsY(c.size.height()) * py))
            << c.what;
        const QString shown =
            QStringLiteral("%1 x %2").arg(c.size.width() / 15).arg(c.size.height() / 15);
        EXPECT_EQ(page.cmdIe->Caption(), shown) << c.what;
        EXPECT_EQ(grip->handle()->toolTip(), shown) << c.what;
        EXPECT_TRUE(page.Changed()) << c.what;
    }
    // The minimum wins over the far edge; a move without the left button alone does nothing.
    grip->letMinWidth(6000);
    drag(grip, {1, 0});
    EXPECT_EQ(grip->ValueWidth(), 6000 + 127);
    reported.clear();
    // The press still records the grab point, but a move with only the right button, or with left
    // and right together, fails the exact-LeftButton test, so nothing is reported.
    drag(grip, {5, 5}, Qt::RightButton);
    drag(grip, {5, 5}, Qt::LeftButton | Qt::RightButton);
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(ApparenceTest, TheCheckBoxGripSizesTheCheckBox)
{
    drag(page.rszCheck, {10, 2});
    const int px = int(ctl::twipsFromPixelsX(1)), py = int(ctl::twipsFromPixelsY(1));
    // A drag of 10 x 2 pixels from the default check box size of 1605 x 300 twips.
    const QSize size(1605 + 10 * px, 300 + 2 * py);
    EXPECT_EQ(twips(page.Check1), size);
    EXPECT_EQ(page.Check1->text(),
              QStringLiteral("%1 x %2").arg(size.width() / 15).arg(size.height() / 15));
    page.ApplyChanges();
    EXPECT_EQ(first.writes, QStringList({"ButtonsHeight=345", "ButtonsWidth=1200",
                                         QStringLiteral("CheckHeight=%1").arg(size.height()),
                                         QStringLiteral("CheckWidth=%1").arg(size.width())}));
}

TEST_F(ApparenceTest, APreviewClickTogglesItsGripAndARightClickHidesIt)
{
    // childAt and real mouse clicks need an exposed window.
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_TRUE(page.rszCommand->isHidden());
    QTest::mouseClick(page.cmdIe, Qt::LeftButton);
    EXPECT_FALSE(page.rszCommand->isHidden());
    EXPECT_FALSE(page.Changed()) << "showing a grip changes nothing";
    // The grip covers its preview but lets the pointer through to it; its handle and the
    // surface beyond the preview take the pointer.
    const QPoint inPreview = page.cmdIe->geometry().center();
    // The grip's mask cuts out everything up to the handle's centre, so the preview's centre
    // belongs to the preview.
    EXPECT_EQ(page.childAt(inPreview), page.cmdIe);
    EXPECT_EQ(page.childAt(page.rszCommand->handle()->geometry().center() + page.rszCommand->pos()),
              page.rszCommand->handle());
    // Four pixels inside the grip's bottom-right corner, which lies beyond the cut region, so the
    // grip itself takes this point.
    const QPoint beyond = page.rszCommand->geometry().bottomRight() - QPoint(4, 4);
    EXPECT_EQ(page.childAt(beyond), page.rszCommand);

    drag(page.rszCommand, {20, 4});
    const QSize dragged = twips(page.cmdIe);
    // The release of this right click on the grip's surface hides it, and the preview keeps the
    // size it was dragged to.
    QTest::mouseClick(page.rszCommand, Qt::RightButton, {}, beyond - page.rszCommand->pos());
    EXPECT_TRUE(page.rszCommand->isHidden());
    EXPECT_EQ(twips(page.cmdIe), dragged) << "the preview keeps the last size";
    EXPECT_EQ(page.cmdIe->Caption(), QStringLiteral("%1 x %2")
                                         .arg(page.rszCommand->ValueWidth() / 15)
                                         .arg(page.rszCommand->ValueHeight() / 15));
    // Showing the grip brings the preview's caption back to "OK". A second click hides the grip
    // again.
    QTest::mouseClick(page.cmdIe, Qt::LeftButton);
    EXPECT_FALSE(page.rszCommand->isHidden());
    EXPECT_EQ(page.cmdIe->Caption(), "OK");
    QTest::mouseClick(page.cmdIe, Qt::LeftButton);
    EXPECT_TRUE(page.rszCommand->isHidden());

    // The caption is read from the control when the grip is shown, so a change made after setup
    // appears here.
    first.strCheck = QStringLiteral("Plus jamais");
    QTest::mouseClick(page.Check1, Qt::LeftButton);
    EXPECT_FALSE(page.rszCheck->isHidden());
    EXPECT_EQ(page.Check1->text(), "Plus jamais");
}

TEST(ResizerTest, ValuesReadBackAndTheBagKeepsWhatItRead)
{
    Resizer grip;
    // Odd and negative values read back unchanged, because setter and getter use the same
    // truncated half handle.
    for (qint32 v : {0, 247, 1300, -40}) {
        grip.letValueWidth(v);
        grip.letValueHeight(v + 1);
        EXPECT_EQ(grip.ValueWidth(), v);
        EXPECT_EQ(grip.ValueHeight(), v + 1);
    }
    // A new grip's saved values are 0, which its defaults (1300 x 315) do not match; a read
    // grip writes back what it read, wherever its handle is.
    grip.InitProperties();
    ctl::PropertyBag fresh;
    grip.WriteProperties(fresh);
    EXPECT_EQ(fresh.entries(), QVariantMap({{"ValueWidth", 0}, {"ValueHeight", 0}}));

    ctl::PropertyBag saved;
    // This bag has no minWidth entry, so the read grip gets the default of 120. Dragging or
    // setting a value afterwards does not change what gets written back.
    saved.WriteProperty("minHeight", 50);
    saved.WriteProperty("ValueWidth", 0);
    saved.WriteProperty("ValueHeight", 0);
    Resizer read;
    read.ReadProperties(saved);
    read.letValueWidth(900);
    EXPECT_EQ(read.minHeight(), 50);
    EXPECT_EQ(read.minWidth(), 120);
    ctl::PropertyBag out;
    read.WriteProperties(out);
    EXPECT_EQ(out.entries(), saved.entries());
}

#include "apparence_test.moc"

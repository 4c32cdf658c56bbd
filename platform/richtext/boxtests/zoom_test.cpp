/*
 * Checks the zoom of a rich text box: which ratios it accepts, that text and indent both scale on
 * screen, and that a zoomed box still takes typing and reports mouse positions. The fixture draws
 * a single indented word in a fixed font with no border or visible selection. ink() measures that
 * drawing as the rectangle enclosing the dark pixels of a grab of the box.
 */
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTextEdit>

#include "boxtest.h"
#include "core/conversions.h"
#include "richtext/fontobject.h"

namespace ctl::test {
namespace {

class ZoomTest : public BoxTest {
protected:
    void SetUp() override
    {
        BoxTest::SetUp();
        box->setBorderStyle(0);
        box->setHideSelection(true);
        box->Font()->setName("DejaVu Sans");
        box->Font()->setSize(12);
        box->setText("Indented");
        // An indent of 1440 twips moves the ink's left edge away from zero, so zooming shifts it
        // measurably.
        box->setSelIndent(1440);
    }
    // The box of the dark pixels the box shows.
    QRect ink()
    {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus(); // no caret in the pictures
        // Lets pending repaints from zoom or focus changes land before the grab.
        QApplication::processEvents();
        const QImage image = box->grab().toImage();
        QRect found;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    found |= QRect(x, y, 1, 1);
        // Returns an invalid QRect when no pixel is dark, which the tests reject with isValid.
        return found;
    }
};

TEST_F(ZoomTest, RatiosTheBoxAccepts)
{
    struct Case {
        int numerator, denominator;
        bool accepted;
    } cases[] = {
        {3, 2, true},   {64, 64, true}, {1, 63, true}, {63, 1, true}, {0, 0, true},
        {64, 1, false}, {1, 64, false}, {0, 5, false}, {5, 0, false}, {-1, 2, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(box->setZoom(c.numerator, c.denominator), c.accepted)
            << c.numerator << "/" << c.denominator;
    box->setZoom(3, 2);
    // A refused ratio leaves the previous 3/2 in place.
    EXPECT_FALSE(box->setZoom(65, 1));
    EXPECT_EQ(box->zoomNumerator(), 3);
    EXPECT_EQ(box->zoomDenominator(), 2);
}

TEST_F(ZoomTest, EverythingDrawnScales)
{
    const QRect plain = ink();
    ASSERT_TRUE(plain.isValid());
    ASSERT_TRUE(box->setZoom(2, 1));
    const QRect zoomed = ink();
    ASSERT_TRUE(zoomed.isValid());
    // The indent as well as the text doubles.
    EXPECT_NEAR(zoomed.left(), 2 * plain.left(), 3);
    // Tolerances of a few pixels absorb rounding of glyph edges at the doubled size.
    EXPECT_NEAR(zoomed.width(), 2 * plain.width(), 6);
    EXPECT_NEAR(zoomed.height(), 2 * plain.height(), 6);
    ASSERT_TRUE(box->setZoom(0, 0));
    // Turning zoom off gives back exactly the unzoomed drawing.
    EXPECT_EQ(ink(), plain);
}

TEST_F(ZoomTest, ZoomedBoxStillEditsAndReports)
{
    ASSERT_TRUE(box->setZoom(5, 2));
    QApplication::processEvents();
    box->setSelStart(box->textLength());
    QTest::keyClicks(box->editor(), " more");
    EXPECT_EQ(box->Text(), "Indented more");
    EXPECT_EQ(box->SelStart(), 13);
    EXPECT_GT(box->lineCount(), 1); // lines wrap at the window's width in zoomed units
    float x = -1, y = -1;
    QObject::connect(box.get(), &RichTextBox::MouseDown, box.get(),
                     [&](short, short, float mx, float my) { x = mx, y = my; });
    QWidget *viewport = static_cast<QTextEdit *>(box->editor())->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(10, 8));
    // At 5/2 a click at (10, 8) is reported as 10 × 5/2 = 25 and 8 × 5/2 = 20 pixels, in twips,
    // within 3 pixels.
    EXPECT_NEAR(x, twipsFromPixelsX(25), twipsFromPixelsX(3));
    EXPECT_NEAR(y, twipsFromPixelsY(20), twipsFromPixelsY(3));
    ASSERT_TRUE(box->setZoom(0, 0));
    box->setSelStart(box->textLength());
    QTest::keyClicks(box->editor(), "!");
    EXPECT_EQ(box->Text(), "Indented more!");
}

} // namespace
} // namespace ctl::test

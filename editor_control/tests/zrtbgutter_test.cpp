// The line-number gutter as drawn into its picture box: which numbers, when it redraws, and
// both boxes zoomed alike.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "picturebox.h"
#include "richtext/box/richtextbox.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

// The fixture uses a shown 600x400 form, so layout and scroll bars are real. NoWrap keeps each
// short "ligne N" on one screen line.
class Gutter : public ::testing::Test {
protected:
    Gutter()
    {
        control = new zRTB(&form);
        form.resize(600, 400);
        control->resize(600, 400);
        form.show();
        control->setViewMode(zRTB::NoWrap);
    }

    // Lines are joined with "\r\n". Pending events are then processed so layout and any queued
    // gutter drawing finish before a check reads the strokes.
    void fill(int lines)
    {
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << QStringLiteral("ligne %1").arg(i);
        box()->setText(text.join(QStringLiteral("\r\n")));
        QApplication::processEvents();
    }
    ctl::RichTextBox *box() const { return control->state().Rtb; }
    PictureBox *gutter() const { return control->state().picLines; }
    QTextEdit *editor() const { return qobject_cast<QTextEdit *>(box()->editor()); }

    // Scrolls the document window so that `line` (1-based) is the first visible one, as the
    // user's scroll bar does.
    void scrollTo(int line)
    {
        QTextDocument *doc = box()->document();
        const QRectF r = doc->documentLayout()->blockBoundingRect(doc->findBlockByNumber(line - 1));
        editor()->verticalScrollBar()->setValue(int(r.top()) + 1);
        // setValue alone emits no action. triggerAction raises the SliderMove action that a user's
        // drag would, so anything listening for actions reacts as well. The ASSERT then confirms
        // that the control's first visible line agrees.
        editor()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderMove);
        QApplication::processEvents();
        ASSERT_EQ(control->GetFirstVisibleLine(), line);
    }

    // The numbers drawn, and their colour (all alike).
    QStringList numbers(std::uint32_t *color = nullptr) const
    {
        QStringList out;
        // The colour is overwritten by every stroke, so it ends as the last stroke's colour. That
        // is only meaningful because all strokes share one colour.
        for (const PictureBox::Stroke &s : gutter()->strokes()) {
            out << s.text;
            if (color)
                *color = s.color;
        }
        return out;
    }
    static QStringList range(int first, int last)
    {
        QStringList out;
        // Each expected number carries one leading space, so range(120, 220) is " 120" through "
        // 220".
        for (int i = first; i <= last; ++i)
            out << QLatin1Char(' ') + QString::number(i);
        return out;
    }
    void append(const QString &text)
    {
        QTextCursor end(box()->document());
        end.movePosition(QTextCursor::End);
        end.insertText(text);
    }
    // A selection change that scrolls nothing: within a line near the top of the window.
    void moveCaretInView()
    {
        // The caret goes to the start of a line a few lines below the top of the window. If it is
        // already there it moves one character further, so the selection always changes without
        // scrolling.
        const int start = box()->lineIndex(control->GetFirstVisibleLine() + 3);
        box()->setSelStart(box()->SelStart() == start ? start + 1 : start);
    }
    // Whether the next selection change draws the gutter again.
    bool redrawsOnSelChange()
    {
        // Cls empties the strokes first, so any stroke found afterwards was drawn by the selection
        // change.
        gutter()->Cls();
        moveCaretInView();
        return !gutter()->strokes().isEmpty();
    }

    QWidget form;
    zRTB *control = nullptr;
};

} // namespace

// With 30 lines all of them show, 1 to 30. With 250 lines scrolled to 120, 101 numbers show: 120
// to 220.
TEST_F(Gutter, ShowsTheFirstVisibleLineAndAHundredAfter)
{
    fill(30);
    control->setLineNumbering(true);
    EXPECT_EQ(numbers(), range(1, 30));

    fill(250);
    scrollTo(120);
    EXPECT_EQ(numbers(), range(120, 220));
    // One line of the box's font each, from the top.
    const auto strokes = gutter()->strokes();
    EXPECT_EQ(strokes[0].from.y(), 0);
    EXPECT_GT(strokes[1].from.y(), 0);
    // The strokes step evenly, so the third stroke's y minus the second's equals the second's y.
    EXPECT_EQ(strokes[2].from.y() - strokes[1].from.y(), strokes[1].from.y());
}

TEST_F(Gutter, AHiddenGutterDrawsNothing)
{
    fill(250);
    control->setLineNumbering(true);
    control->setLineNumbering(false);
    gutter()->Cls();
    scrollTo(60);
    box()->setSelStart(5);
    control->setLineNumberingForeColor(0x0000FF);
    EXPECT_TRUE(gutter()->strokes().isEmpty());
    EXPECT_EQ(control->state().lastDrawnFirst, 1) << "the last drawn first line stays";
}

TEST_F(Gutter, RedrawsWhenSomethingShownChanged)
{
    fill(250);
    control->setLineNumbering(true);
    EXPECT_TRUE(redrawsOnSelChange()) << "at line 1, every selection change";
    scrollTo(40);
    EXPECT_FALSE(redrawsOnSelChange()) << "nothing scrolled, nothing changed";
    append(QStringLiteral("\nune de plus"));
    EXPECT_FALSE(redrawsOnSelChange()) << "a line beyond the numbers shown changes none";
    EXPECT_EQ(control->GetTotalLines(), 251);

    // A new colour shows at once, the numbers with it.
    control->setLineNumberingForeColor(0x0000FF);
    std::uint32_t color = 0;
    EXPECT_EQ(numbers(&color), range(40, 140));
    EXPECT_EQ(color, 0x0000FFu);
    gutter()->Cls();
    control->setLineNumberingBackColor(0xEEEEEE);
    EXPECT_FALSE(gutter()->strokes().isEmpty()) << "a new background";
}

TEST_F(Gutter, ShowsLinesThatCameOrWentBelowTheFirst)
{
    fill(100);
    control->setLineNumbering(true);
    scrollTo(40);
    EXPECT_EQ(numbers(), range(40, 100));
    append(QStringLiteral("\nune\ndeux"));
    moveCaretInView();
    EXPECT_EQ(control->GetFirstVisibleLine(), 40);
    EXPECT_EQ(numbers(), range(40, 102)) << "lines came";
    QTextCursor c(box()->document());
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor, 5);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    moveCaretInView();
    EXPECT_EQ(numbers(), range(40, 97)) << "lines went";
}

TEST_F(Gutter, FollowsTheBoxsFont)
{
    // The box's font is set before any text or numbering. The gutter is expected to take that
    // family and size once numbering is turned on.
    box()->Font()->setName(QStringLiteral("Georgia"));
    box()->Font()->setSize(14);
    fill(3);
    control->setLineNumbering(true);
    EXPECT_EQ(gutter()->font().family(), QStringLiteral("Georgia"));
    EXPECT_EQ(gutter()->font().pointSizeF(), 14);
}

TEST_F(Gutter, BothBoxesZoomAlike)
{
    struct Case {
        std::int32_t value;
        int numerator, denominator;
    };
    // The zoom value packs the numerator into the high 16 bits and the denominator into the low 16
    // bits. For example, 196610 = 3*65536 + 2 gives 3/2. Both the document box and the mirror box
    // must report the same pair for every case.
    const Case cases[] = {{196610, 3, 2},
                          {0, 0, 0},
                          {64 * 65536 + 64, 64, 64},
                          {65 * 65536 + 1, 64, 64},
                          {-32768, 0, 0}};
    for (const Case &c : cases) {
        control->setZoom(c.value);
        for (const ctl::RichTextBox *b : {box(), control->state().rtbtmp}) {
            EXPECT_EQ(b->zoomNumerator(), c.numerator) << c.value;
            EXPECT_EQ(b->zoomDenominator(), c.denominator) << c.value;
        }
    }
}

TEST_F(Gutter, TheFirstVisibleLineAgreesWithTheBoxAfterScrollsEditsAndWrapping)
{
    QStringList text;
    // Every fifth paragraph is repeated twelve times, so under WordWrap it spans several screen
    // lines. This makes the block count and the visual line count differ.
    for (int i = 1; i <= 200; ++i)
        text << QStringLiteral("paragraphe %1 ").arg(i).repeated(i % 5 == 0 ? 12 : 1);
    box()->setText(text.join(QStringLiteral("\r\n")));
    control->setViewMode(zRTB::WordWrap);
    QApplication::processEvents();
    const auto agrees = [&](const char *step) {
        // The control's first visible line is 1-based, while the box's firstVisibleLine is
        // 0-based, hence the +1.
        EXPECT_EQ(control->GetFirstVisibleLine(), box()->firstVisibleLine() + 1) << step;
    };
    QScrollBar *bar = editor()->verticalScrollBar();
    for (int value :
         {bar->maximum() / 2, bar->maximum() / 4, bar->maximum(), 0, bar->maximum() / 3}) {
        bar->setValue(value);
        agrees("scrolled");
    }
    // Text that wraps into more lines before the first visible paragraph.
    QTextCursor c(box()->document());
    // The cursor is at position 0, so the text goes in before the first visible paragraph and
    // pushes everything below it down.
    c.insertText(QStringLiteral("un début bien plus long ").repeated(10));
    agrees("edited above");
    control->resize(300, 400); // narrower: every paragraph wraps anew
    QApplication::processEvents();
    agrees("narrower");
    box()->Font()->setSize(14);
    QApplication::processEvents();
    agrees("another font");
}

TEST(zRTBDesign, TheRulerAndGutterFontsKeepTheirFractionOfAPoint)
{
    zRTB control;
    // The point sizes are compared exactly, so a size rounded to a whole point fails.
    EXPECT_EQ(control.state().Ruler->font().pointSizeF(), 6.75);
    EXPECT_EQ(control.state().picLines->font().pointSizeF(), 9.75);
}

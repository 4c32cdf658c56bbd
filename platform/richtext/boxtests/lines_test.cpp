/*
 * Checks the box's line queries (lineCount, lineIndex, lineLength, lineFromChar, GetLineFromChar,
 * firstVisibleLine) with no wrap, with wrap at the window and with wrap at a fixed width in twips.
 * SetUp sets a monospaced 10-point font and four paragraphs: "short", one long paragraph of 12
 * copies of a 27-character phrase, an empty one and "end". expectLinesTileTheText checks that the
 * lines cover that text with no gap or overlap.
 */
#include <QApplication>
#include <QTextDocument>

#include "boxtest.h"
#include "richtext/fontobject.h"

namespace ctl::test {
namespace {

class LinesTest : public BoxTest {
protected:
    void SetUp() override
    {
        BoxTest::SetUp();
        box->Font()->setName("DejaVu Sans Mono");
        box->Font()->setSize(10);
        const QString words = QString("lorem ipsum dolor sit amet ").repeated(12);
        box->setText("short\r\n" + words + "\r\n\r\nend");
    }

    // Every line, by its start and length, must tile the text: a line starts where the
    // previous one ended, or after a paragraph break.
    void expectLinesTileTheText()
    {
        const QString text = box->Text();
        int expected = 0;
        for (int line = 0; line < box->lineCount(); ++line) {
            const int start = box->lineIndex(line);
            // A line starts two past the previous end only when a CR LF break lies between them;
            // the break's two characters belong to no line.
            if (text.mid(expected, 2) == "\r\n" && start == expected + 2)
                expected += 2;
            ASSERT_EQ(start, expected) << "line " << line;
            EXPECT_EQ(box->GetLineFromChar(start), line);
            EXPECT_EQ(box->lineFromChar(start), line);
            expected = start + box->lineLength(start);
        }
        EXPECT_EQ(expected, text.size());
        // One past the last line has no start, so lineIndex gives -1.
        EXPECT_EQ(box->lineIndex(box->lineCount()), -1);
    }
};

TEST_F(LinesTest, UnwrappedTextHasOneLinePerParagraph)
{
    // Target (0, 1) turns wrapping off, as the Wrap::None check shows.
    ASSERT_TRUE(box->setTargetDevice(0, 1));
    EXPECT_EQ(box->wrap(), RichTextBox::Wrap::None);
    EXPECT_EQ(box->lineCount(), 4);
    EXPECT_EQ(box->lineIndex(1), 7);
    EXPECT_EQ(box->lineLength(7), 27 * 12);
    EXPECT_EQ(box->lineIndex(2), 7 + 27 * 12 + 2);
    EXPECT_EQ(box->lineLength(box->lineIndex(2)), 0); // the empty paragraph
    EXPECT_EQ(box->GetLineFromChar(box->textLength()), 3);
    EXPECT_EQ(box->GetLineFromChar(6), 0); // the LF of the first break
    expectLinesTileTheText();
}

TEST_F(LinesTest, WrappedTextCountsEveryScreenLine)
{
    // Target (0, 0) wraps at the window; processEvents lets the layout run before the lines are
    // counted.
    ASSERT_TRUE(box->setTargetDevice(0, 0));
    QApplication::processEvents();
    const int lines = box->lineCount();
    EXPECT_GT(lines, 5);
    expectLinesTileTheText();
    // A wrapped line keeps the blank it broke at.
    EXPECT_EQ(box->Text().at(box->lineIndex(2) - 1), QChar(' '));
    // Half the width gives more screen lines.
    box->resize(200, 300);
    QApplication::processEvents();
    EXPECT_GT(box->lineCount(), lines);
}

TEST_F(LinesTest, WrapAtAWidthInTwipsDoesNotFollowTheWindow)
{
    ASSERT_TRUE(box->setTargetDevice(1, 2880)); // two inches, as for a printer page
    EXPECT_EQ(box->wrap(), RichTextBox::Wrap::AtWidth);
    EXPECT_EQ(box->targetWidth(), 2880);
    QApplication::processEvents();
    const int lines = box->lineCount();
    box->resize(380, 300);
    QApplication::processEvents();
    EXPECT_EQ(box->lineCount(), lines);
    // A wider target of 5760 twips wraps less, so there are fewer lines.
    box->setTargetDevice(0, 5760);
    EXPECT_LT(box->lineCount(), lines);
    expectLinesTileTheText();
}

TEST_F(LinesTest, CaretLineAndFirstVisibleLine)
{
    box->setTargetDevice(0, 1);
    select(9, 0);
    EXPECT_EQ(box->lineFromChar(-1), 1);
    EXPECT_EQ(box->lineIndex(-1), 7);
    EXPECT_EQ(box->lineLength(-1), 27 * 12);
    EXPECT_EQ(box->firstVisibleLine(), 0);
    QString many;
    for (int i = 0; i < 200; ++i)
        many += QString("line %1\r\n").arg(i);
    box->setText(many);
    box->setSelStart(box->lineIndex(150));
    QApplication::processEvents();
    const int first = box->firstVisibleLine();
    EXPECT_GT(first, 100);
    EXPECT_LE(first, 150);
}

} // namespace
} // namespace ctl::test

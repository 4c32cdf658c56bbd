/*
 * Checks how the box's positions, where each paragraph break counts as the two characters CR LF,
 * map to the document's positions, where it counts as one. Also checks that text, selection and
 * manual line breaks read and write in box positions.
 */
#include <QTextDocument>

#include "boxtest.h"
#include "richtext/boxpositions.h"

namespace ctl::test {
namespace {

using PositionsTest = BoxTest;

TEST_F(PositionsTest, ParagraphBreaksCountTwoCharactersInTextAndPositions)
{
    // A lone LF, a CR LF and a lone CR each make one paragraph break, which reads back as CR LF.
    box->setText("ab\ncd\r\n\rxyz");
    EXPECT_EQ(box->Text(), "ab\r\ncd\r\n\r\nxyz");
    EXPECT_EQ(box->textLength(), box->Text().size());
    const QTextDocument *doc = box->document();
    // box position -> document position, and back
    struct Case {
        // Box 8, after "ab\r\ncd\r\n", is document 6, since each break there is one character; box
        // 99 clamps to the document end 10, which maps back to 13.
        int box, document, back;
    } cases[] = {
        {0, 0, 0},   {2, 2, 2},    {3, 2, 2}, // between CR and LF: the end of "ab"
        {4, 3, 4},   {6, 5, 6},    {8, 6, 8}, // the empty paragraph
        {10, 7, 10}, {13, 10, 13}, {99, 10, 13},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BoxPositions::toDocument(doc, c.box), c.document) << c.box;
        EXPECT_EQ(BoxPositions::toBox(doc, c.document), c.back) << c.box;
    }
}

TEST_F(PositionsTest, SelectionReadsAndWritesInBoxPositions)
{
    box->setText("one\r\ntwo\r\nthree");
    select(5, 3);
    EXPECT_EQ(box->SelText(), "two");
    select(2, 5);
    EXPECT_EQ(box->SelText(), "e\r\ntw");
    EXPECT_EQ(box->SelLength(), 5);
    // Replaces "e\r\ntw" at 2; the caret lands after the four inserted characters, at 6.
    box->setSelText("X\r\nY");
    EXPECT_EQ(box->Text(), "onX\r\nYo\r\nthree");
    EXPECT_EQ(box->SelStart(), 6);
    EXPECT_EQ(box->SelLength(), 0);
}

TEST_F(PositionsTest, WritingSelStartEmptiesTheSelection)
{
    box->setText("abcdef");
    select(1, 3);
    box->setSelStart(2);
    EXPECT_EQ(box->SelStart(), 2);
    EXPECT_EQ(box->SelLength(), 0);
    // The length clamps to the 2 characters left after 4.
    select(4, 100);
    EXPECT_EQ(box->SelLength(), 2);
}

TEST_F(PositionsTest, ManualLineBreakIsOneCharacterShownAsVerticalTab)
{
    box->setText(QStringLiteral("a\vb\r\nc"));
    EXPECT_EQ(box->Text(), QStringLiteral("a\vb\r\nc"));
    EXPECT_EQ(box->document()->blockCount(), 2);
    select(5, 1);
    EXPECT_EQ(box->SelText(), "c");
}

TEST_F(PositionsTest, EmptyBoxHasNoText)
{
    EXPECT_EQ(box->Text(), "");
    EXPECT_EQ(box->textLength(), 0);
    EXPECT_EQ(box->SelStart(), 0);
}

} // namespace
} // namespace ctl::test

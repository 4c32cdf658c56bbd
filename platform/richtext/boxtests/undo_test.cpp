/*
 * Checks the undo history of a rich text box in multi-level mode. Each step keeps a kind (typing,
 * delete, cut, paste, or unknown for a format change), and undo and redo hand that kind between
 * the two ends of the history. It also checks that a new step drops the redo, that a default box
 * keeps one step, when a text mode is refused, that setting the text clears the history, and how
 * cut, copy and paste use the clipboard.
 */
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>

#include "boxtest.h"

namespace ctl::test {
namespace {

class UndoTest : public BoxTest {
protected:
    void SetUp() override
    {
        BoxTest::SetUp();
        // The mode is set before any text goes in, because setTextMode is refused while the box
        // holds text.
        ASSERT_TRUE(box->setTextMode(RichTextBox::RichText | RichTextBox::MultiLevelUndo |
                                     RichTextBox::MultiCodePage));
        box->SetFocus();
    }
    void type(const QString &text) { QTest::keyClicks(box->editor(), text); }
};

TEST_F(UndoTest, EachStepKeepsItsKind)
{
    type("hello world");
    EXPECT_EQ(box->undoKind(), UndoKind::Typing);
    QTest::keyClick(box->editor(), Qt::Key_Backspace);
    EXPECT_EQ(box->undoKind(), UndoKind::Delete);
    select(0, 5);
    box->cut();
    EXPECT_EQ(box->undoKind(), UndoKind::Cut);
    box->setSelStart(box->textLength());
    box->paste();
    // Traced: "hello world" loses its last "d" to Backspace, the cut takes "hello" and leaves "
    // worl", and pasting at the end appends "hello".
    EXPECT_EQ(box->Text(), " worlhello");
    EXPECT_EQ(box->undoKind(), UndoKind::Paste);
    select(0, 1);
    box->clear();
    EXPECT_EQ(box->undoKind(), UndoKind::Delete);
    select(0, 2);
    box->setSelBold(true); // a format change: no kind of its own
    EXPECT_EQ(box->undoKind(), UndoKind::Unknown);

    // Undoing the bold step exposes the clear beneath it, and the redo side reports the format
    // change as Unknown.
    box->undo();
    EXPECT_EQ(box->undoKind(), UndoKind::Delete);
    EXPECT_EQ(box->redoKind(), UndoKind::Unknown);
    box->undo();
    EXPECT_EQ(box->redoKind(), UndoKind::Delete);
    EXPECT_EQ(box->undoKind(), UndoKind::Paste);
    // With the clear and the paste undone, only the cut remains to undo.
    box->undo();
    EXPECT_EQ(box->Text(), " worl");
    EXPECT_EQ(box->redoKind(), UndoKind::Paste);
    EXPECT_EQ(box->undoKind(), UndoKind::Cut);
    box->redo();
    EXPECT_EQ(box->Text(), " worlhello");
    EXPECT_TRUE(box->canRedo());
    type("!"); // a new step drops what could be redone
    EXPECT_FALSE(box->canRedo());
    EXPECT_EQ(box->undoKind(), UndoKind::Typing);
    EXPECT_EQ(box->redoKind(), UndoKind::Unknown);
}

TEST_F(UndoTest, KeyboardCutAndPasteAreNamedToo)
{
    type("abc");
    QTest::keyClick(box->editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keySequence(box->editor(), QKeySequence::Cut);
    EXPECT_EQ(box->Text(), "");
    EXPECT_EQ(box->undoKind(), UndoKind::Cut);
    QTest::keySequence(box->editor(), QKeySequence::Paste);
    EXPECT_EQ(box->Text(), "abc");
    EXPECT_EQ(box->undoKind(), UndoKind::Paste);
}

TEST_F(UndoTest, SingleLevelUndoReversesOnlyTheLastStep)
{
    // This box skips the fixture's setTextMode, so it keeps its default mode, which includes
    // SingleLevelUndo.
    RichTextBox single;
    single.show();
    EXPECT_TRUE(single.textMode() & RichTextBox::SingleLevelUndo);
    single.SetFocus();
    QTest::keyClicks(single.editor(), "ab");
    QTest::keyClick(single.editor(), Qt::Key_Backspace);
    EXPECT_TRUE(single.canUndo());
    // "ab" became "a" through Backspace, and undo restores "ab". With one level, nothing further
    // is left to undo.
    single.undo();
    EXPECT_EQ(single.Text(), "ab");
    EXPECT_FALSE(single.canUndo());
    // A second undo changes nothing. Redo then reapplies the Backspace, which makes that step
    // undoable again.
    single.undo();
    EXPECT_EQ(single.Text(), "ab");
    EXPECT_TRUE(single.canRedo());
    single.redo();
    EXPECT_EQ(single.Text(), "a");
    EXPECT_TRUE(single.canUndo());
}

TEST_F(UndoTest, TextModeIsRefusedWhileTheBoxHoldsText)
{
    box->setText("x");
    EXPECT_FALSE(box->setTextMode(RichTextBox::RichText | RichTextBox::SingleLevelUndo));
    box->setText("");
    // The box is empty here, so this refusal comes from asking for both undo levels at once.
    EXPECT_FALSE(box->setTextMode(RichTextBox::SingleLevelUndo | RichTextBox::MultiLevelUndo));
    EXPECT_TRUE(box->setTextMode(RichTextBox::RichText | RichTextBox::SingleLevelUndo));
}

TEST_F(UndoTest, SettingTheTextStartsANewHistory)
{
    type("abc");
    box->setText("new");
    EXPECT_FALSE(box->canUndo());
    EXPECT_EQ(box->undoKind(), UndoKind::Unknown);
}

TEST_F(UndoTest, ClipboardCarriesRtfAndPlainText)
{
    box->setText("red and plain");
    select(0, 3);
    // Colours are 0x00BBGGRR, so 0x0000FF makes the word "red" red.
    box->setSelColor(0x0000FF);
    box->copy();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), "red");
    EXPECT_TRUE(data->data("text/rtf").startsWith("{\\rtf"));
    EXPECT_TRUE(box->canPaste());
    box->setSelStart(box->textLength());
    box->paste();
    EXPECT_EQ(box->Text(), "red and plainred");
    // "red and plain" is 13 characters long, so (13, 3) selects the pasted copy and shows it kept
    // its colour.
    select(13, 3);
    EXPECT_EQ(box->SelColor().toInt(), 0x0000FF);

    QGuiApplication::clipboard()->clear();
    // canPaste follows the clipboard's contents: false when it is empty, true again when it holds
    // plain text alone.
    EXPECT_FALSE(box->canPaste());
    QGuiApplication::clipboard()->setText("text only");
    EXPECT_TRUE(box->canPaste());
    box->setLocked(true);
    box->paste(); // a locked box takes no paste
    box->cut();
    EXPECT_EQ(box->Text(), "red and plainred");
}

} // namespace
} // namespace ctl::test

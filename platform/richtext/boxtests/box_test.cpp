/*
 * Checks RichTextBox members on the fixture's box. The handle is stable and finds its box, a font
 * object is shared by reference, and Locked is independent of ReadOnly. Container geometry is in
 * twips, and a few box properties map onto the editor.
 */
#include <QTextEdit>

#include "boxtest.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "richtext/fontobject.h"

namespace ctl::test {
namespace {

using BoxMembersTest = BoxTest;

TEST_F(BoxMembersTest, HandleIsStableAndFindsTheBox)
{
    // The handle must not change when text is set or the zoom restages the editor.
    const int handle = box->hWnd();
    EXPECT_NE(handle, 0);
    box->setText("x");
    box->setZoom(2, 1);
    EXPECT_EQ(box->hWnd(), handle);
    EXPECT_EQ(RichTextBox::fromHandle(handle), box.get());
    RichTextBox other;
    EXPECT_NE(other.hWnd(), handle);
    // Once the box is destroyed, its handle no longer finds it.
    box.reset();
    EXPECT_EQ(RichTextBox::fromHandle(handle), nullptr);
}

TEST_F(BoxMembersTest, FontObjectIsSharedByReference)
{
    RichTextBox mirror;
    // Both boxes now hold the same font object, so changes made through one box reach the other
    // box's document.
    mirror.setFont(box->Font());
    box->Font()->setName("DejaVu Serif");
    box->Font()->setSize(17);
    EXPECT_EQ(mirror.Font(), box->Font());
    EXPECT_EQ(mirror.document()->defaultFont().family(), "DejaVu Serif");
    EXPECT_EQ(box->SelFontSize().toDouble(), 17.0);
    EXPECT_EQ(mirror.SelFontName(), QVariant("DejaVu Serif"));
    {
        // This font object lives only for this block, while the box still refers to it.
        FontObject shared(QFont("DejaVu Sans Mono", 9));
        box->setFont(&shared);
        EXPECT_EQ(box->SelFontName(), QVariant("DejaVu Sans Mono"));
    }
    // The shared object is gone; the box keeps its look.
    ASSERT_TRUE(box->Font());
    EXPECT_EQ(box->Font()->Name(), "DejaVu Sans Mono");
}

TEST_F(BoxMembersTest, LockedAndReadOnlyAreIndependent)
{
    // Locked makes the editor read-only without changing the box's own isReadOnly(). setReadOnly()
    // likewise leaves Locked unset.
    box->setLocked(true);
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_TRUE(static_cast<QTextEdit *>(box->editor())->isReadOnly());
    box->setLocked(false);
    box->setReadOnly(true);
    EXPECT_FALSE(box->Locked());
    EXPECT_TRUE(static_cast<QTextEdit *>(box->editor())->isReadOnly());
    box->setText("programs still write"); // only the user is held back
    EXPECT_EQ(box->Text(), "programs still write");
    box->setReadOnly(false);
    EXPECT_FALSE(static_cast<QTextEdit *>(box->editor())->isReadOnly());
}

TEST_F(BoxMembersTest, ContainerMembersInTwips)
{
    QWidget parent;
    box->setParent(&parent);
    // Move() takes twips, and the widget's geometry holds the pixels converted from them.
    box->Move(150, 300, 3000, 1500);
    EXPECT_EQ(box->Left(), 150);
    EXPECT_EQ(box->Top(), 300);
    EXPECT_EQ(box->Width(), 3000);
    EXPECT_EQ(box->Height(), 1500);
    EXPECT_EQ(box->geometry(), QRect(pixelsFromTwipsX(150), pixelsFromTwipsY(300),
                                     pixelsFromTwipsX(3000), pixelsFromTwipsY(1500)));
    // With a single argument, Move() changes only Left and keeps the size.
    box->Move(600);
    EXPECT_EQ(box->Left(), 600);
    EXPECT_EQ(box->Width(), 3000);
    box->setParent(nullptr);
}

TEST_F(BoxMembersTest, BoxProperties)
{
    box->setBackColor(0x00FF00);
    EXPECT_EQ(box->BackColor(), 0x00FF00u);
    EXPECT_EQ(static_cast<QTextEdit *>(box->editor())->palette().color(QPalette::Base),
              QColor(0, 255, 0));
    EXPECT_EQ(box->BorderStyle(), 1);
    box->setBorderStyle(0);
    EXPECT_EQ(box->frameShape(), QFrame::NoFrame);
    // Border styles 0 and 1 are accepted; 2 throws.
    EXPECT_THROW(box->setBorderStyle(2), AutomationError);
    box->setRightMargin(100.5f);
    EXPECT_EQ(box->RightMargin(), 100.5f);
    // A nonzero right margin wraps at that width, and 0 wraps at the window.
    EXPECT_EQ(box->wrap(), RichTextBox::Wrap::AtWidth);
    box->setRightMargin(0);
    EXPECT_EQ(box->wrap(), RichTextBox::Wrap::AtWindow);
    box->setAutoVerbMenu(true);
    EXPECT_EQ(box->editor()->contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_TRUE(box->setTypographyOptions(1, 1));
}

} // namespace
} // namespace ctl::test

/*
 * Checks the selection's format properties: character formats, font, size and colour, and
 * paragraph indents, spacing, tabs, alignment, bullets and numbering, in twips where they are
 * lengths. Each is set through a Sel property or through a CharFormat or ParaFormat record whose
 * mask names the fields it carries, then read back the same way. A selection over parts that
 * differ reads as a null value, and values out of range throw AutomationError. Formats also
 * survive a round trip through the box's RTF.
 */
#include <QTextBlock>
#include <QTextDocument>

#include "boxtest.h"
#include "core/automationerror.h"

namespace ctl::test {
namespace {

using SelectionTest = BoxTest;

// The Boolean character formats: set on part of the text, read back; a selection that covers
// formatted and plain text reads Null.
TEST_F(SelectionTest, BooleanCharacterFormatsReadBackAndMixedIsNull)
{
    // Pairs each property's getter and setter as member pointers, so one loop tests all four the
    // same way.
    struct Member {
        const char *name;
        QVariant (RichTextBox::*get)() const;
        void (RichTextBox::*set)(const QVariant &);
    } members[] = {
        {"SelBold", &RichTextBox::SelBold, &RichTextBox::setSelBold},
        {"SelItalic", &RichTextBox::SelItalic, &RichTextBox::setSelItalic},
        {"SelStrikeThru", &RichTextBox::SelStrikeThru, &RichTextBox::setSelStrikeThru},
        {"SelUnderline", &RichTextBox::SelUnderline, &RichTextBox::setSelUnderline},
    };
    for (const Member &m : members) {
        box->setText("plain formatted");
        // Formats only "formatted"; then "plain" reads false, and "in for", which spans both
        // words, reads null.
        select(6, 9);
        ((*box).*m.set)(true);
        EXPECT_EQ(((*box).*m.get)(), QVariant(true)) << m.name;
        select(0, 5);
        EXPECT_EQ(((*box).*m.get)(), QVariant(false)) << m.name;
        select(3, 6);
        EXPECT_TRUE(isNullValue(((*box).*m.get)())) << m.name;
        select(8, 0); // the caret inside the formatted word
        EXPECT_EQ(((*box).*m.get)(), QVariant(true)) << m.name;
    }
}

TEST_F(SelectionTest, FontColourAndSizeReadBackAndMixedIsNull)
{
    box->setText("abc def");
    select(0, 3);
    box->setSelFontName("DejaVu Serif");
    box->setSelFontSize(13.5);
    box->setSelColor(0x0000FF);
    EXPECT_EQ(box->SelFontName(), QVariant("DejaVu Serif"));
    EXPECT_EQ(box->SelFontSize().toDouble(), 13.5);
    EXPECT_EQ(box->SelColor().toInt(), 0x0000FF);
    select(4, 3);
    EXPECT_EQ(box->SelColor().toInt(), 0); // the window's text colour
    // "bc d" spans formatted and plain text, so all three properties read null.
    select(1, 4);
    EXPECT_TRUE(isNullValue(box->SelFontName()));
    EXPECT_TRUE(isNullValue(box->SelFontSize()));
    EXPECT_TRUE(isNullValue(box->SelColor()));
    box->setSelFontSize("11"); // given as text, as the note editor's styles give it
    EXPECT_EQ(box->SelFontSize().toDouble(), 11.0);
    // A size of zero is refused with an AutomationError.
    EXPECT_THROW(box->setSelFontSize(0), AutomationError);
}

TEST_F(SelectionTest, IndentsSpacingAndTabStopsSetInTwipsReadBackUnchanged)
{
    box->setText("first\r\nsecond");
    select(0, 0);
    // Each value, odd ones and negatives included, must read back exactly, so any rounding in
    // storing it fails the test.
    const int values[] = {0, 1, 7, 150, 1441, -135, 5000};
    for (int v : values) {
        box->setSelIndent(v);
        box->setSelHangingIndent(-v);
        box->setSelRightIndent(v * 2);
        EXPECT_EQ(box->SelIndent(), QVariant(v));
        EXPECT_EQ(box->SelHangingIndent(), QVariant(-v));
        EXPECT_EQ(box->SelRightIndent(), QVariant(v * 2));
    }
    ParaFormat p;
    // The mask names which fields of the record setParaFormat applies.
    p.mask = ParaFormat::SpaceBefore | ParaFormat::SpaceAfter | ParaFormat::LineSpacing;
    p.spaceBefore = 61;
    p.spaceAfter = 7;
    p.lineSpacingRule = ParaFormat::Exactly;
    p.lineSpacing = 287;
    ASSERT_TRUE(box->setParaFormat(p));
    const ParaFormat read = box->paraFormat();
    EXPECT_EQ(read.spaceBefore, 61);
    EXPECT_EQ(read.spaceAfter, 7);
    EXPECT_EQ(read.lineSpacingRule, ParaFormat::Exactly);
    EXPECT_EQ(read.lineSpacing, 287);

    // The count is set before the stops; reading index 3, one past the count of 3, throws.
    box->setSelTabCount(3);
    box->let_SelTabs(0, 1000);
    box->let_SelTabs(1, 333);
    box->let_SelTabs(2, 2881);
    EXPECT_EQ(box->SelTabCount(), QVariant(short(3)));
    EXPECT_EQ(box->SelTabs(0), QVariant(1000));
    EXPECT_EQ(box->SelTabs(1), QVariant(333)); // kept in the order written
    EXPECT_EQ(box->SelTabs(2), QVariant(2881));
    EXPECT_THROW(box->SelTabs(3), AutomationError);
}

TEST_F(SelectionTest, IndentsSurviveTheRtfOfTheDocument)
{
    box->setText("one\r\ntwo");
    select(0, 0);
    box->setSelIndent(1441);
    box->setSelHangingIndent(-277);
    box->setSelRightIndent(33);
    box->setSelTabCount(2);
    box->let_SelTabs(0, 725);
    box->let_SelTabs(1, 3001);
    const QString rtf = box->TextRTF();
    // A separate box reads the RTF, so only what the RTF carries can come back.
    RichTextBox other;
    other.setTextRTF(rtf);
    EXPECT_EQ(other.Text(), "one\r\ntwo");
    EXPECT_EQ(other.SelIndent(), QVariant(1441));
    EXPECT_EQ(other.SelHangingIndent(), QVariant(-277));
    EXPECT_EQ(other.SelRightIndent(), QVariant(33));
    EXPECT_EQ(other.SelTabs(1), QVariant(3001));
}

TEST_F(SelectionTest, ParagraphFormatsOfSeveralParagraphsMixToNull)
{
    box->setText("a\r\nb\r\nc");
    select(0, 0);
    // Only the first paragraph, "a", gets these formats.
    box->setSelAlignment(2);
    box->setSelIndent(300);
    box->setSelTabCount(1);
    select(0, 4); // "a", the break, "b"
    EXPECT_TRUE(isNullValue(box->SelAlignment()));
    EXPECT_TRUE(isNullValue(box->SelIndent()));
    EXPECT_TRUE(isNullValue(box->SelTabCount()));
    // Both paragraphs share a right indent of 0, so that property reads as a value, not null.
    EXPECT_EQ(box->SelRightIndent(), QVariant(0));
    select(0, 3); // "a" and its break only: one paragraph
    EXPECT_EQ(box->SelAlignment(), QVariant(short(2)));
    // Alignment 3 reads back in the record as AlignJustify; 4 is out of range and throws.
    box->setSelAlignment(3);
    EXPECT_EQ(box->paraFormat().alignment, ParaFormat::AlignJustify);
    EXPECT_THROW(box->setSelAlignment(4), AutomationError);
}

TEST_F(SelectionTest, BulletsAndNumbering)
{
    box->setText("a\r\nb\r\nc");
    // Set before the bullets, the bullet indent of 360 is what the bulleted paragraphs then read
    // as their hanging indent.
    box->setBulletIndent(360);
    select(0, 4);
    box->setSelBullet(true);
    EXPECT_EQ(box->SelBullet(), QVariant(true));
    EXPECT_EQ(box->SelHangingIndent(), QVariant(360));
    // Covers all three paragraphs; "c" has no bullet, so the result is null.
    select(0, 7);
    EXPECT_TRUE(isNullValue(box->SelBullet()));
    ParaFormat p;
    p.mask = ParaFormat::Numbering;
    p.numbering = ParaFormat::UpperCaseRoman;
    // Numbering replaces the bullets on all three paragraphs, and a numbered paragraph reads
    // SelBullet as false.
    ASSERT_TRUE(box->setParaFormat(p));
    EXPECT_EQ(box->paraFormat().numbering, ParaFormat::UpperCaseRoman);
    EXPECT_EQ(box->SelBullet(), QVariant(false));
    // 9 is refused: setParaFormat returns false rather than throwing.
    p.numbering = 9;
    EXPECT_FALSE(box->setParaFormat(p));
    // Clearing bullets also clears numbering, and adds or removes no characters of the text.
    box->setSelBullet(false);
    EXPECT_EQ(box->paraFormat().numbering, ParaFormat::NoNumbering);
    EXPECT_EQ(box->Text(), "a\r\nb\r\nc");
}

TEST_F(SelectionTest, LineSpacingRulesReadBackAsSet)
{
    box->setText("x");
    struct Case {
        std::uint8_t rule;
        int spacing, readRule, readSpacing;
    } cases[] = {
        {ParaFormat::Single, 0, ParaFormat::Single, 0},
        {ParaFormat::OneAndHalf, 0, ParaFormat::OneAndHalf, 0},
        {ParaFormat::Double, 0, ParaFormat::Double, 0},
        {ParaFormat::AtLeast, 301, ParaFormat::AtLeast, 301},
        {ParaFormat::Exactly, 101, ParaFormat::Exactly, 101},
        {ParaFormat::Twentieths, 25, ParaFormat::Twentieths, 25},
        {ParaFormat::Twentieths, 100, ParaFormat::Twentieths, 100},
        {ParaFormat::Twentieths, 30, ParaFormat::OneAndHalf, 0}, // the same spacing
    };
    // In the last case, 30 twentieths of a line is one and a half lines, so it reads back as
    // OneAndHalf with a spacing of 0.
    for (const Case &c : cases) {
        ParaFormat p;
        p.mask = ParaFormat::LineSpacing;
        p.lineSpacingRule = c.rule;
        p.lineSpacing = c.spacing;
        ASSERT_TRUE(box->setParaFormat(p));
        const ParaFormat r = box->paraFormat();
        EXPECT_EQ(r.lineSpacingRule, c.readRule) << int(c.rule) << " " << c.spacing;
        EXPECT_EQ(r.lineSpacing, c.readSpacing) << int(c.rule) << " " << c.spacing;
    }
}

TEST_F(SelectionTest, StartIndentCanBeGivenRelative)
{
    box->setText("x");
    box->setSelIndent(400);
    ParaFormat p;
    // OffsetIndent makes startIndent a change to the current indent: 400 - 150 reads back as 250.
    p.mask = ParaFormat::StartIndent | ParaFormat::OffsetIndent;
    p.startIndent = -150;
    ASSERT_TRUE(box->setParaFormat(p));
    EXPECT_EQ(box->SelIndent(), QVariant(250));
}

TEST_F(SelectionTest, CharacterFormatRecordMasksAndScripts)
{
    box->setText("H2O x2");
    // Selects the "2" of "H2O".
    select(1, 1);
    CharFormat sub;
    sub.mask = CharFormat::Subscript | CharFormat::Superscript;
    sub.effects = CharFormat::SubscriptEffect;
    ASSERT_TRUE(box->setCharFormat(sub));
    EXPECT_TRUE(box->charFormat().effects & CharFormat::SubscriptEffect);
    // Both bits in the mask: clearing subscript leaves plain text; superscript replaces it.
    CharFormat super = sub;
    super.effects = CharFormat::SuperscriptEffect;
    box->setCharFormat(super);
    EXPECT_EQ(box->charFormat().effects &
                  (CharFormat::SubscriptEffect | CharFormat::SuperscriptEffect),
              CharFormat::SuperscriptEffect);
    sub.effects = 0;
    box->setCharFormat(sub);
    EXPECT_EQ(box->charFormat().effects &
                  (CharFormat::SubscriptEffect | CharFormat::SuperscriptEffect),
              0u);

    CharFormat offset;
    offset.mask = CharFormat::Offset;
    offset.offset = 55;
    select(5, 1);
    box->setCharFormat(offset);
    EXPECT_EQ(box->charFormat().offset, 55);
    // In "x2", only the "2" has the offset, so the record read back leaves Offset out of its mask,
    // while Bold, the same on both characters, stays in it.
    select(4, 2);
    EXPECT_FALSE(box->charFormat().mask & CharFormat::Offset);
    EXPECT_TRUE(box->charFormat().mask & CharFormat::Bold);

    CharFormat back;
    back.mask = CharFormat::BackColor;
    back.backColor = 0x00FFFF;
    // Applies to "x2", which is still selected.
    box->setCharFormat(back);
    EXPECT_EQ(box->charFormat().backColor, 0x00FFFFu);
    back.effects = CharFormat::AutoBackColor;
    box->setCharFormat(back);
    EXPECT_TRUE(box->charFormat().effects & CharFormat::AutoBackColor);
}

TEST_F(SelectionTest, SelRtfCopiesFormattedText)
{
    box->setText("bold plain");
    select(0, 4);
    box->setSelBold(true);
    // Copies "bold" as RTF, with its bold format.
    const QString rtf = box->SelRTF();
    EXPECT_TRUE(rtf.startsWith("{\\rtf"));
    select(10, 0);
    box->setSelRTF(rtf);
    EXPECT_EQ(box->Text(), "bold plainbold");
    // Selects the inserted "bold", which kept its bold format.
    select(10, 4);
    EXPECT_EQ(box->SelBold(), QVariant(true));
    box->setSelRTF("not rtf"); // taken as plain text
    // setSelRTF replaces the selection: the inserted "bold", selected just before, gives way to
    // "not rtf".
    EXPECT_EQ(box->Text(), "bold plainnot rtf");
}

} // namespace
} // namespace ctl::test

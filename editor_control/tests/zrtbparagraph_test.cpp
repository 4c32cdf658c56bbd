// Paragraph commands: on a bare caret, on one paragraph, and on a selection whose paragraphs
// differ, which is changed run by run and given back without SelChange.
#include <gtest/gtest.h>

#include "automation/dispatch.h"
#include "core/variants.h"
#include "richtext/box/richtextbox.h"
#include "richtext/paraformat.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

struct Editor {
    zRTB control;
    // Rtb is read from the control's state once, when the Editor is built, so the tests check the
    // same document box the control's commands change.
    ctl::RichTextBox *box = control.state().Rtb;
    // Counts SelChange raised by the control; a test resets it just before the step it measures.
    int selChanges = 0;

    Editor()
    {
        // Connected in the constructor, so SelChange raised by any later call on this Editor is
        // counted.
        QObject::connect(&control, &zRTB::SelChange, [this] { ++selChanges; });
    }
    // Three paragraphs with left indents 600, 1200 and 1800.
    void threeParagraphs()
    {
        control.setTextRTF(QStringLiteral("{\\rtf1\\pard\\li600 un\\par\\pard\\li1200 deux\\par"
                                          "\\pard\\li1800 trois\\par}"));
    }
    // Reads the format of the paragraph holding position by moving a bare caret there, so it
    // leaves the selection at position with length zero; a test that runs a command afterwards
    // sets the selection again first.
    ctl::ParaFormat paragraph(int position)
    {
        box->setSelStart(position);
        box->setSelLength(0);
        return box->paraFormat();
    }
};

} // namespace

TEST(zRTBParagraph, ACommandOnABareCaretSelectsItsParagraph)
{
    Editor e;
    e.threeParagraphs();
    // A bare caret inside the second paragraph, whose "deux" spans positions 4 to 7; the command
    // widens the selection to that paragraph, as the SelText check shows.
    e.box->setSelStart(6);
    e.control.SetSpaceBefore(2);
    EXPECT_EQ(e.box->SelText(), "deux");
    // 2 becomes 120 twips, 60 per unit, and GetSpaceBefore converts it back to 2.
    EXPECT_EQ(e.paragraph(6).spaceBefore, 120);
    EXPECT_EQ(e.paragraph(0).spaceBefore, 0);
    e.box->setSelStart(6);
    EXPECT_EQ(e.control.GetSpaceBefore(), 2);

    // Each row starts from what the previous row left: absolute -3 clamps to 0, absolute 2 gives
    // 120, relative 1 adds 60 to reach 180, and relative -5 would take 180 to -120, so it clamps
    // to 0.
    const struct {
        float mm;
        bool relative;
        std::int32_t twips;
    } spaces[] = {{-3, false, 0}, {2, false, 120}, {1, true, 180}, {-5, true, 0}};
    for (const auto &c : spaces) {
        e.box->setSelStart(6);
        e.control.SetSpaceAfter(c.mm, c.relative);
        EXPECT_EQ(e.paragraph(6).spaceAfter, c.twips) << c.mm;
    }
}

TEST(zRTBParagraph, AlignmentAndLineSpacingOfOneParagraph)
{
    Editor e;
    e.threeParagraphs();
    e.box->setSelStart(6);
    e.control.SetAlignment(zRTB::AJustify);
    // GetAlignment answers 4 for AJustify, while the first paragraph keeps its left alignment.
    EXPECT_EQ(e.control.GetAlignment(), 4);
    EXPECT_EQ(e.paragraph(0).alignment, ctl::ParaFormat::AlignLeft);
    // Up to 100 the value counts twentieths of a line, above it exact twips.
    for (std::int32_t spacing : {20, 30, 40, 100, 101}) {
        e.box->setSelStart(6);
        // Each value must come back unchanged from GetLineSpacing, whichever side of 100 it lies
        // on.
        e.control.SetLineSpacing(spacing);
        EXPECT_EQ(e.control.GetLineSpacing(), spacing);
    }
    // 101, the last value set, is above 100 and so is held as an exact spacing.
    EXPECT_EQ(e.paragraph(6).lineSpacingRule, ctl::ParaFormat::Exactly);
}

TEST(zRTBParagraph, TheResultArgumentReceivesTheBoxAnswer)
{
    Editor e;
    e.threeParagraphs();
    e.box->setSelStart(6);
    // Only the second paragraph gets space before, space after and a line spacing; the first and
    // third keep none.
    e.control.SetSpaceBefore(2);
    e.control.SetSpaceAfter(1);
    e.control.SetLineSpacing(30);
    // One paragraph, then all three, of which only the second has spaces and a spacing.
    const int whole = int(e.box->Text().size());
    const struct {
        const char *member;
        QVariantList args; // the result argument last
        int start, length;
        int answer;
    } cases[] = {
        {"GetSpaceBefore", {QVariant()}, 6, 0, ctl::ParaFormat::SpaceBefore},
        {"GetSpaceAfter", {QVariant()}, 6, 0, ctl::ParaFormat::SpaceAfter},
        {"GetLineSpacing", {QVariant()}, 6, 0, ctl::ParaFormat::LineSpacing},
        {"GetSpaceBefore", {QVariant()}, 0, whole, 0},
        {"GetSpaceAfter", {-1}, 0, whole, 0},
        {"GetLineSpacing", {QVariant()}, 0, whole, 0},
        {"SetLineSpacing", {40, QVariant()}, 0, whole, 1},
        {"GetLineSpacing", {"ancienne valeur"}, 0, whole, ctl::ParaFormat::LineSpacing},
    };
    // Over the second paragraph alone, each getter answers the ParaFormat constant named after its
    // property; over all three, where the paragraphs differ, it answers 0. SetLineSpacing over the
    // whole text answers 1 and gives every paragraph 40, so the last getter finds them alike
    // again.
    for (const auto &c : cases) {
        e.box->setSelStart(c.start);
        e.box->setSelLength(c.length);
        QVariantList args = c.args;
        // The call goes through the dispatch layer. Whatever the last slot held before, whether
        // QVariant(), -1 or a string, must be replaced by the box's answer.
        ctl::Dispatch::call(&e.control, QString::fromLatin1(c.member), args);
        EXPECT_EQ(args.last(), QVariant(qint32(c.answer))) << c.member << " " << c.length;
    }
    // The selection is still the whole text from the last case.
    EXPECT_EQ(e.control.GetLineSpacing(), 40) << "every paragraph took the spacing";
    // Left out, the argument is not needed.
    EXPECT_EQ(ctl::Dispatch::call(&e.control, "GetLineSpacing"), QVariant(qint32(40)));
}

TEST(zRTBParagraph, IndentsOfOneParagraph)
{
    Editor e;
    e.threeParagraphs();
    e.box->setSelStart(6);
    // Absolute -2 gives -120 twips as it stands.
    e.control.SetLeftIndent(-2);
    EXPECT_EQ(e.box->SelIndent(), QVariant(-120)) << "absolute: no rounding, no clamp";
    e.control.SetLeftIndent(3);
    // The left indent 3 gives 180, then the first line moves by relative 5, which is 300.
    // SelIndent becomes 480, and the hanging indent becomes -330: it undoes the 300 and adds 30
    // more.
    e.control.SetLine1Indent(5, true);
    // The first line moves five steps right; the other lines stay, two pixels further out.
    EXPECT_EQ(e.box->SelIndent(), QVariant(180 + 300));
    EXPECT_EQ(e.box->SelHangingIndent(), QVariant(-300 - 30));
    // Unlike the left indent, the right indent clamps a negative value to 0. Then absolute 2 (120)
    // plus relative 1 (60) gives 180.
    e.control.SetRightIndent(-2);
    EXPECT_EQ(e.box->SelRightIndent(), QVariant(0));
    e.control.SetRightIndent(2);
    e.control.SetRightIndent(1, true);
    EXPECT_EQ(e.box->SelRightIndent(), QVariant(180));
    // Every command above changed only the paragraph holding the caret.
    EXPECT_EQ(e.paragraph(0).startIndent, 600) << "another paragraph changed";
}

TEST(zRTBParagraph, AMixedSelectionIsChangedRunByRunAndGivenBack)
{
    Editor e;
    e.threeParagraphs();
    const int length = e.box->Text().size();
    const struct {
        const char *command;
        std::function<void(zRTB &)> run;
        std::array<std::int32_t, 3> first; // first-line indents after it
    } commands[] = {
        {"left", [](zRTB &c) { c.SetLeftIndent(2, true); }, {720, 1320, 1920}},
        {"first line", [](zRTB &c) { c.SetLine1Indent(1, true); }, {780, 1380, 1980}},
    };
    for (const auto &c : commands) {
        // Running from position 1 to two before the end, the selection starts inside the first
        // paragraph and ends inside the third, so it covers all three paragraphs with their
        // different indents.
        e.box->setSelStart(1);
        e.box->setSelLength(length - 2);
        e.selChanges = 0;
        // The command must change each paragraph in turn, give back the original selection, raise
        // no SelChange and leave IndentChangeBusy cleared.
        c.run(e.control);
        EXPECT_EQ(e.selChanges, 0) << c.command;
        EXPECT_EQ(e.box->SelStart(), 1) << c.command;
        EXPECT_EQ(e.box->SelLength(), length - 2) << c.command;
        EXPECT_FALSE(e.control.state().IndentChangeBusy);
        const int starts[] = {0, 4, 10};
        // Positions 0, 4 and 10 are the paragraph starts. Relative 2 adds 120 to each of 600, 1200
        // and 1800; relative 1 on the first line then adds 60 more.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(e.paragraph(starts[i]).startIndent, c.first[std::size_t(i)])
                << c.command << " " << i;
    }
    // Selection changes raise SelChange again once the command is over.
    e.selChanges = 0;
    // Shows that the suppression ended with the command: one caret move gives one SelChange.
    e.box->setSelStart(2);
    EXPECT_EQ(e.selChanges, 1);
}

TEST(zRTBParagraph, AMixedSelectionLongerThanSixteenBitCounters)
{
    Editor e;
    // 40,000 characters put the second paragraph's start past 32,767.
    const QString longText(40000, QLatin1Char('a'));
    e.control.setTextRTF(
        QStringLiteral("{\\rtf1\\pard\\li600 %1\\par\\pard\\li1200 b\\par}").arg(longText));
    e.box->setSelStart(0);
    e.box->setSelLength(e.box->Text().size());
    e.control.SetLeftIndent(1, true);
    // Relative 1 adds 60 to both 600 and 1200; position 40003 lies past the first paragraph's
    // 40,000 characters and its line break.
    EXPECT_EQ(e.paragraph(0).startIndent, 660);
    EXPECT_EQ(e.paragraph(40003).startIndent, 1260);
}

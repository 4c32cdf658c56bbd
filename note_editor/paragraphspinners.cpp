// The paragraph window's spinners. Each step spinner rests at 1 between 0 and 2: an arrow makes
// it 0 (decrease) or 2 (increase), the handler takes one step and sets it back to 1.
#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "forms/updown.h"
#include "indentsteps.h"
#include "notewindow.h"
#include "paragraphdialog.h"
#include "paragraphformat.h"
#include "paragraphspacing.h"
#include "paragraphstyle.h"
#include "richtext/box/richtextbox.h"

namespace {

// A change that finds a step spinner at Rest takes no step.
enum : int { Decrease = 0, Rest = 1, Increase = 2 };

// The first-line steps on the editor's box, whose indents come back as they were set.
class EditorIndents : public IndentBox {
public:
    explicit EditorIndents(ctl::RichTextBox *box) : m_box(box) {}
    std::int32_t indent() override { return ctl::toInt32(m_box->SelIndent()); }
    void setIndent(std::int32_t twips) override { m_box->setSelIndent(twips); }
    std::int32_t hangingIndent() override { return ctl::toInt32(m_box->SelHangingIndent()); }
    void setHangingIndent(std::int32_t twips) override { m_box->setSelHangingIndent(twips); }

private:
    ctl::RichTextBox *m_box;
};

// Runs one step and drops any AutomationError it throws, so the steps after it still run; other
// exceptions still reach the caller.
template <typename F> void passOver(F &&step)
{
    try {
        step();
    } catch (const ctl::AutomationError &) {
    }
}

} // namespace

void ParagraphDialog::connectSpinners()
{
    // Pairs each spinner driven by a change with its handler, so that one loop connects all six.
    const struct {
        ctl::UpDown *spinner;
        void (ParagraphDialog::*handler)();
    } onChange[] = {
        {m_udSpaceBefore, &ParagraphDialog::UD_SpaceBefore_Change},
        {m_udSpaceAfter, &ParagraphDialog::UD_SpaceAfter_Change},
        {m_udLeftIndent, &ParagraphDialog::UD_LeftIndent_Change},
        {m_udRightIndent, &ParagraphDialog::UD_RightIndent_Change},
        {m_udRightMargin, &ParagraphDialog::UD_RightMargin_Change},
        {m_udLineSpacing, &ParagraphDialog::UD_LineSpacing_Change},
    };
    for (const auto &c : onChange) {
        const auto handler = c.handler;
        ctl::UpDown *spinner = c.spinner;
        // The handler runs through guarded, which reports a failure; restAfterFailure then runs
        // after guarded returns, whether the step finished or not.
        connect(spinner, &ctl::UpDown::Change, this, [this, handler, spinner] {
            guarded([this, handler] { (this->*handler)(); });
            restAfterFailure(spinner);
        });
    }
    // The first line moves once per release of the button, not on every change.
    connect(m_udHangingIndent, &ctl::UpDown::MouseUp, this, [this] {
        guarded([this] { UD_HangingIndent_MouseUp(); });
        restAfterFailure(m_udHangingIndent);
    });
}

// The line-spacing spinner is skipped because its value is the line spacing itself, not a step
// direction.
void ParagraphDialog::restAfterFailure(ctl::UpDown *spinner)
{
    // A step that failed half-way still leaves its spinner ready for the next one.
    if (spinner != m_udLineSpacing && spinner->Value() != Rest)
        spinner->setValue(Rest);
}

void ParagraphDialog::spaceStep(ctl::UpDown *spinner, std::int32_t (*read)(std::int32_t &),
                                void (*write)(std::int32_t, std::int32_t &))
{
    // The direction is read first; Increase adds 15 twips and Decrease subtracts 15, so a space of
    // 120 becomes 135 or 105.
    const int value = spinner->Value();
    if (value == Rest)
        return;
    // On a read-only note nothing is written, but the spinner is still set back to Rest and the
    // space fields are refreshed.
    if (!noteReadOnly()) {
        std::int32_t lR = 0;
        // No lower bound: the box keeps a negative space as it is asked.
        write(read(lR) + (value == Increase ? 15 : -15), lR);
    }
    spinner->setValue(Rest);
    RefreshParaEspace();
}

void ParagraphDialog::UD_SpaceBefore_Change()
{
    spaceStep(m_udSpaceBefore, LireEspAvant, EcrireEspAvant);
}

void ParagraphDialog::UD_SpaceAfter_Change()
{
    spaceStep(m_udSpaceAfter, LireEspApres, EcrireEspApres);
}

void ParagraphDialog::UD_LeftIndent_Change()
{
    const int value = m_udLeftIndent->Value();
    if (value == Rest)
        return;
    // Every step runs, whatever fails before it.
    if (!noteReadOnly()) {
        // The current style's left indent is used when the box reads null or the read fails.
        std::int32_t v = StyleCourant().LeftIndent;
        passOver([&] {
            const QVariant indent = box()->SelIndent();
            if (!ctl::isNull(indent))
                v = ctl::toInt32(indent);
        });
        passOver([&] { box()->setSelIndent(leftIndentStep(v, value == Increase)); });
    }
    passOver([&] { m_udLeftIndent->setValue(Rest); });
    passOver([&] { RefreshParaIndent(); });
}

void ParagraphDialog::UD_RightIndent_Change()
{
    const int value = m_udRightIndent->Value();
    if (value == Rest)
        return;
    if (!noteReadOnly()) {
        ctl::RichTextBox *b = box();
        b->setSelRightIndent(
            rightIndentStep(ctl::toInt32(b->SelRightIndent()), value == Increase, b->Width()));
    }
    m_udRightIndent->setValue(Rest);
    RefreshParaIndent();
}

void ParagraphDialog::UD_RightMargin_Change()
{
    const int value = m_udRightMargin->Value();
    if (value == Rest)
        return;
    if (!noteReadOnly()) {
        ctl::RichTextBox *b = box();
        b->setRightMargin(rightMarginStep(b->RightMargin(), value == Increase, b->Width()));
    }
    m_udRightMargin->setValue(Rest);
    // MargeDroite is read back from the box even on a read-only note, so the shared value matches
    // the box, and AppliquerStyle later writes this value again.
    MargeDroite() = ctl::toInt32(double(box()->RightMargin()));
    RefreshParaMrgDte();
}

void ParagraphDialog::UD_HangingIndent_MouseUp()
{
    const int value = m_udHangingIndent->Value();
    if (value == Rest)
        return;
    if (!noteReadOnly()) {
        // Lets DecalLigne1Plus and DecalLigne1Moins move the first line through the box's indent
        // and hanging indent.
        EditorIndents indents(box());
        if (value == Increase)
            DecalLigne1Plus(indents);
        else
            DecalLigne1Moins(indents);
        StyleParagraphe &s = StyleCourant();
        // The record takes its indents back from the box, and a read that fails keeps the record's
        // old value. LeftFront is recomputed either way: a hanging indent of -150 with a left
        // indent of 450 gives 300.
        passOver([&] { s.HangingIndent = indents.hangingIndent(); });
        passOver([&] { s.LeftIndent = indents.indent(); });
        s.LeftFront = s.HangingIndent + s.LeftIndent;
        passOver([&] { RefreshParaIndent(); });
    }
    // Set back to Rest even on a read-only note.
    m_udHangingIndent->setValue(Rest);
}

void ParagraphDialog::UD_LineSpacing_Change()
{
    // On a read-only note the spinner's value is not copied into the current style.
    if (noteReadOnly())
        return;
    // The spinner's value is copied into the current style before SetLineSpacing runs, and the
    // line-spacing field is refreshed afterwards.
    StyleCourant().LineSpacing = m_udLineSpacing->Value();
    SetLineSpacing();
    RefreshParaInter();
}

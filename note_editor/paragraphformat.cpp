/*
 * Sets the character and paragraph formats of the editor's selection through the editor window's
 * box. Each command first asks boxToChange, which gives null on a read-only note, so every command
 * then returns without touching the box. The toggles read a state and write its opposite, and the
 * indent steps add to the current indent. AppliquerStyle writes a whole StyleParagraphe record,
 * using the spacing routines for line spacing and spaces, and fills in the record's LeftFront.
 */
#include "paragraphformat.h"

#include "core/conversions.h"
#include "core/variants.h"
#include "etatnote.h"
#include "notewindow.h"
#include "paragraphspacing.h"
#include "paragraphstyle.h"
#include "richtext/box/richtextbox.h"

namespace {

// The editor's box, or null on a note that may not be changed.
ctl::RichTextBox *boxToChange()
{
    // Checked before the editor window is asked for its box, so a read-only note yields null and
    // the caller stops there.
    if (noteReadOnly())
        return nullptr;
    return NoteWindow::instance()->box();
}

bool isOn(const QVariant &value)
{
    // A null reading counts as off, so a toggle that gets null from the box turns the property on.
    return !ctl::isNull(value) && ctl::toBool(value);
}

using Getter = QVariant (ctl::RichTextBox::*)() const;
using Setter = void (ctl::RichTextBox::*)(const QVariant &);

void toggle(Getter get, Setter set)
{
    // Writes the opposite of the reading: bold read as true gives setSelBold(false), and a null or
    // false reading gives true.
    if (ctl::RichTextBox *box = boxToChange())
        (box->*set)(!isOn((box->*get)()));
}

void align(short alignment)
{
    if (ctl::RichTextBox *box = boxToChange()) {
        box->setSelAlignment(alignment);
        box->SetFocus();
    }
}

void indentBy(std::int32_t twips)
{
    // Adds to the indent read from the selection: 300 becomes 450 with AugmenterRetrait, and 100
    // becomes -50 with DiminuerRetrait, which is written as it is.
    if (ctl::RichTextBox *box = boxToChange())
        box->setSelIndent(ctl::toInt32(box->SelIndent()) + twips);
}

} // namespace

bool noteReadOnly()
{
    // A note handed to an outside editor is read-only in its box until it comes back.
    const NoteWindow *window = NoteWindow::loaded();
    // The window may be null when the editor is not loaded; the note state alone then decides.
    return etatNote().LectureSeule || (window && window->box()->isReadOnly());
}

void BasculerGras()
{
    toggle(&ctl::RichTextBox::SelBold, &ctl::RichTextBox::setSelBold);
}

void BasculerItalique()
{
    toggle(&ctl::RichTextBox::SelItalic, &ctl::RichTextBox::setSelItalic);
}

void BasculerSouligne()
{
    toggle(&ctl::RichTextBox::SelUnderline, &ctl::RichTextBox::setSelUnderline);
}

void BasculerBarre()
{
    toggle(&ctl::RichTextBox::SelStrikeThru, &ctl::RichTextBox::setSelStrikeThru);
}

void CaracteresNormaux()
{
    if (ctl::RichTextBox *box = boxToChange()) {
        box->setSelBold(false);
        box->setSelItalic(false);
        box->setSelUnderline(false);
        box->setSelStrikeThru(false);
    }
}

void AlignerGauche()
{
    align(0);
}

void AlignerDroite()
{
    align(1);
}

void AlignerCentre()
{
    align(2);
}

void BasculerPuces()
{
    ctl::RichTextBox *box = boxToChange();
    if (!box)
        return;
    // Only turning bullets off clears the hanging indent; turning them on leaves it as it was.
    if (!isOn(box->SelBullet())) {
        box->setSelBullet(true);
        return;
    }
    box->setSelBullet(false);
    box->setSelHangingIndent(0);
}

void AugmenterRetrait()
{
    indentBy(150);
}

void DiminuerRetrait()
{
    indentBy(-150);
}

void AppliquerStyle(StyleParagraphe &style)
{
    ctl::RichTextBox *box = boxToChange();
    if (!box)
        return;
    std::int32_t lR = 0;
    // Line spacing is written through EcrireInterligne, so a record value up to 100 is taken as
    // twentieths of a line and a larger one as an exact height in twips.
    EcrireInterligne(style.LineSpacing, lR);
    box->setSelAlignment(style.Alignment);
    box->setSelIndent(style.LeftIndent);
    box->setSelRightIndent(style.RightIndent);
    box->setSelHangingIndent(style.HangingIndent);
    // LeftFront is the first line's position: a HangingIndent of -200 with a LeftIndent of 500
    // gives 300.
    style.LeftFront = style.HangingIndent + style.LeftIndent;
    EcrireEspAvant(style.SpaceBefore, lR);
    EcrireEspApres(style.SpaceAfter, lR);
    // The right margin comes from the shared MargeDroite, not from the record, and is converted to
    // the float the box takes.
    box->setRightMargin(float(MargeDroite()));
    box->setSelFontName(style.FontName);
    // A size read with a decimal comma is taken as well.
    box->setSelFontSize(style.FontSize);
}

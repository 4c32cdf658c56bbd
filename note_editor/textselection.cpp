/*
 * Word, sentence and paragraph selection spread the note window's selection over non-delimiters,
 * backward then forward, and join both ends; a line is selected from its first character and
 * length.
 */
#include "textselection.h"

#include "notewindow.h"
#include "richtext/box/richtextbox.h"

namespace {

ctl::RichTextBox *editorBox()
{
    return NoteWindow::instance()->box();
}

// Spreads the selection from the insertion point over everything that is not a delimiter:
// first backward, then forward.
void selectBetween(const QString &delimiters)
{
    ctl::RichTextBox *box = editorBox();
    box->Span(delimiters, false, true);
    // Read before the forward Span, which moves the selection away from this start.
    const int start = box->SelStart();
    box->Span(delimiters, true, true);
    const int end = box->SelStart() + box->SelLength();
    box->setSelStart(start);
    box->setSelLength(end - start);
}

} // namespace

void SelMot()
{
    selectBetween(QStringLiteral(" ,;:.?!\r\n"));
}

void SelPhrase()
{
    selectBetween(QStringLiteral(".?!"));
}

void SelParagraphe()
{
    selectBetween(QStringLiteral("\r\n"));
}

void SelLigne(bool &Err)
{
    (void)Err;
    ctl::RichTextBox *box = editorBox();
    const int position = box->SelStart();
    // The first character of the display line holding the insertion point.
    const int first = box->lineIndex(box->lineFromChar(position));
    const int length = box->lineLength(position);
    box->setSelStart(first);
    box->setSelLength(length);
}

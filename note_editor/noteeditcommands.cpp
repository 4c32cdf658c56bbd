// The editor window's edit members and the popup's edit items.
#include "etatnote.h"
#include "notewindow.h"
#include "richtext/box/richtextbox.h"
#include "undonames.h"

bool NoteWindow::noteLocked() const
{
    // A note that may not be changed changes by no command, as it changes by no key; nor does a
    // note handed to an outside editor, which comes back in its place.
    return etatNote().LectureSeule || handOffRunning();
}

std::int32_t NoteWindow::UndoType() const
{
    return std::int32_t(m_box->undoKind());
}

std::int32_t NoteWindow::RedoType() const
{
    return std::int32_t(m_box->redoKind());
}

bool NoteWindow::CanPaste() const
{
    return m_box->canPaste();
}

bool NoteWindow::CanCutCopClr() const
{
    return m_box->SelLength() > 0;
}

bool NoteWindow::CanUndo() const
{
    return m_box->canUndo();
}

bool NoteWindow::CanRedo() const
{
    return m_box->canRedo();
}

void NoteWindow::Undo()
{
    if (!noteLocked())
        m_box->undo();
}

void NoteWindow::Redo()
{
    if (!noteLocked())
        m_box->redo();
}

void NoteWindow::Cut()
{
    if (!noteLocked())
        m_box->cut();
}

void NoteWindow::Copy()
{
    m_box->copy();
}

void NoteWindow::Paste()
{
    if (!noteLocked())
        m_box->paste();
}

void NoteWindow::Clear()
{
    if (!noteLocked())
        m_box->clear();
}

void NoteWindow::UpdateItems()
{
    const bool u = CanUndo();
    const bool r = CanRedo();
    // Undo is offered only while nothing can be redone.
    const bool undoOffered = u && !r;
    m_popup.setEnabled(CommandId::Undo, undoOffered);
    m_popup.setCaption(CommandId::Undo,
                       undoOffered ? QStringLiteral("&Annuler ") + NomTypeAction(UndoType())
                                   : QStringLiteral("&Annuler"));
    m_popup.setEnabled(CommandId::Redo, r);
    m_popup.setCaption(CommandId::Redo, r ? QStringLiteral("&Rétablir ") + NomTypeAction(RedoType())
                                          : QStringLiteral("&Rétablir"));
    const bool selection = CanCutCopClr();
    m_popup.setEnabled(CommandId::Cut, selection);
    m_popup.setEnabled(CommandId::Copy, selection);
    m_popup.setEnabled(CommandId::Paste, CanPaste());
    m_popup.setEnabled(CommandId::Clear, selection);
}

void NoteWindow::selectAll()
{
    m_box->setSelStart(0);
    m_box->setSelLength(m_box->textLength());
}

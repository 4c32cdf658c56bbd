/*
 * A QTextEdit that, once given an UndoKinds, wraps each key press and drop in a Scope naming the
 * kind of edit. The undo steps the base class records during that call can then be told apart.
 * Without an UndoKinds it behaves as the plain editor.
 */
#include "richtext/boxeditor.h"

#include <QKeyEvent>

#include "richtext/undokinds.h"

namespace ctl {

namespace {

// Cut and paste are tested as shortcuts first, because they come with modifiers. Printable text
// counts as typing, and keys such as arrows are Unknown.
UndoKind kindOfKey(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cut))
        return UndoKind::Cut;
    if (event->matches(QKeySequence::Paste))
        return UndoKind::Paste;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return UndoKind::Delete;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return UndoKind::Typing;
    default:
        break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint())
        return UndoKind::Typing;
    return UndoKind::Unknown;
}

} // namespace

BoxEditor::BoxEditor(QWidget *parent) : QTextEdit(parent) {}

void BoxEditor::keyPressEvent(QKeyEvent *event)
{
    if (!m_undoKinds) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // The scope lives across the base call, so every edit made there carries this kind.
    UndoKinds::Scope scope(*m_undoKinds, kindOfKey(event));
    QTextEdit::keyPressEvent(event);
}

void BoxEditor::dropEvent(QDropEvent *event)
{
    if (!m_undoKinds) {
        QTextEdit::dropEvent(event);
        return;
    }
    UndoKinds::Scope scope(*m_undoKinds, UndoKind::DragDrop);
    QTextEdit::dropEvent(event);
}

} // namespace ctl

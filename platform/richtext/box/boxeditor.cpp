/*
 * Extends Qt's text editor so that each edit it makes is tagged with a kind, and so that RTF
 * travels through the clipboard and drag and drop. Key presses and drops open an UndoKinds scope
 * around Qt's own handling once a record has been set, and kindOfKey picks the kind from the key.
 * Painting lets Qt draw first, then rebuilds Qt's paint context to draw list markers over the
 * text. Copying adds RTF of the selection beside Qt's formats; pasting prefers RTF when the source
 * carries it and the editor is writable.
 */
#include "richtext/box/boxeditor.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>

#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include "richtext/listmarkers.h"
#include "richtext/undokinds.h"

namespace ctl {

namespace {

// Both types are written on copy. On paste, the first type present wins, text/rtf before
// application/rtf.
const QString kRtfTypes[] = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};

QByteArray rtfOf(const QMimeData *source)
{
    for (const QString &type : kRtfTypes)
        if (source->hasFormat(type))
            return source->data(type);
    return {};
}

UndoKind kindOfKey(const QKeyEvent *event)
{
    // The standard sequences come first. Where Shift+Delete is bound to Cut, it would otherwise be
    // taken as Delete.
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
    // Only a printable first character counts as typing: arrows, or Ctrl+letters carrying control
    // characters, stay Unknown.
    if (!text.isEmpty() && text.at(0).isPrint())
        return UndoKind::Typing;
    return UndoKind::Unknown;
}

} // namespace

BoxEditor::BoxEditor(QWidget *parent) : QTextEdit(parent) {}

void BoxEditor::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);

    // The paint Qt's editor makes: the document scrolled into the viewport, the selection
    // highlighted in the colours of the editor's focus.
    const QScrollBar *across = horizontalScrollBar();
    // In a right-to-left layout the horizontal bar counts from the other end: a maximum of 200 and
    // a value of 50 give an offset of 150.
    const QPoint scrolled(isRightToLeft() ? across->maximum() - across->value() : across->value(),
                          verticalScrollBar()->value());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = QRectF(event->rect().translated(scrolled));
    for (const ExtraSelection &extra : extraSelections())
        context.selections.append({extra.cursor, extra.format});
    // As in Qt's own painting, the cursor's selection comes after the extra selections, coloured
    // by whether the editor has focus.
    if (textCursor().hasSelection()) {
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = textCursor();
        selection.format.setBackground(context.palette.brush(group, QPalette::Highlight));
        selection.format.setForeground(context.palette.brush(group, QPalette::HighlightedText));
        context.selections.append(selection);
    }

    QPainter painter(viewport());
    // Translated by the scroll offset and clipped to the exposed rectangle in document
    // coordinates, so the markers line up with the text Qt drew.
    painter.translate(-scrolled);
    painter.setClipRect(context.clip, Qt::IntersectClip);
    drawListMarkers(&painter, *document(), context);
}

void BoxEditor::keyPressEvent(QKeyEvent *event)
{
    if (!m_undoKinds) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // The scope lasts until Qt's handling returns, so the undo step Qt adds for this key carries
    // the kind.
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

QMimeData *BoxEditor::createMimeDataFromSelection() const
{
    QMimeData *data = QTextEdit::createMimeDataFromSelection();
    const QTextCursor c = textCursor();
    // RTF of the selected range only, added to the same object Qt has filled with its own formats.
    const QByteArray rtf = RtfWriter::write(document(), c.selectionStart(), c.selectionEnd());
    for (const QString &type : kRtfTypes)
        data->setData(type, rtf);
    return data;
}

bool BoxEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return RtfReader::isRtf(rtfOf(source)) || QTextEdit::canInsertFromMimeData(source);
}

void BoxEditor::insertFromMimeData(const QMimeData *source)
{
    const QByteArray rtf = rtfOf(source);
    // Read-only editors and data without RTF get Qt's handling; otherwise the cursor the reader
    // moved is given back to the editor and scrolled into view.
    if (isReadOnly() || !RtfReader::isRtf(rtf)) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor c = textCursor();
    RtfReader::insert(rtf, c);
    setTextCursor(c);
    ensureCursorVisible();
}

} // namespace ctl

#include "richtext/undokinds.h"

#include <QTextDocument>

namespace ctl {

UndoKinds::UndoKinds(QTextDocument *document) : QObject(document), m_document(document)
{
    connect(document, &QTextDocument::undoCommandAdded, this, &UndoKinds::recordStep);
}

void UndoKinds::recordStep()
{
    const int steps = m_document->availableUndoSteps();
    if (steps <= 0)
        return;
    m_kinds.resize(steps);
    m_kinds[steps - 1] = m_pending;
}

void UndoKinds::separateFrom(UndoKind kind)
{
    // The document merges an edit into its last step only while it counts as modified.
    if (kind != undoKind())
        m_document->setModified(false);
}

UndoKind UndoKinds::undoKind() const
{
    const int steps = m_document->availableUndoSteps();
    return steps > 0 ? m_kinds.value(steps - 1, UndoKind::Unknown) : UndoKind::Unknown;
}

UndoKind UndoKinds::redoKind() const
{
    // availableRedoSteps() reads 0 after an undo in this Qt; the redo state is right.
    if (!m_document->isRedoAvailable())
        return UndoKind::Unknown;
    return m_kinds.value(m_document->availableUndoSteps(), UndoKind::Unknown);
}

} // namespace ctl

#pragma once

#include <QList>
#include <QObject>

class QTextDocument;

namespace ctl {

// What an undo step of the rich text box did, with the numbers the rich-edit undo names carry.
enum class UndoKind { Unknown = 0, Typing = 1, Delete = 2, DragDrop = 3, Cut = 4, Paste = 5 };

// Keeps the kind of every undo step of a document, in step with its undo stack: the box says
// which kind of edit it is about to make (`Scope`), and each step the document records meanwhile
// carries that kind.
class UndoKinds : public QObject {
    Q_OBJECT
public:
    explicit UndoKinds(QTextDocument *document);

    // While alive, the steps recorded are of `kind`; edits outside any scope are Unknown.
    class Scope {
    public:
        Scope(UndoKinds &kinds, UndoKind kind) : m_kinds(kinds), m_previous(kinds.m_pending)
        {
            kinds.m_pending = kind;
            kinds.separateFrom(kind);
        }
        ~Scope() { m_kinds.m_pending = m_previous; }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        UndoKinds &m_kinds;
        UndoKind m_previous;
    };

    // The kind of the step that undo would reverse, and of the step that redo would repeat;
    // Unknown when there is none.
    UndoKind undoKind() const;
    UndoKind redoKind() const;

private:
    void recordStep();
    // Keeps an edit of `kind` from being merged into a last step of another kind.
    void separateFrom(UndoKind kind);

    QTextDocument *m_document;
    QList<UndoKind> m_kinds; // one per step, oldest first, redo steps after the undo steps
    UndoKind m_pending = UndoKind::Unknown;
};

} // namespace ctl

#pragma once

#include <QTextEdit>

namespace ctl {

class UndoKinds;

// The editing widget inside the rich text box: Qt's text editor, telling the box's undo record
// which kind of edit each key, drop and clipboard command makes.
class BoxEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit BoxEditor(QWidget *parent = nullptr);
    void setUndoKinds(UndoKinds *undoKinds) { m_undoKinds = undoKinds; }
    // Whether the clipboard contents can be pasted.
    bool canInsert(const QMimeData *source) const { return canInsertFromMimeData(source); }

protected:
    // Qt's engine draws the text; the markers of list items, with the document's numbers, are
    // drawn over it (listmarkers.h).
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The clipboard and drag and drop carry RTF besides Qt's own formats, and RTF is what they
    // take first.
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    UndoKinds *m_undoKinds = nullptr;
};

} // namespace ctl

#pragma once

#include <QWidget>

class QGraphicsProxyWidget;
class QGraphicsView;
class QScrollBar;
class QTextEdit;

namespace ctl {

// Shows a text editor zoomed: the editor lives in a scaled graphics view, so that text,
// indents, pictures and caret are all drawn at the zoom, while the editor keeps laying out and
// scrolling in its own (unzoomed) units. The stage's scroll bars mirror the editor's.
class ZoomStage : public QWidget {
    Q_OBJECT
public:
    explicit ZoomStage(QWidget *parent = nullptr);

    // Takes the editor onto the stage at `factor`, or changes the factor.
    void stage(QTextEdit *editor, qreal factor);
    // Hands the editor back (parentless; the caller places it again).
    QTextEdit *release();
    QTextEdit *editor() const { return m_editor; }
    qreal factor() const { return m_factor; }
    // A point of the editor's viewport in the stage's coordinates.
    QPointF mapFromEditorViewport(const QPointF &point) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();
    void mirror();

    QGraphicsView *m_view;
    QScrollBar *m_vertical;
    QScrollBar *m_horizontal;
    QGraphicsProxyWidget *m_proxy = nullptr;
    QTextEdit *m_editor = nullptr;
    qreal m_factor = 1;
    bool m_mirroring = false;
};

} // namespace ctl

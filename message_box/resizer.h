#pragma once

#include <QWidget>

#include "automation/control.h"

class QLabel;

// The size grip of the size page: an outline laid over a preview with a handle that the
// designer drags; the handle's centre, in twips from the grip's top left corner, is the size
// the preview gets (`ValueWidth`, `ValueHeight`, and `SizeChange` on every drag step). The
// handle stays inside the grip and no nearer its top left corner than `minWidth` and
// `minHeight`. A right-button release on the grip's surface hides it. The grip lets clicks
// through to the preview it covers, so that clicking the preview again hides it too.
class Resizer : public QWidget, public ctl::Control {
    Q_OBJECT
    Q_PROPERTY(qint32 ValueWidth READ ValueWidth WRITE letValueWidth)
    Q_PROPERTY(qint32 ValueHeight READ ValueHeight WRITE letValueHeight)
    Q_PROPERTY(qint32 minHeight READ minHeight WRITE letMinHeight)
    Q_PROPERTY(qint32 minWidth READ minWidth WRITE letMinWidth)
public:
    explicit Resizer(QWidget *parent = nullptr);
    ~Resizer() override;

    // The handle's size in twips.
    static constexpr int kHandleWidth = 255;
    static constexpr int kHandleHeight = 240;

    qint32 ValueWidth() const;
    void letValueWidth(qint32 New_Width);
    qint32 ValueHeight() const;
    void letValueHeight(qint32 New_Height);
    qint32 minHeight() const { return m_minHeight; }
    void letMinHeight(qint32 New_minHeight);
    qint32 minWidth() const { return m_minWidth; }
    void letMinWidth(qint32 New_minWidth);

    // The drag handle, for tests and the driver.
    QWidget *handle() const;
    // The grip's inner size in twips.
    int innerWidth() const;
    int innerHeight() const;

    void InitProperties() override;
    void ReadProperties(ctl::PropertyBag &bag) override;
    void WriteProperties(ctl::PropertyBag &bag) override;

signals:
    void SizeChange(qint32 Width, qint32 Height);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeHandle();
    void handlePressed(const QPointF &at);
    void handleMoved(const QPointF &at, Qt::MouseButtons buttons);

    QWidget *m_handle;
    // The handle's left and top in twips: kept exact, the widget shows them rounded to pixels.
    int m_left = 0;
    int m_top = 0;
    int m_minHeight = 120;
    int m_minWidth = 120;
    int m_downX = 0;
    int m_downY = 0;
    // The values read from the bag, written back as read.
    int m_savedValueWidth = 0;
    int m_savedValueHeight = 0;
};

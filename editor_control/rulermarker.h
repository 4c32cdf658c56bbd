#pragma once

#include <QEvent>
#include <QStringList>
#include <QWidget>

// What the ruler's markers share: a small picture on a transparent background, a left edge
// kept in exact twips (the widget itself can only stand on whole pixels), and the mouse
// reported in twips of the marker's own coordinates.
class RulerMarker : public QWidget {
    Q_OBJECT
public:
    // `picture`: one text per pixel row; '#' outline, 'o' fill, anything else transparent.
    RulerMarker(const QStringList &picture, QWidget *parent);

    // The left edge as last set, in twips; read from the widget when something else moved it.
    double leftTwips() const;
    void setLeftTwips(double twips);

protected:
    // The marker's own mouse event of that kind; the subclasses raise what they publish.
    virtual void mouseEvent(QEvent::Type type, short &button, short &shift, float &x, float &y) = 0;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void relay(QEvent::Type type, QMouseEvent *event);

    QStringList m_picture;
    double m_left = 0;
};

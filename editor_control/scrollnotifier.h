#pragma once

#include <QObject>

class QAbstractSlider;

// Reports the scrolling that reaches a window's scroll bars from the user (arrows, page
// clicks, the dragged thumb, the wheel), each action once the window has moved to its new
// position. Scrolling that follows the caret or a program's setting of the position is not
// reported. Ending the notifier ends its reports, pending ones included.
class ScrollNotifier : public QObject {
    Q_OBJECT
public:
    ScrollNotifier(QAbstractSlider *vertical, QAbstractSlider *horizontal,
                   QObject *parent = nullptr);

signals:
    void scrolled(Qt::Orientation orientation);

private:
    void watch(QAbstractSlider *bar, Qt::Orientation orientation);
};

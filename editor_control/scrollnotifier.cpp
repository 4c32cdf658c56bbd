#include "scrollnotifier.h"

#include <QAbstractSlider>

ScrollNotifier::ScrollNotifier(QAbstractSlider *vertical, QAbstractSlider *horizontal,
                               QObject *parent)
    : QObject(parent)
{
    watch(vertical, Qt::Vertical);
    watch(horizontal, Qt::Horizontal);
}

void ScrollNotifier::watch(QAbstractSlider *bar, Qt::Orientation orientation)
{
    if (!bar)
        return;
    // A slider announces an action before it takes the new value, and the window scrolls when
    // the value changes; the report is posted so that it follows both. Posted reports go with
    // the notifier when it ends.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, orientation] {
        QMetaObject::invokeMethod(
            this, [this, orientation] { emit scrolled(orientation); }, Qt::QueuedConnection);
    });
}

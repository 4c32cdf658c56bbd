#include "windowhandles.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ctl {

namespace {

struct HandleTable {
    QHash<qint32, QPointer<QWidget>> widgets;
    QHash<const QWidget *, qint32> numbers;
    // Numbers look like the handles of a desktop window system: above 64 K, multiples of 4.
    qint32 next = 0x00010000;
};

// Kept for the whole process: a widget that outlives static destruction still finds it.
HandleTable &table()
{
    static auto *t = new HandleTable;
    return *t;
}

} // namespace

qint32 windowHandle(QWidget *widget)
{
    if (!widget)
        return 0;
    HandleTable &t = table();
    if (const auto it = t.numbers.constFind(widget); it != t.numbers.constEnd())
        return *it;
    t.next += 4;
    const qint32 handle = t.next;
    t.widgets.insert(handle, widget);
    t.numbers.insert(widget, handle);
    QObject::connect(widget, &QObject::destroyed, [handle, widget] {
        HandleTable &table = ctl::table();
        table.widgets.remove(handle);
        table.numbers.remove(widget);
    });
    return handle;
}

QWidget *widgetFromHandle(qint32 handle)
{
    if (handle == 0 || handle == -1)
        return nullptr;
    return table().widgets.value(handle).data();
}

} // namespace ctl

#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>

#include "controlrt_export.h"

namespace ctl {

// A collection object as hosts know it: items counted from 1, added at the end, removed by
// number. A control hands the object itself to its host, so both see the same items.
class CONTROLRT_EXPORT Collection : public QObject {
    Q_OBJECT
public:
    explicit Collection(QObject *parent = nullptr);

    Q_INVOKABLE qint32 Count() const;
    // The item at `index` (from 1); error 5 for a number with no item.
    Q_INVOKABLE QVariant Item(qint32 index) const;
    Q_INVOKABLE void Add(const QVariant &item);
    // Removes the item at `index` (from 1); error 5 for a number with no item.
    Q_INVOKABLE void Remove(qint32 index);

    const QVariantList &items() const { return m_items; }

private:
    qsizetype checked(qint32 index) const;

    QVariantList m_items;
};

} // namespace ctl

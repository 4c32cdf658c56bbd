#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "controlrt_export.h"

namespace ctl {

// The saved properties of one control on a form, under each property's own name.
class CONTROLRT_EXPORT PropertyBag {
public:
    // The stored value, or `defaultValue` when none is stored.
    QVariant ReadProperty(const QString &name, const QVariant &defaultValue = {}) const;
    // Stores `value`; an entry equal to `defaultValue` is not stored (and a stored one goes).
    void WriteProperty(const QString &name, const QVariant &value,
                       const QVariant &defaultValue = {});

    bool contains(const QString &name) const { return m_entries.contains(name); }
    const QVariantMap &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    // A typed JSON form, for form files: every entry keeps its variant type. Reading it back,
    // a number its declared type cannot hold (out of range, not whole for a whole type, not a
    // number) is left out, so that the entry reads as its default.
    QJsonObject toJson() const;
    static PropertyBag fromJson(const QJsonObject &json);

private:
    QVariantMap m_entries;
};

// True when two property values are the same for storing (numbers compare by value).
CONTROLRT_EXPORT bool sameValue(const QVariant &a, const QVariant &b);

} // namespace ctl

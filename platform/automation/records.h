#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include "controlrt_export.h"

// Records (user-defined types of a type library) crossing dispatch: a host passes an object with
// the record's fields and receives one back. A record type is registered once with its
// conversions; `Dispatch` turns a map into the record where a parameter has that type, and
// hosts turn a record into a map with `recordToMap`.
namespace ctl {

struct RecordType {
    // Fills a record from a map of fields (names matched without regard to case, a missing
    // field keeping its default); a field that does not convert raises its error.
    std::function<QVariant(const QVariantMap &fields)> fromMap;
    std::function<QVariantMap(const QVariant &record)> toMap;
};

CONTROLRT_EXPORT void registerRecordType(QMetaType type, RecordType conversions);
// The conversions of a registered record type, or null.
CONTROLRT_EXPORT const RecordType *recordType(QMetaType type);

// The fields of a record as a map (nested records as maps too); other values unchanged.
CONTROLRT_EXPORT QVariant recordToMap(const QVariant &value);
// The value of a field in a map, by name without regard to case; invalid when missing.
CONTROLRT_EXPORT QVariant recordField(const QVariantMap &fields, const QString &name);

} // namespace ctl

/*
 * Keeps a process-wide table from metatype id to a record type's conversions, guarded by one
 * mutex. recordToMap looks up a value's type and turns it, and recursively its nested records,
 * into maps. recordField matches names case-insensitively; when keys differ only by case, the
 * first in the map's key order wins.
 */
#include "records.h"

#include <QMutex>
#include <unordered_map>

namespace ctl {

namespace {

struct Registry {
    QMutex mutex;
    std::unordered_map<int, RecordType> types; // node-based: entries never move
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

void registerRecordType(QMetaType type, RecordType conversions)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    // Registering the same type again assigns over the existing node, so pointers handed out
    // earlier see the new conversions.
    r.types[type.id()] = std::move(conversions);
}

const RecordType *recordType(QMetaType type)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    auto it = r.types.find(type.id());
    // Entries are never removed, so the pointer stays good after the lock.
    return it == r.types.end() ? nullptr : &it->second;
}

QVariant recordToMap(const QVariant &value)
{
    const RecordType *t = recordType(value.metaType());
    if (!t)
        return value;
    // toMap runs without the lock, which recordType has already released, so a conversion may
    // itself look up record types.
    QVariantMap map = t->toMap(value);
    for (auto it = map.begin(); it != map.end(); ++it)
        *it = recordToMap(*it);
    return map;
}

QVariant recordField(const QVariantMap &fields, const QString &name)
{
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    return {};
}

} // namespace ctl

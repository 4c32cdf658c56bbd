#include "propertybag.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonValue>

#include "core/variants.h"

namespace ctl {

namespace {

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

// Booleans compare as the numbers they are in the run time (True -1, False 0).
double asNumber(const QVariant &v)
{
    return v.typeId() == QMetaType::Bool ? (v.toBool() ? -1.0 : 0.0) : v.toDouble();
}

bool isNumberOrBool(const QVariant &v) { return isNumber(v) || v.typeId() == QMetaType::Bool; }

} // namespace

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (isNumberOrBool(a) && isNumberOrBool(b))
        return asNumber(a) == asNumber(b);
    if (a.typeId() != b.typeId())
        return false;
    return a == b;
}

QVariant PropertyBag::ReadProperty(const QString &name, const QVariant &defaultValue) const
{
    auto it = m_entries.constFind(name);
    return it == m_entries.constEnd() ? defaultValue : *it;
}

void PropertyBag::WriteProperty(const QString &name, const QVariant &value,
                                const QVariant &defaultValue)
{
    if (defaultValue.isValid() && sameValue(value, defaultValue))
        m_entries.remove(name);
    else
        m_entries.insert(name, value);
}

// Each entry is stored as [type, value] so that a Short stays a Short and bytes stay bytes.
QJsonObject PropertyBag::toJson() const
{
    QJsonObject json;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        const QVariant &v = it.value();
        QJsonValue value;
        QString type = QString::fromLatin1(v.metaType().name());
        switch (v.typeId()) {
        case QMetaType::Bool:
            value = v.toBool();
            break;
        case QMetaType::QString:
            value = v.toString();
            break;
        case QMetaType::QByteArray:
            value = QString::fromLatin1(v.toByteArray().toBase64());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            value = v.toDouble();
            break;
        default:
            if (isNumber(v))
                value = double(v.toLongLong());
            else if (v.canConvert<QString>())
                value = v.toString();
            else
                continue; // nothing a form file can hold
        }
        json.insert(it.key(), QJsonArray{type, value});
    }
    return json;
}

PropertyBag PropertyBag::fromJson(const QJsonObject &json)
{
    PropertyBag bag;
    for (auto it = json.constBegin(); it != json.constEnd(); ++it) {
        const QJsonArray pair = it.value().toArray();
        if (pair.size() != 2)
            continue;
        const QByteArray typeName = pair[0].toString().toLatin1();
        const QJsonValue value = pair[1];
        const QMetaType type = QMetaType::fromName(typeName);
        QVariant v;
        if (type.id() == QMetaType::QByteArray)
            v = QByteArray::fromBase64(value.toString().toLatin1());
        else
            v = value.toVariant();
        if (type.isValid() && v.metaType() != type)
            v.convert(type);
        bag.m_entries.insert(it.key(), v);
    }
    return bag;
}

} // namespace ctl

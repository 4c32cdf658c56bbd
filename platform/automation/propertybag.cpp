#include "propertybag.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonValue>
#include <cmath>
#include <limits>
#include <optional>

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

bool isNumberOrBool(const QVariant &v)
{
    return isNumber(v) || v.typeId() == QMetaType::Bool;
}

// The whole numbers each integer type holds: from `lowest` up to, not including, `beyond`
// (powers of two, exact as doubles).
struct WholeRange {
    int typeId;
    double lowest, beyond;
};

constexpr double kTwoTo(int n)
{
    double d = 1;
    for (int i = 0; i < n; ++i)
        d *= 2;
    return d;
}

constexpr WholeRange kWholeRanges[] = {
    {QMetaType::SChar, -kTwoTo(7), kTwoTo(7)},      {QMetaType::UChar, 0, kTwoTo(8)},
    {QMetaType::Short, -kTwoTo(15), kTwoTo(15)},    {QMetaType::UShort, 0, kTwoTo(16)},
    {QMetaType::Int, -kTwoTo(31), kTwoTo(31)},      {QMetaType::UInt, 0, kTwoTo(32)},
    {QMetaType::Long, -kTwoTo(63), kTwoTo(63)},     {QMetaType::ULong, 0, kTwoTo(64)},
    {QMetaType::LongLong, -kTwoTo(63), kTwoTo(63)}, {QMetaType::ULongLong, 0, kTwoTo(64)},
};

// A stored number as its declared type, when the type can hold it: a whole number within range
// for the integer types, a finite number within range for the floating ones (not a number is
// refused like any number out of range). A text that reads as a number counts as that number.
std::optional<QVariant> numberOfType(const QJsonValue &value, QMetaType type)
{
    bool ok = value.isDouble();
    double d = value.toDouble();
    if (value.isString())
        d = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    switch (type.id()) {
    case QMetaType::Double:
        return QVariant(d);
    case QMetaType::Float:
        if (std::abs(d) > double(std::numeric_limits<float>::max()))
            return std::nullopt;
        return QVariant::fromValue(float(d));
    default:
        break;
    }
    for (const WholeRange &r : kWholeRanges) {
        if (r.typeId != type.id())
            continue;
        if (d != std::floor(d) || d < r.lowest || d >= r.beyond)
            return std::nullopt;
        QVariant v = d < 0 ? QVariant(qlonglong(d)) : QVariant(qulonglong(d));
        v.convert(type);
        return v;
    }
    return std::nullopt;
}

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
            if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong)
                value = double(v.toULongLong()); // above 2^63 a signed read would turn negative
            else if (isNumber(v))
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
        if (type.id() == QMetaType::QByteArray) {
            v = QByteArray::fromBase64(value.toString().toLatin1());
        } else if (isNumber(QVariant(type))) {
            const std::optional<QVariant> number = numberOfType(value, type);
            if (!number)
                continue; // a number its type cannot hold: the entry reads as its default
            v = *number;
        } else {
            v = value.toVariant();
        }
        if (type.isValid() && v.metaType() != type)
            v.convert(type);
        bag.m_entries.insert(it.key(), v);
    }
    return bag;
}

} // namespace ctl

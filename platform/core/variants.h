#pragma once

#include <QList>
#include <QMetaType>
#include <QVariant>

#include "controlrt_export.h"

// The run time's variant conventions on top of QVariant:
// - a missing optional argument is an invalid QVariant (QVariant());
// - Null (the "no single value" answer of a mixed selection) is a QVariant holding NullValue;
// - an array keeps the lower bounds of its dimensions (SafeArray).
namespace ctl {

struct NullValue {
    bool operator==(const NullValue &) const { return true; }
};

// True when an optional argument was not given.
inline bool isMissing(const QVariant &v)
{
    return !v.isValid();
}

// The variant Null.
CONTROLRT_EXPORT QVariant nullVariant();
CONTROLRT_EXPORT bool isNull(const QVariant &v);

struct ArrayBound {
    int lower = 0;
    int count = 0;
    int upper() const { return lower + count - 1; }
    bool operator==(const ArrayBound &) const = default;
};

// An array of variants with one to a few dimensions, each with its own lower bound. Elements
// are stored with the first dimension varying fastest.
class CONTROLRT_EXPORT SafeArray {
public:
    SafeArray() = default;
    explicit SafeArray(QList<ArrayBound> bounds);
    // A one-dimensional array from `lower` holding `values`.
    static SafeArray fromList(const QVariantList &values, int lower = 0);

    int dimensions() const { return int(m_bounds.size()); }
    const QList<ArrayBound> &bounds() const { return m_bounds; }
    int lbound(int dimension = 1) const;
    int ubound(int dimension = 1) const;
    qsizetype size() const { return m_values.size(); }

    // Element access by subscripts in the array's own bounds; error 9 when out of range.
    const QVariant &at(const QList<int> &subscripts) const;
    void set(const QList<int> &subscripts, const QVariant &value);
    const QVariantList &values() const { return m_values; }

    bool operator==(const SafeArray &) const = default;

private:
    qsizetype offset(const QList<int> &subscripts) const;
    QList<ArrayBound> m_bounds;
    QVariantList m_values;
};

} // namespace ctl

Q_DECLARE_METATYPE(ctl::NullValue)
Q_DECLARE_METATYPE(ctl::SafeArray)

/*
 * Implements the Null marker and SafeArray. Null is a QVariant holding NullValue and is recognised
 * by its metatype alone. SafeArray keeps its bounds and a flat list sized to the product of its
 * counts. at and set both go through offset, which raises error 9 on a wrong subscript count or an
 * out-of-range subscript and lays elements out with the first dimension fastest.
 */
#include "variants.h"

#include "automationerror.h"

namespace ctl {

QVariant nullVariant()
{
    return QVariant::fromValue(NullValue{});
}

bool isNull(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<NullValue>();
}

SafeArray::SafeArray(QList<ArrayBound> bounds) : m_bounds(std::move(bounds))
{
    // No dimensions means no elements, and a negative count counts as 0, which empties the whole
    // array.
    qsizetype n = m_bounds.isEmpty() ? 0 : 1;
    for (const ArrayBound &b : m_bounds)
        n *= qMax(0, b.count);
    m_values.resize(n);
}

SafeArray SafeArray::fromList(const QVariantList &values, int lower)
{
    SafeArray a({ArrayBound{lower, int(values.size())}});
    // The given list replaces the default-sized one; their sizes match because the count was taken
    // from values.
    a.m_values = values;
    return a;
}

int SafeArray::lbound(int dimension) const
{
    if (dimension < 1 || dimension > dimensions())
        raiseError(9);
    return m_bounds[dimension - 1].lower;
}

int SafeArray::ubound(int dimension) const
{
    if (dimension < 1 || dimension > dimensions())
        raiseError(9);
    return m_bounds[dimension - 1].upper();
}

qsizetype SafeArray::offset(const QList<int> &subscripts) const
{
    if (subscripts.size() != m_bounds.size())
        raiseError(9);
    qsizetype off = 0;
    qsizetype stride = 1;
    for (qsizetype d = 0; d < m_bounds.size(); ++d) {
        // With bounds {0,4},{1,3} and subscripts {3,3}: the first dimension gives offset 3 and
        // stride 4, and the second adds (3-1)*4 = 8, reaching 11, the last of 12.
        const int i = subscripts[d] - m_bounds[d].lower;
        if (i < 0 || i >= m_bounds[d].count)
            raiseError(9);
        off += i * stride;
        stride *= m_bounds[d].count;
    }
    return off;
}

const QVariant &SafeArray::at(const QList<int> &subscripts) const
{
    return m_values[offset(subscripts)];
}

void SafeArray::set(const QList<int> &subscripts, const QVariant &value)
{
    m_values[offset(subscripts)] = value;
}

} // namespace ctl

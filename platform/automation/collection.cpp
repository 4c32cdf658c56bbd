/*
 * Holds variants that hosts number from 1, appended by Add. Item and Remove go through checked,
 * which turns that number into a list position.
 */
#include "collection.h"

#include "core/automationerror.h"

namespace ctl {

Collection::Collection(QObject *parent) : QObject(parent) {}

qint32 Collection::Count() const
{
    return qint32(m_items.size());
}

qsizetype Collection::checked(qint32 index) const
{
    // Zero, negatives and Count+1 raise error 5. With three items, index 3 becomes position 2.
    if (index < 1 || index > m_items.size())
        raiseError(5, QStringLiteral("Invalid procedure call or argument"));
    return index - 1;
}

QVariant Collection::Item(qint32 index) const
{
    return m_items[checked(index)];
}

void Collection::Add(const QVariant &item)
{
    m_items.append(item);
}

void Collection::Remove(qint32 index)
{
    m_items.removeAt(checked(index));
}

} // namespace ctl

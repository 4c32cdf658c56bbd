#pragma once

#include <QHash>
#include <QLatin1StringView>
#include <QList>
#include <QString>

// The row of a member table with the given name, or null: the tables are fixed, so each keeps
// one index built on first use.
template <class Row, const QList<Row> &(*Rows)()> const Row *findRow(QLatin1StringView name)
{
    static const QHash<QString, const Row *> index = [] {
        QHash<QString, const Row *> out;
        for (const Row &r : Rows())
            out.insert(r.name, &r);
        return out;
    }();
    return index.value(name, nullptr);
}

#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QVariant>
#include <cstdint>
#include <variant>

class zRTB;
struct DialogSettings;

// The control's dialog settings (file-dialog options and the result of its own font dialog),
// one row each over the fields of `DialogSettings`: the published name, the field and the bag
// key its let reports (empty for the font results, which are not kept in the bag). One table
// drives every get and let of the family.
namespace zrtbdialogsettings {

using Field = std::variant<QString DialogSettings::*, std::int16_t DialogSettings::*,
                           std::int32_t DialogSettings::*, bool DialogSettings::*>;

struct Row {
    QLatin1StringView name;
    Field field;
    QLatin1StringView reported; // empty: the let reports nothing
    bool readOnly;
};

const QList<Row> &rows();
// The row of a published name (as written); null when there is none.
const Row *find(QLatin1StringView name);

// The get and let as the host sees them: a let converts the value to the field's type (errors
// 6 and 13), stores it, and reports the change under the row's bag key.
QVariant get(const zRTB &control, const Row &row);
void let(zRTB &control, const Row &row, const QVariant &value);

} // namespace zrtbdialogsettings

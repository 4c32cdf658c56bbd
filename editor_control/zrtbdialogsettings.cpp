/*
 * Serves the get and let of each dialog setting by looking its name up in a static table and
 * visiting the row's member pointer. Reader and Writer have one overload per field type, so
 * std::visit picks the conversion from the field's declared type alone. A let checks the read-only
 * flag, writes the field, then reports the change under the row's bag key if the row has one.
 */
#include "zrtbdialogsettings.h"

#include "core/automationerror.h"
#include "core/conversions.h"
#include "rowindex.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace zrtbdialogsettings {

namespace {

using namespace Qt::Literals::StringLiterals;
using S = DialogSettings;

// Default-constructed and so empty: rows that carry it report nothing when let.
const QLatin1StringView kNotKept;

struct Reader {
    const DialogSettings &s;
    QVariant operator()(QString S::*f) const { return s.*f; }
    // Integer fields are wrapped as short and int, so the variant carries those types.
    QVariant operator()(std::int16_t S::*f) const { return QVariant::fromValue<short>(s.*f); }
    QVariant operator()(std::int32_t S::*f) const { return QVariant::fromValue<int>(s.*f); }
    QVariant operator()(bool S::*f) const { return s.*f; }
};

struct Writer {
    DialogSettings &s;
    const QVariant &v;
    void operator()(QString S::*f) const { s.*f = ctl::toText(v); }
    void operator()(std::int16_t S::*f) const { s.*f = ctl::toInt16(v); }
    void operator()(std::int32_t S::*f) const { s.*f = ctl::toInt32(v); }
    void operator()(bool S::*f) const { s.*f = ctl::toBool(v); }
};

} // namespace

const QList<Row> &rows()
{
    // Built once on first call; each entry is the name, the field, the reported key and the
    // read-only flag.
    static const QList<Row> table = {
        {"DialogTitle"_L1, &S::DialogTitle, "DialogTitle"_L1, false},
        {"InitialDir"_L1, &S::InitialDir, "InitialDir"_L1, false},
        {"FILTER"_L1, &S::FILTER, "Filter"_L1, false},
        {"FilterIndex"_L1, &S::FilterIndex, "FilterIndex"_L1, false},
        // Nothing sets it: it always reads 0.
        {"DerFltIndex"_L1, &S::DerFltIndex, kNotKept, true},
        {"MultiSelect"_L1, &S::MultiSelect, "MultiSelect"_L1, false},
        {"DefaultFileName"_L1, &S::DefaultFileName, "DefaultFileName"_L1, false},
        {"CancelErreur"_L1, &S::CancelErreur, "CancelErreur"_L1, false},
        {"FontName"_L1, &S::FontName, kNotKept, false},
        {"FontSize"_L1, &S::FontSize, kNotKept, false},
        {"FontColor"_L1, &S::FontColor, kNotKept, false},
        {"FontBold"_L1, &S::FontBold, kNotKept, false},
        {"FontItalic"_L1, &S::FontItalic, kNotKept, false},
        {"FontUnderline"_L1, &S::FontUnderline, kNotKept, false},
        {"FontStrikeThru"_L1, &S::FontStrikeThru, kNotKept, false},
    };
    return table;
}

const Row *find(QLatin1StringView name)
{
    return findRow<Row, rows>(name);
}

QVariant get(const zRTB &control, const Row &row)
{
    return std::visit(Reader{control.state().dialog}, row.field);
}

void let(zRTB &control, const Row &row, const QVariant &value)
{
    // Checked before the write, so the one read-only row, DerFltIndex, never changes.
    if (row.readOnly)
        ctl::raiseError(383, QStringLiteral("Property is read-only"));
    std::visit(Writer{control.state().dialog, value}, row.field);
    // Font results are stored but raise no PropertyChanged.
    if (!row.reported.isEmpty())
        control.PropertyChanged(row.reported);
}

} // namespace zrtbdialogsettings

QVariant zRTB::dialogSettingGet(QLatin1StringView name) const
{
    // The name must match a row, since find's result is dereferenced without a check.
    return zrtbdialogsettings::get(*this, *zrtbdialogsettings::find(name));
}

void zRTB::dialogSettingLet(QLatin1StringView name, const QVariant &value)
{
    zrtbdialogsettings::let(*this, *zrtbdialogsettings::find(name), value);
}

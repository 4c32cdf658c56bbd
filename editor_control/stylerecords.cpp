// The style and font records cross dispatch as maps of their fields, each field converted with
// the run time's rules (error 6 or 13 for a value that does not fit).
#include <QVariantMap>
#include <functional>

#include "automation/dispatch.h"
#include "automation/records.h"
#include "tparastyle.h"

namespace {

// One record field as dispatch sees it: its key in the map, its metatype for coercion, and a
// getter and setter bound to one data member.
template <class Record> struct Field {
    const char *name;
    QMetaType type;
    std::function<QVariant(const Record &)> get;
    std::function<void(Record &, const QVariant &)> set;
};

// The metatype and both accessors follow the member's type T, so each entry in a field list needs
// only a name and a member pointer.
template <class Record, class T> Field<Record> field(const char *name, T Record::*member)
{
    return {name, QMetaType::fromType<T>(),
            [member](const Record &r) { return QVariant::fromValue(r.*member); },
            [member](Record &r, const QVariant &v) { r.*member = v.value<T>(); }};
}

const QList<Field<TFontInfo>> &fontFields()
{
    // Built on the first call and shared by every conversion after it.
    static const QList<Field<TFontInfo>> fields{
        field("Name", &TFontInfo::Name),
        field("Weight", &TFontInfo::Weight),
        field("Height", &TFontInfo::Height),
        field("Underline", &TFontInfo::Underline),
        field("Italic", &TFontInfo::Italic),
        field("Color", &TFontInfo::Color),
        field("Charset", &TFontInfo::Charset),
        field("Size", &TFontInfo::Size),
        field("Strikethru", &TFontInfo::Strikethru),
        field("Bold", &TFontInfo::Bold),
    };
    return fields;
}

const QList<Field<TParaStyle>> &styleFields()
{
    static const QList<Field<TParaStyle>> fields{
        field("LineSpacing", &TParaStyle::LineSpacing),
        field("LeftIndent", &TParaStyle::LeftIndent),
        field("Line1Indent", &TParaStyle::Line1Indent),
        field("RightIndent", &TParaStyle::RightIndent),
        field("SpaceBefore", &TParaStyle::SpaceBefore),
        field("SpaceAfter", &TParaStyle::SpaceAfter),
        field("Alignment", &TParaStyle::Alignment),
        field("font", &TParaStyle::font),
    };
    return fields;
}

template <class Record> QVariantMap toMap(const QList<Field<Record>> &fields, const Record &r)
{
    QVariantMap map;
    for (const auto &f : fields)
        map.insert(QString::fromLatin1(f.name), f.get(r));
    return map;
}

// Starts from a default-constructed Record. A field whose lookup gives an invalid variant keeps
// its default, and each present value is coerced to the field's metatype before it is set.
template <class Record> Record fromMap(const QList<Field<Record>> &fields, const QVariantMap &map)
{
    Record r;
    for (const auto &f : fields) {
        const QVariant v = ctl::recordField(map, QString::fromLatin1(f.name));
        if (v.isValid())
            f.set(r, ctl::Dispatch::coerce(v, f.type));
    }
    return r;
}

// Takes the accessor of the field list rather than the list itself, so each conversion fetches the
// static list when it runs.
template <class Record> void registerRecord(const QList<Field<Record>> &(*fields)())
{
    ctl::registerRecordType(
        QMetaType::fromType<Record>(),
        {[fields](const QVariantMap &map) { return QVariant::fromValue(fromMap(fields(), map)); },
         [fields](const QVariant &v) { return toMap(fields(), v.value<Record>()); }});
}

// Both record types are registered once, while this translation unit's statics are initialised,
// before any dispatch conversion can need them.
[[maybe_unused]] const bool registered = [] {
    registerRecord<TFontInfo>(&fontFields);
    registerRecord<TParaStyle>(&styleFields);
    return true;
}();

} // namespace

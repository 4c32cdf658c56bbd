/*
 * Reads and writes paragraph styles as INI sections named "Sty" plus the style name, one key per
 * field, in the file iniFileFor picks for such a section. A table of keys gives each field's key
 * name, its default text, its writer and its reader. read walks the table to fill a default
 * TParaStyle, and write turns every field into text and hands the whole section to the INI file in
 * one call. Numbers go through stylenumbers, so files get "." and either separator reads back. The
 * two built-in styles come from code, not from a file.
 */
#include "stylestore.h"

#include <QList>
#include <cmath>
#include <functional>
#include <limits>

#include "core/conversions.h"
#include "stylenumbers.h"
#include "stylesettings.h"
#include "system/inifile.h"

namespace stylestore {

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// A key of a style section: its default text, how the field is written and read back.
struct Key {
    const char *name;
    const char *defaultText;
    std::function<QString(const TParaStyle &)> text;
    // False when the text does not convert; the field is then left alone.
    std::function<bool(TParaStyle &, const QString &)> take;
};

// Written with up to seven significant digits. A value above the largest float in magnitude is
// refused, so the cast to float cannot overflow.
Key number(const char *name, const char *def, float TParaStyle::*field)
{
    return {name, def,
            [field](const TParaStyle &s) { return stylenumbers::fileText(double(s.*field)); },
            [field](TParaStyle &s, const QString &t) {
                const auto v = stylenumbers::read(t);
                if (!v || std::abs(*v) > 3.402823466e38)
                    return false;
                s.*field = float(*v);
                return true;
            }};
}

template <class Int> bool readWhole(const QString &t, Int &out)
{
    const auto v = stylenumbers::read(t);
    if (!v)
        return false;
    // The value is rounded with ctl::roundHalfEven and refused when the result falls outside Int's
    // range; for example, "40000" is refused for a 16-bit field.
    const double r = ctl::roundHalfEven(*v);
    if (r < double(std::numeric_limits<Int>::min()) || r > double(std::numeric_limits<Int>::max()))
        return false;
    out = Int(r);
    return true;
}

template <class Int>
Key whole(const char *name, const char *def, std::function<Int &(TParaStyle &)> at)
{
    return {name, def,
            [at](const TParaStyle &s) {
                // The accessor needs a non-const style, so the writer reads the field through a
                // copy.
                TParaStyle copy = s;
                return QString::number(at(copy));
            },
            [at](TParaStyle &s, const QString &t) { return readWhole(t, at(s)); }};
}

Key truth(const char *name, bool TFontInfo::*field)
{
    // Written as True or False. Reading takes those words in any case, or a number, where any
    // nonzero value is true: "2" gives true, "0" gives false, and "yes" is refused.
    return {name, "False", [field](const TParaStyle &s) { return s.font.*field ? kTrue : kFalse; },
            [field](TParaStyle &s, const QString &t) {
                const QString v = t.trimmed();
                if (v.compare(kTrue, Qt::CaseInsensitive) == 0)
                    s.font.*field = true;
                else if (v.compare(kFalse, Qt::CaseInsensitive) == 0)
                    s.font.*field = false;
                else if (const auto n = stylenumbers::read(v))
                    s.font.*field = *n != 0;
                else
                    return false;
                return true;
            }};
}

// In the order a new section gets them.
const QList<Key> &keys()
{
    // The defaults are text and go through the same readers as file values.
    static const QList<Key> k{
        number("LineSpacing", "20", &TParaStyle::LineSpacing),
        number("LeftIndent", "5", &TParaStyle::LeftIndent),
        number("Line1Indent", "2", &TParaStyle::Line1Indent),
        number("RightIndent", "0", &TParaStyle::RightIndent),
        number("SpaceAfter", "0", &TParaStyle::SpaceAfter),
        number("SpaceBefore", "1", &TParaStyle::SpaceBefore),
        truth("FontBold", &TFontInfo::Bold),
        truth("FontItalic", &TFontInfo::Italic),
        truth("FontUnderline", &TFontInfo::Underline),
        truth("FontStrikethru", &TFontInfo::Strikethru),
        whole<std::int32_t>("FontColor", "0",
                            [](TParaStyle &s) -> std::int32_t & { return s.font.Color; }),
        {"FontName", "Verdana", [](const TParaStyle &s) { return s.font.Name; },
         [](TParaStyle &s, const QString &t) {
             // Every text is taken as given, untrimmed, so this key never falls back to its
             // default unless the value is empty.
             s.font.Name = t;
             return true;
         }},
        whole<std::int16_t>("FontSize", "11",
                            [](TParaStyle &s) -> std::int16_t & { return s.font.Size; }),
        whole<std::int16_t>("Alignment", "1",
                            [](TParaStyle &s) -> std::int16_t & { return s.Alignment; }),
    };
    return k;
}

} // namespace

QString sectionOf(const QString &name)
{
    return QStringLiteral("Sty") + name;
}

std::optional<TParaStyle> builtIn(const QString &name)
{
    TParaStyle s;
    // Names match exactly, so "standard" gives none even though the reserved-name check ignores
    // case.
    if (name == QLatin1String("Standard")) {
        s.LineSpacing = 20;
        s.LeftIndent = 2;
        s.Line1Indent = 0;
        s.RightIndent = 2;
        s.SpaceBefore = 1;
        s.SpaceAfter = 1;
        s.font.Name = QStringLiteral("Verdana");
        s.font.Size = 10;
    } else if (name == QLatin1String("Marbrin")) {
        s.LineSpacing = 22;
        s.LeftIndent = 2;
        s.Line1Indent = 2;
        s.RightIndent = 2;
        s.SpaceBefore = 2;
        s.SpaceAfter = 0;
        s.font.Name = QStringLiteral("Times New Roman");
        s.font.Size = 11;
    } else {
        return std::nullopt;
    }
    // Both built-in styles share alignment 4; the other fields keep TParaStyle's defaults.
    s.Alignment = 4;
    return s;
}

TParaStyle read(const QString &name)
{
    const QString section = sectionOf(name);
    const ctl::IniFile file(iniFileFor(section, {}));
    TParaStyle s;
    for (const Key &k : keys()) {
        const QString def = QString::fromLatin1(k.defaultText);
        QString text = file.read(section, QString::fromLatin1(k.name), {}, 254);
        // An empty or unconvertible value falls back to the key's default text, read through the
        // same converter; for example, a FontSize of "abc" gives 11.
        if (text.isEmpty() || !k.take(s, text))
            k.take(s, def);
    }
    return s;
}

bool write(const TParaStyle &style, const QString &name, QString *error)
{
    const QString section = sectionOf(name);
    QList<ctl::IniEntry> entries;
    // Every key is written, in table order, whatever values the file held before.
    for (const Key &k : keys())
        entries.append({QString::fromLatin1(k.name), k.text(style)});
    // Returns what IniFile::write returns and passes the error pointer on to it.
    return ctl::IniFile(iniFileFor(section, {})).write(section, entries, error);
}

} // namespace stylestore

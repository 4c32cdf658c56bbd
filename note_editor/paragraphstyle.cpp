#include "paragraphstyle.h"

#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QStringList>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "system/settings.h"

namespace {

struct StyleState {
    StyleParagraphe current;
    std::int32_t margin = 0;
};

StyleState &styleState()
{
    thread_local StyleState state;
    return state;
}

// How a stored value must read for the editor's box to take it.
enum class Check {
    Number,    // a 32-bit integer
    Alignment, // a 32-bit integer the box takes as an alignment: 0 to 3
    Size,      // a number of points the box takes: above 0, below 1640
    Name,      // any text without a NUL
};

// One key of a style's section: a number field of the record, MargeDroite (neither field), or
// a text field. In the order the keys are written; LeftFront is written and never read.
struct StyleKey {
    const char *key;
    std::int32_t StyleParagraphe::*number;
    QString StyleParagraphe::*text;
    const char *defaultValue;
    bool read;
    Check check;
};

constexpr StyleKey kKeys[] = {
    {"Alignment", &StyleParagraphe::Alignment, nullptr, "0", true, Check::Alignment},
    {"HangingIndent", &StyleParagraphe::HangingIndent, nullptr, "-135", true, Check::Number},
    {"SpaceAfter", &StyleParagraphe::SpaceAfter, nullptr, "0", true, Check::Number},
    {"SpaceBefore", &StyleParagraphe::SpaceBefore, nullptr, "30", true, Check::Number},
    {"LeftFront", &StyleParagraphe::LeftFront, nullptr, "0", false, Check::Number},
    {"RightIndent", &StyleParagraphe::RightIndent, nullptr, "0", true, Check::Number},
    {"LeftIndent", &StyleParagraphe::LeftIndent, nullptr, "165", true, Check::Number},
    {"LineSpacing", &StyleParagraphe::LineSpacing, nullptr, "20", true, Check::Number},
    {"RightMargin", nullptr, nullptr, "0", true, Check::Number},
    {"FontName", nullptr, &StyleParagraphe::FontName, "MS Sans Serif", true, Check::Name},
    {"FontSize", nullptr, &StyleParagraphe::FontSize, "11", true, Check::Size},
};

// The value as a message shows it: a NUL, which no box can show, by its name.
QString shownValue(const QString &value)
{
    QString shown = value;
    shown.replace(QChar(0), QStringLiteral("<NUL>"));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// The error number for a stored value the box would not take (13 for one that does not convert,
// 380 for a number out of the box's range), 0 for one that fits; a number goes into `number`.
int valueError(Check check, const QString &value, std::int32_t *number)
{
    if (value.contains(QChar(0)))
        return 13;
    if (check == Check::Name)
        return 0;
    try {
        if (check == Check::Size) {
            const double points = ctl::toDouble(QVariant(value));
            return points > 0 && points < 1640 ? 0 : 380;
        }
        *number = ctl::toInt32(QVariant(value));
    } catch (const ctl::AutomationError &error) {
        return error.number();
    }
    return check == Check::Alignment && (*number < 0 || *number > 3) ? 380 : 0;
}

[[noreturn]] void raiseBadValue(int error, const QString &styleName, const QString &key,
                                const QString &shown)
{
    ctl::raiseError(error, QStringLiteral("Style ") + styleName +
                               QStringLiteral(" : valeur incorrecte pour ") + key +
                               QStringLiteral(" : ") + shown);
}

} // namespace

StyleParagraphe &StyleCourant()
{
    return styleState().current;
}

std::int32_t &MargeDroite()
{
    return styleState().margin;
}

bool EstNombreDecimal(const QString &text, bool admitMinus)
{
    if (text.isEmpty())
        return false;
    int commas = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char(','))
            ++commas;
        else if (!(c.isDigit() && c.unicode() < 128) && !(admitMinus && c == QLatin1Char('-')))
            return false;
    }
    return commas <= 1;
}

QString normalisedNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QString number = trimmed;
    number.replace(QLatin1Char('.'), QLatin1Char(','));
    return EstNombreDecimal(number, false) ? number : QStringLiteral("0");
}

void NormaliserNombre(QLineEdit &box)
{
    const QString text = normalisedNumber(box.text());
    if (text != box.text())
        box.setText(text);
}

QString styleApplication(const QString &pNomAppli)
{
    const bool drivePath = pNomAppli.mid(1, 2) == QLatin1String(":\\");
    if (!drivePath && !pNomAppli.startsWith(QLatin1Char('/')))
        return pNomAppli;
    QString name = pNomAppli.mid(std::max(pNomAppli.lastIndexOf(QLatin1Char('\\')),
                                          pNomAppli.lastIndexOf(QLatin1Char('/'))) +
                                 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

QString styleSection(const QString &styleName)
{
    return QStringLiteral("PenntSty") + styleName.right(1);
}

void SauverStyleReg(const QString &appName, const QString &styleName, const StyleParagraphe &style)
{
    QList<QPair<QString, QString>> values;
    for (const StyleKey &k : kKeys) {
        QString value;
        if (k.number)
            value = QString::number(style.*k.number);
        else if (k.text)
            value = style.*k.text;
        else
            value = QString::number(MargeDroite());
        values.append({QString::fromLatin1(k.key), value});
    }
    // The size is kept with a decimal point, whatever it was read with.
    values.last().second.replace(QLatin1Char(','), QLatin1Char('.'));
    ctl::Settings::SaveSettings(styleApplication(appName), styleSection(styleName), values);
}

void LireStyleReg(const QString &appName, const QString &styleName, StyleParagraphe &style)
{
    const QString application = styleApplication(appName);
    const QString section = styleSection(styleName);
    // Every value is read and converted before anything changes: a store that cannot be read, or
    // a value the box would not take, raises and leaves the record as it was, so that a style is
    // applied whole or not at all.
    // The keys come from one reading of the store, so that a store another program replaces
    // meanwhile gives a style whole, old or new.
    QStringList keys;
    for (const StyleKey &k : kKeys)
        if (k.read)
            keys.append(QString::fromLatin1(k.key));
    const QList<ctl::Settings::Stored> found =
        ctl::Settings::lookupKeys(application, section, keys);
    StyleParagraphe read = style;
    std::int32_t margin = MargeDroite();
    qsizetype index = 0;
    for (const StyleKey &k : kKeys) {
        if (!k.read)
            continue;
        const QString key = QString::fromLatin1(k.key);
        const ctl::Settings::Stored &stored = found.at(index++);
        // An entry that is not a text (a number, null, a list) was not written by a style save:
        // a bad value, named as the store holds it, not a missing one.
        if (stored.kind == ctl::Settings::Stored::Kind::Other)
            raiseBadValue(13, styleName, stored.entry, stored.text);
        const QString value = stored.kind == ctl::Settings::Stored::Kind::Text
                                  ? stored.text
                                  : QString::fromUtf8(k.defaultValue);
        std::int32_t number = 0;
        if (const int error = valueError(k.check, value, &number))
            raiseBadValue(error, styleName, key, shownValue(value));
        if (k.text)
            read.*k.text = value;
        else
            (k.number ? read.*k.number : margin) = number;
    }
    style = read;
    MargeDroite() = margin;
}

#include "paragraphstyle.h"

#include <QLineEdit>
#include <QList>
#include <QPair>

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

// One key of a style's section: a number field of the record, MargeDroite (neither field), or
// a text field. In the order the keys are written; LeftFront is written and never read.
struct StyleKey {
    const char *key;
    std::int32_t StyleParagraphe::*number;
    QString StyleParagraphe::*text;
    const char *defaultValue;
    bool read;
};

constexpr StyleKey kKeys[] = {
    {"Alignment", &StyleParagraphe::Alignment, nullptr, "0", true},
    {"HangingIndent", &StyleParagraphe::HangingIndent, nullptr, "-135", true},
    {"SpaceAfter", &StyleParagraphe::SpaceAfter, nullptr, "0", true},
    {"SpaceBefore", &StyleParagraphe::SpaceBefore, nullptr, "30", true},
    {"LeftFront", &StyleParagraphe::LeftFront, nullptr, "0", false},
    {"RightIndent", &StyleParagraphe::RightIndent, nullptr, "0", true},
    {"LeftIndent", &StyleParagraphe::LeftIndent, nullptr, "165", true},
    {"LineSpacing", &StyleParagraphe::LineSpacing, nullptr, "20", true},
    {"RightMargin", nullptr, nullptr, "0", true},
    {"FontName", nullptr, &StyleParagraphe::FontName, "MS Sans Serif", true},
    {"FontSize", nullptr, &StyleParagraphe::FontSize, "11", true},
};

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
    // Read into a copy: a store that cannot be read changes nothing.
    StyleParagraphe read = style;
    std::int32_t margin = MargeDroite();
    for (const StyleKey &k : kKeys) {
        if (!k.read)
            continue;
        const QString value = ctl::Settings::GetSetting(
            application, section, QString::fromLatin1(k.key), QString::fromUtf8(k.defaultValue));
        if (k.text) {
            read.*k.text = value;
            continue;
        }
        try {
            (k.number ? read.*k.number : margin) = ctl::toInt32(QVariant(value));
        } catch (const ctl::AutomationError &) {
            // A value that is not a number: the fields from there on keep what they held.
            break;
        }
    }
    style = read;
    MargeDroite() = margin;
}

/*
 * Formats and parses numbers with QLocale. File text uses the C locale, and the boxes use the
 * user's locale without group separators.
 */
#include "stylenumbers.h"

#include <QLocale>
#include <cmath>

namespace stylenumbers {

QString fileText(double value)
{
    return QLocale::c().toString(value, 'g', 7);
}

std::optional<double> read(const QString &text)
{
    QString t = text.trimmed();
    // More than one separator in all, as in "1,234.5", is refused rather than guessed at.
    if (t.count(QLatin1Char(',')) + t.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString localeText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 7);
}

} // namespace stylenumbers

#include "paragraphunits.h"

#include <cmath>

#include "core/conversions.h"

float CTwTosiMm2d(std::int32_t T)
{
    return float(ctl::intFloor(double(T) / 1440 * 2540) / 100);
}

QString frenchNumber(float value)
{
    // Seven significant digits, as a single-precision number is written.
    return QString::number(double(value), 'g', 7).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString TexteInterligne(std::int32_t v)
{
    return frenchNumber(float(v) / 20.0f).left(4);
}

std::optional<std::int32_t> InterligneDeTexte(const QString &text)
{
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    bool ok = false;
    const float value = number.toFloat(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double twentieths = std::floor(double(value) * 20.0);
    if (twentieths < -2147483648.0 || twentieths > 2147483647.0)
        return std::nullopt;
    return std::int32_t(twentieths);
}

QPoint dockedPosition(double left, double top, double width, double height)
{
    // Whole twips in 32 bits: an editor on a second screen, far from the origin, docks as well.
    const std::int32_t x = ctl::toInt32(left + double(ctl::intDivide(width, 3)) * 2);
    const std::int32_t y = ctl::toInt32(top + height - 600);
    return {x, y};
}

#include "conversions.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

#include "automationerror.h"
#include "variants.h"

namespace ctl {

double roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    return std::nearbyint(value); // the default rounding mode is to nearest, ties to even
}

double intFloor(double value)
{
    return std::floor(value);
}

namespace {

// NaN and infinities are refused first because comparisons with NaN are false and would slip past
// the range check below.
template <typename T> T checkedWhole(double value)
{
    if (!std::isfinite(value))
        raiseError(6);
    const double r = roundHalfEven(value);
    // The range is checked after rounding, so for 16 bits 32767.4 gives 32767, 32767.5 rounds to
    // 32768 and fails, and -32768.5 rounds to the even -32768 and passes.
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        raiseError(6);
    return T(r);
}

} // namespace

std::int32_t intDivide(double a, double b)
{
    // Both operands are widened to 64 bits so that -2147483648 / -1 = 2147483648 can be computed
    // and caught rather than overflow.
    const auto ia = std::int64_t(checkedWhole<std::int32_t>(a));
    const auto ib = std::int64_t(checkedWhole<std::int32_t>(b));
    if (ib == 0)
        raiseError(11);
    // C++ integer division truncates toward zero (-7 / 2 = -3). With 32-bit operands only a
    // positive quotient can leave the range, so one check suffices.
    const std::int64_t q = ia / ib;
    if (q > std::numeric_limits<std::int32_t>::max())
        raiseError(6);
    return std::int32_t(q);
}

double toDouble(const QVariant &value)
{
    // Null raises 94 with its own text; a missing argument raises 13 with the standard text.
    if (isMissing(value) || isNull(value))
        raiseError(isNull(value) ? 94 : 13,
                   isNull(value) ? QStringLiteral("Invalid use of Null") : QString());
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True counts as -1 and False as 0.
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::QString: {
        bool ok = false;
        QString text = value.toString().trimmed();
        double d = text.toDouble(&ok);
        if (!ok) {
            // The controls' users type decimal commas.
            text.replace(QLatin1Char(','), QLatin1Char('.'));
            d = text.toDouble(&ok);
        }
        if (!ok)
            raiseError(13);
        return d;
    }
    default:
        break;
    }
    // Other types rely on QVariant's own conversion; a type it cannot convert raises 13.
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        raiseError(13);
    return d;
}

bool toBool(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("vrai"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("faux"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return toDouble(value) != 0.0;
}

std::int16_t toInt16(double value)
{
    return checkedWhole<std::int16_t>(value);
}
std::int32_t toInt32(double value)
{
    return checkedWhole<std::int32_t>(value);
}
std::int16_t toInt16(const QVariant &value)
{
    return toInt16(toDouble(value));
}
std::int32_t toInt32(const QVariant &value)
{
    return toInt32(toDouble(value));
}

QString toText(const QVariant &value)
{
    // Missing and Null both print as empty text.
    if (isMissing(value) || isNull(value))
        return {};
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        // A float prints with 7 significant digits, so 0.1f shows as "0.1" rather than the
        // 0.100000001490116 its double value would give at 15.
        return QString::number(d, 'g', value.typeId() == QMetaType::Float ? 7 : 15);
    }
    return value.toString();
}

bool isSystemColor(std::uint32_t ole)
{
    // A high byte of exactly 0x80 marks a system colour, whose low byte is the palette index
    // switched on below.
    return (ole & 0xFF000000u) == 0x80000000u;
}

QColor colorFromOle(std::uint32_t ole)
{
    if (isSystemColor(ole)) {
        const QPalette pal = QGuiApplication::palette();
        switch (ole & 0xFF) {
        case 1:
        case 12:
            return pal.color(QPalette::Dark);
        case 2:
        case 13:
            return pal.color(QPalette::Highlight);
        case 3:
        case 17:
            return pal.color(QPalette::Disabled, QPalette::Text);
        case 5:
            return pal.color(QPalette::Base);
        case 6:
        case 21:
            return pal.color(QPalette::Shadow);
        case 7:
        case 8:
            return pal.color(QPalette::Text);
        case 9:
        case 14:
            return pal.color(QPalette::HighlightedText);
        case 16:
            return pal.color(QPalette::Mid);
        case 18:
            return pal.color(QPalette::ButtonText);
        case 19: // inactive caption text: light on the classic desktop
            return pal.color(QPalette::Midlight);
        case 20:
            return pal.color(QPalette::Light);
        case 22:
            return pal.color(QPalette::Midlight);
        case 23:
            return pal.color(QPalette::ToolTipText);
        case 24:
            return pal.color(QPalette::ToolTipBase);
        default: // 0, 4, 10, 11, 15 and the rest: the face of buttons, menus and frames
            return pal.color(QPalette::Button);
        }
    }
    // For a plain colour the high byte is ignored; 0xFF8040 gives red 0x40, green 0x80 and blue
    // 0xFF.
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

std::uint32_t oleFromColor(const QColor &color)
{
    // Alpha is dropped, and the high byte is always 0, so a converted colour never reads as a
    // system colour.
    return std::uint32_t(color.red()) | (std::uint32_t(color.green()) << 8) |
           (std::uint32_t(color.blue()) << 16);
}

namespace {

double logicalDpi(bool horizontal)
{
    // Without a primary screen, 96 DPI is assumed, which gives 15 twips per pixel.
    if (auto *screen = QGuiApplication::primaryScreen())
        return horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return 96.0;
}

} // namespace

double twipsPerPixelX()
{
    // There are 1440 twips to an inch: 15 twips per pixel at 96 DPI, 10 at 144 DPI.
    return 1440.0 / logicalDpi(true);
}
double twipsPerPixelY()
{
    return 1440.0 / logicalDpi(false);
}
namespace {

// Pixels are held to what a window can measure (Qt's largest widget size either way); a length
// that is no number is no length.
int heldPixels(double pixels)
{
    constexpr double kLargest = 16777215.0;
    // NaN goes to 0, while infinities are clamped like any other large value. Clamping before the
    // int cast keeps the cast in range.
    if (std::isnan(pixels))
        return 0;
    return int(roundHalfEven(std::clamp(pixels, -kLargest, kLargest)));
}

} // namespace

int pixelsFromTwipsX(double twips)
{
    // At 96 DPI, 1440 twips gives 96 pixels. The reverse conversions below are neither rounded nor
    // held.
    return heldPixels(twips / twipsPerPixelX());
}
int pixelsFromTwipsY(double twips)
{
    return heldPixels(twips / twipsPerPixelY());
}
double twipsFromPixelsX(double pixels)
{
    return pixels * twipsPerPixelX();
}
double twipsFromPixelsY(double pixels)
{
    return pixels * twipsPerPixelY();
}

} // namespace ctl

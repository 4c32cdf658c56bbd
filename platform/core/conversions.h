#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <cstdint>

#include "controlrt_export.h"

// Number, colour and length conventions of the run time the controls were written for.
namespace ctl {

// Rounds halves to the even neighbour (2.5 -> 2, 3.5 -> 4), as whole-number conversions do.
CONTROLRT_EXPORT double roundHalfEven(double value);

// Int(): the greatest whole number not above the value (Int(-2.5) = -3).
CONTROLRT_EXPORT double intFloor(double value);

// Whole-number division "a \ b": both operands rounded half to even, then truncated toward
// zero; error 11 on a zero divisor, error 6 when the result leaves 32 bits.
CONTROLRT_EXPORT std::int32_t intDivide(double a, double b);

// Checked conversions: rounded half to even; error 6 outside the width, error 13 when the
// value is not a number (texts are read as numbers when they are one).
CONTROLRT_EXPORT std::int16_t toInt16(const QVariant &value);
CONTROLRT_EXPORT std::int32_t toInt32(const QVariant &value);
CONTROLRT_EXPORT std::int16_t toInt16(double value);
CONTROLRT_EXPORT std::int32_t toInt32(double value);
// A number from a variant, error 13 when it is none.
CONTROLRT_EXPORT double toDouble(const QVariant &value);
// A Boolean from a variant (numbers: non-zero is True), error 13 when it is none.
CONTROLRT_EXPORT bool toBool(const QVariant &value);
// Text of a variant as the run time prints it (True/False as "Vrai"/"Faux" is not used: the
// controls exchange "True"/"False").
CONTROLRT_EXPORT QString toText(const QVariant &value);

// Colours cross interfaces as 0x00BBGGRR; 0x800000nn names a system colour.
CONTROLRT_EXPORT QColor colorFromOle(std::uint32_t ole);
CONTROLRT_EXPORT std::uint32_t oleFromColor(const QColor &color);
CONTROLRT_EXPORT bool isSystemColor(std::uint32_t ole);

// Twips per pixel from the screen's logical DPI (15 at 96 dpi). Pixels are held within Qt's
// largest widget size (16777215 either way); a length that is not a number gives 0 pixels.
CONTROLRT_EXPORT double twipsPerPixelX();
CONTROLRT_EXPORT double twipsPerPixelY();
CONTROLRT_EXPORT int pixelsFromTwipsX(double twips);
CONTROLRT_EXPORT int pixelsFromTwipsY(double twips);
CONTROLRT_EXPORT double twipsFromPixelsX(double pixels);
CONTROLRT_EXPORT double twipsFromPixelsY(double pixels);

} // namespace ctl

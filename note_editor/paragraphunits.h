#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>

// The paragraph window's numbers. It is a French window: it writes and reads a decimal comma
// whatever the system's locale.

// Twips as millimetres with two decimals, cut downwards: 165 gives 2.91, -135 gives -2.39.
float CTwTosiMm2d(std::int32_t T);
// A number as the window writes it: "2,91", "-2,39", "0".
QString frenchNumber(float value);
// Line spacing in twentieths of a line as the window shows it: v / 20, at most four
// characters (23 gives "1,15", 30 "1,5", an exact 240 twips "12").
QString TexteInterligne(std::int32_t v);
// The twentieths of a line a shown text stands for: Int of its single-precision value times 20
// ("1,15" gives 22). None when the text cannot be read as a number.
std::optional<std::int32_t> InterligneDeTexte(const QString &text);

// Where the window docks, in twips, beside an editor window at `left`, `top` of `width` by
// `height`: from two thirds of its width, 600 twips above its bottom edge.
QPoint dockedPosition(double left, double top, double width, double height);

#pragma once

#include <QVariant>
#include <cstdint>
#include <optional>

#include "printing/formatrange.h"

namespace ctl {
class Printer;
}
struct docParam;

// Where a page's body and its header and footer lines go on the current printer. Every length
// is twips; positions are from the corner of the printable area, as the printer draws.
namespace pagegeometry {

// What the page engine reads of a printer.
struct PrinterPage {
    double width = 0; // the paper
    double height = 0;
    double scaleWidth = 0; // the printable area
    double scaleHeight = 0;
    double offsetX = 0; // the unprintable left and top margins
    double offsetY = 0;
};
// Reads them from a printer, which it sets to twips.
PrinterPage printerPage(ctl::Printer &printer);

struct Margins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};
// The margins of a record as numbers: an empty margin is 0, a text is read as a number, and
// anything else fails with error 13.
Margins marginsOf(const docParam &dp);

// The page of the formatting request, with the two offsets it subtracts, each value rounded to
// a whole number (halves to even) as it is computed.
struct Frame {
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    ctl::TwipsRect region; // where the body goes
    ctl::TwipsRect page;   // the whole printable area
};
Frame frameOf(const Margins &m, const PrinterPage &p);

// The width of the body's lines; error 6 outside 32 bits.
std::int32_t usableWidth(const Margins &m, const PrinterPage &p);

// The size a header or footer line prints at: sizes below 7 print at 10.
std::int32_t printedSize(std::int32_t fontSize);

enum class Line { Header, Footer };
// The top of a header or footer line printed at `printedSize` points: 420 twips above the top
// margin (570 at 12 points), or 360 below the bottom margin (540 at 12 points). Both lines are
// placed on the paper and then moved by the unprintable top margin, as the body is.
double lineTop(Line line, std::int32_t printedSize, const Margins &m, const PrinterPage &p,
               std::int32_t offsetY);
// The left of a line `textWidth` wide for an alignment (0 left, 1 right, 2 centre); none for
// any other alignment.
std::optional<double> lineLeft(std::int32_t alignment, double textWidth, const Margins &m,
                               const PrinterPage &p, std::int32_t offsetX);

} // namespace pagegeometry

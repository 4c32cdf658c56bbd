/*
 * Turns the current printer's metrics and a page record's margins into twips positions:
 * printerPage reads the printer, marginsOf the record, frameOf the rectangles given to the
 * formatter, and lineTop and lineLeft place the header and footer lines. Values are rounded
 * through whole as they are computed, and each position is shifted by the printer's unprintable
 * offsets.
 */
#include "pagegeometry.h"

#include "core/automationerror.h"
#include "core/conversions.h"
#include "docparam.h"
#include "printing/devicecontext.h"
#include "printing/printer.h"

namespace pagegeometry {

namespace {

double margin(const QVariant &value)
{
    return value.isValid() ? ctl::toDouble(value) : 0;
}

std::int32_t whole(double value)
{
    return ctl::toInt32(value);
}

} // namespace

PrinterPage printerPage(ctl::Printer &printer)
{
    // The scale mode is set first so the sizes read after it are twips; the offsets come in pixels
    // and are converted.
    printer.setScaleMode(ctl::Printer::Twips);
    const qint32 hdc = printer.hDC();
    PrinterPage p;
    p.width = printer.Width();
    p.height = printer.Height();
    p.scaleWidth = printer.ScaleWidth();
    p.scaleHeight = printer.ScaleHeight();
    p.offsetX = printer.ScaleX(float(ctl::GetDeviceCaps(hdc, int(ctl::DeviceCap::PhysicalOffsetX))),
                               ctl::Printer::Pixels, ctl::Printer::Twips);
    p.offsetY = printer.ScaleY(float(ctl::GetDeviceCaps(hdc, int(ctl::DeviceCap::PhysicalOffsetY))),
                               ctl::Printer::Pixels, ctl::Printer::Twips);
    return p;
}

Margins marginsOf(const docParam &dp)
{
    return {margin(dp.LeftMargin), margin(dp.TopMargin), margin(dp.RightMargin),
            margin(dp.BottomMargin)};
}

Frame frameOf(const Margins &m, const PrinterPage &p)
{
    Frame f;
    f.offsetX = whole(p.offsetX);
    f.offsetY = whole(p.offsetY);
    // Example: paper 11906 wide, margins 1440 on each side, offset 300: the region runs from 1140
    // to 10166.
    f.region = {whole(m.left - f.offsetX), whole(m.top - f.offsetY),
                whole(p.width - m.right - f.offsetX), whole(p.height - m.bottom - f.offsetY)};
    f.page = {0, 0, whole(p.scaleWidth), whole(p.scaleHeight)};
    return f;
}

std::int32_t usableWidth(const Margins &m, const PrinterPage &p)
{
    const std::int32_t offsetX = whole(p.offsetX);
    // The offset cancels: with the frame example, 10166 - 1140 = 9026, the paper less both
    // margins.
    return whole(double(whole(p.width - m.right - offsetX)) - whole(m.left - offsetX));
}

std::int32_t printedSize(std::int32_t fontSize)
{
    return fontSize < 7 ? 10 : fontSize;
}

double lineTop(Line line, std::int32_t size, const Margins &m, const PrinterPage &p,
               std::int32_t offsetY)
{
    // Example: top margin 1440 at 10 points with offsetY 200 gives 820; a footer on paper 16838
    // high with bottom margin 1440 gives 15558.
    if (line == Line::Header)
        return m.top - (size == 12 ? 570 : 420) - offsetY;
    return p.height - m.bottom - offsetY + (size == 12 ? 540 : 360);
}

std::optional<double> lineLeft(std::int32_t alignment, double textWidth, const Margins &m,
                               const PrinterPage &p, std::int32_t offsetX)
{
    // A right-aligned line ends at the right margin; a centred one is halved around the middle of
    // the usable width with ctl::intDivide.
    const double width = ctl::roundHalfEven(textWidth);
    switch (alignment) {
    case 0:
        return m.left - offsetX;
    case 1:
        return p.width - width - m.right - offsetX;
    case 2: {
        const double usable = p.width - m.left - m.right;
        const double centre = m.left + ctl::intDivide(usable, 2);
        return centre - ctl::intDivide(width, 2) - offsetX;
    }
    default:
        return std::nullopt;
    }
}

} // namespace pagegeometry

#include <QFontMetricsF>
#include <algorithm>

#include "core/conversions.h"
#include "picturebox.h"
#include "richtext/box/richtextbox.h"
#include "visiblelines.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

// The gutter numbers this many lines after the first visible one at most.
constexpr std::int32_t kLinesAfterFirst = 100;

} // namespace

bool zRTB::LineNumbering() const
{
    return !d->picLines->isHidden();
}

void zRTB::setLineNumbering(bool on)
{
    keepMarkersOverText([this, on] {
        d->picLines->setVisible(on);
        Resize();
        DrawLineNumbers();
    });
    RtbIndentsToRuler();
}

uint zRTB::LineNumberingForeColor() const
{
    return d->picLines->foreColor();
}

void zRTB::setLineNumberingForeColor(uint color)
{
    d->picLines->setForeColor(color);
    DrawLineNumbers();
}

uint zRTB::LineNumberingBackColor() const
{
    return d->picLines->backColor();
}

void zRTB::setLineNumberingBackColor(uint color)
{
    d->picLines->setBackColor(color);
    DrawLineNumbers();
}

void zRTB::DrawLineNumbers()
{
    PictureBox *gutter = d->picLines;
    if (gutter->isHidden())
        return;
    const std::int32_t first = GetFirstVisibleLine();
    // The numbers shown end 100 lines after the first or at the document's last line: counted
    // from the first line, which costs far less on every keystroke than counting all lines.
    const std::int32_t last = first - 1 + d->firstVisibleLine->linesToEnd(kLinesAfterFirst + 1);
    // Nothing scrolled, the numbers shown stay the same and so do the colours: what is drawn
    // holds.
    if (first != 1 && first == d->lastDrawnFirst && last == d->lastDrawnLast &&
        gutter->foreColor() == d->lastDrawnFore && gutter->backColor() == d->lastDrawnBack)
        return;

    gutter->Cls();
    QFont font = gutter->font();
    const QFont boxFont = d->Rtb->Font()->font();
    font.setFamily(boxFont.family());
    font.setPointSizeF(boxFont.pointSizeF());
    gutter->setFont(font);
    const double lineHeight = ctl::twipsFromPixelsY(QFontMetricsF(font).height());
    // A positive number prints with a blank where its sign would be.
    for (std::int32_t i = first; i <= last; ++i)
        gutter->Print(0, (i - first) * lineHeight, QLatin1Char(' ') + QString::number(i));

    d->lastDrawnFirst = first;
    d->lastDrawnLast = last;
    d->lastDrawnFore = gutter->foreColor();
    d->lastDrawnBack = gutter->backColor();
}


#include "printing/printer.h"
#include "printing/printers.h"
#include "richtext/box/richtextbox.h"
#include "skiponfailure.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

// Wraps a box's lines as the view mode asks.
void sendViewMode(ctl::RichTextBox *box, std::int32_t mode)
{
    switch (mode) {
    case zRTB::NoWrap:
        box->setTargetDevice(0, 1);
        break;
    case zRTB::WordWrap:
        box->setTargetDevice(0, 0);
        break;
    case zRTB::WYSIWYG: {
        ctl::Printer *printer = ctl::Printers::current();
        box->setTargetDevice(printer->hDC(), printer->Width());
        break;
    }
    default:
        break;
    }
}

} // namespace

std::int32_t zRTB::ViewMode() const
{
    return d->viewMode;
}

void zRTB::setViewMode(std::int32_t mode)
{
    applyViewMode(mode, false);
}

// The let sends what it can: a step that fails (no printer for WYSIWYG) is skipped and the
// new mode is kept all the same.
void zRTB::applyViewMode(std::int32_t mode, bool evenIfKept)
{
    if (evenIfKept || mode != d->viewMode) {
        skipOnFailure([&] { sendViewMode(d->Rtb, mode); });
        skipOnFailure([&] { sendViewMode(d->rtbtmp, mode); });
        d->viewMode = mode;
    }
    PropertyChanged(QStringLiteral("ViewMode"));
}

std::int32_t zRTB::Zoom() const
{
    return d->Rtb->zoomNumerator() * 65536 + d->Rtb->zoomDenominator();
}

void zRTB::setZoom(std::int32_t ratio)
{
    const std::int32_t numerator = ratio / 65536;
    const std::int32_t denominator = ratio & 0x7FFF;
    if (numerator > 64 || denominator > 64 || numerator < 0)
        return;
    d->Rtb->setZoom(numerator, denominator);
    d->rtbtmp->setZoom(numerator, denominator);
}

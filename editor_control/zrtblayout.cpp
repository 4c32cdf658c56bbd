#include <QResizeEvent>

#include "core/conversions.h"
#include "picturebox.h"
#include "richtext/box/richtextbox.h"
#include "skiponfailure.h"
#include "tabdown.h"
#include "tabup.h"
#include "twipsgeometry.h"
#include "zrtb.h"
#include "zrtbstate.h"

void zRTB::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Resize();
}

// A layout step that the new size makes impossible (a negative height when the control is
// smaller than the ruler) leaves that property as it was; the rest of the layout goes on.
void zRTB::Resize()
{
    const double W = twips::width(this);
    const double H = twips::height(this);
    PictureBox *ruler = d->Ruler;
    PictureBox *gutter = d->picLines;
    QWidget *box = d->Rtb;
    // The document area covers the ruler's last pixel row.
    const double T = ctl::toInt32(twips::height(ruler) - ctl::twipsPerPixelY());

    skipOnFailure([&] { twips::setTop(ruler, 0); });
    skipOnFailure([&] { twips::setWidth(ruler, W); });
    skipOnFailure([&] { twips::setTop(gutter, T); });
    skipOnFailure([&] { twips::setLeft(gutter, 0); });
    skipOnFailure([&] { twips::setTop(box, T); });
    skipOnFailure([&] { twips::setHeight(gutter, H - T); });
    skipOnFailure([&] { twips::setHeight(box, H - T); });
    skipOnFailure([&] {
        if (!gutter->isHidden())
            twips::move(box, twips::left(gutter) + twips::width(gutter), T,
                        W - twips::width(gutter), H - T);
        else
            twips::move(box, 0, T, W, H - T);
    });
    // These vertical offsets use the horizontal pixel size.
    skipOnFailure([&] {
        twips::setTop(d->LeftIndentTab,
                      twips::height(ruler) - twips::height(d->LeftIndentTab) - d->PixelTwipsX);
    });
    skipOnFailure([&] { twips::setTop(d->Ln1IndentTab, d->PixelTwipsX); });
    skipOnFailure([&] {
        twips::setTop(d->RightIndentTab,
                      twips::height(ruler) - twips::height(d->RightIndentTab) - d->PixelTwipsX);
    });
    skipOnFailure([&] {
        d->RightIndentTab->setLeftTwips(twips::width(ruler) - d->RightIndentTwips -
                                        1.6 * d->HalfMarkerWidth +
                                        MinusGutterWidth(d->RulerRightOffset));
    });
    d->PendingCommand = QStringLiteral("DrawRuler");
    d->TimerCmd.start(1);
}

std::int32_t zRTB::PlusGutterWidth(const std::int32_t &x) const
{
    if (d->picLines->isHidden())
        return x;
    return ctl::toInt32(x + twips::width(d->picLines));
}

std::int32_t zRTB::MinusGutterWidth(const std::int32_t &x) const
{
    if (d->picLines->isHidden())
        return x;
    return ctl::toInt32(x - twips::width(d->picLines));
}

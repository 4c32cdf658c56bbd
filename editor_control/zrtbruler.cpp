/*
 * Draws the ruler above the document box and handles its menus. DrawRuler paints ticks and numbers
 * every RulerUnit twips. SetRulerHeight snaps and clamps the height, moves the markers and the box
 * to match, and redraws. Menu choices, the look setters and the pending command all end in
 * DrawRuler.
 */
#include <QCursor>
#include <QLocale>
#include <cmath>

#include "core/conversions.h"
#include "forms/messagebox.h"
#include "forms/modal.h"
#include "forms/popupmenu.h"
#include "picturebox.h"
#include "richtext/box/richtextbox.h"
#include "tabdown.h"
#include "tabstd.h"
#include "tabup.h"
#include "twipsgeometry.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

// Commands of the ruler's menus.
enum RulerCommand : int {
    // SetTab shares the value 1 with UnitCentimetres, but each belongs to its own menu. The unit
    // items take 1 to 4 and the height items 10 and 11.
    UnitCentimetres = 1, // the four units, in the order of their index
    SetTab = 1,
    HeightUp = 10, // "Hauteur +", then "Hauteur -"
};

// Twips per ruler unit, by the unit menu's index.
float unitTwips(int index)
{
    // Index 0 gives about 566.93 twips per centimetre, 1 an inch of 1440, and 2 a block of 100
    // screen pixels. Any other index gives 1230.
    switch (index) {
    case 0:
        return float(1440 / 2.54);
    case 1:
        return 1440;
    case 2:
        return float(100 * ctl::twipsPerPixelX());
    default:
        return 1230; // "Pica 12"
    }
}

} // namespace

void zRTB::runPendingCommand()
{
    // The timer is stopped first so that each start runs the command once. Any command other than
    // DrawRuler does nothing here.
    d->TimerCmd.stop();
    if (d->PendingCommand.compare(QLatin1String("DrawRuler"), Qt::CaseInsensitive) == 0)
        DrawRuler();
}

void zRTB::DrawRuler()
{
    ++d->rulerDrawCount;
    PictureBox *r = d->Ruler;
    const double W = r->scaleWidth();
    const double H = r->scaleHeight();
    const double h = twips::height(r);
    const double tpy = ctl::twipsPerPixelY();
    // Numbers stand lower on a higher ruler.
    const double numberTop = h <= 180 ? -tpy : h <= 210 ? 0 : h <= 240 ? tpy : 2 * tpy;
    // Ticks are a tenth of a unit apart. RulerUnit must be above zero, since step is all that
    // moves x on.
    const float step = d->RulerUnit / 10;
    float x = step;
    r->Cls();
    while (x < W) {
        // In each run of ten steps the tenth tick is long and numbered and the fifth is
        // middle-sized. Small ticks appear only for units over 1000 twips, so inches (1440) get
        // them and centimetres (about 567) do not.
        for (int i = 1; i <= 10; ++i) {
            if (i == 10) {
                r->Line(x, 0.2 * H, x, 0.8 * H);
                // In inches the first number falls at x = 1440: (1440 + 30) / 1440 is about 1.02,
                // which gives 1.
                const std::int16_t n = ctl::toInt16((x + 30) / d->RulerUnit);
                r->Print(x, numberTop, QStringLiteral(" %1").arg(n));
            } else if (i == 5) {
                r->Line(x, 0.42 * H, x, 0.7 * H);
            } else if (d->RulerUnit > 1000) {
                r->Line(x, 0.5 * H, x, 0.62 * H);
            }
            x += step;
            if (x > W)
                break;
        }
    }
    ctl::DoEvents();
}

void zRTB::SetRulerHeight(std::int32_t h)
{
    const double tpy = ctl::twipsPerPixelY();
    // The height is snapped down to whole pixels after adding 4, and the integer division does the
    // flooring. At 15 twips per pixel, 200 becomes 13 pixels, or 195.
    h = ctl::toInt32(tpy * ((h + 4) / ctl::toInt32(tpy)));
    h = std::clamp(h, 150, 390);
    twips::setHeight(d->Ruler, h);
    ctl::DoEvents();
    twips::setHeight(d->TabTaq[0], 75);
    twips::setHeight(d->LeftIndentTab, 135);
    // With h = 195 and 15 twips per pixel, TopTaq is 90 and TopIdt is 45, before DeltaTaquets is
    // added.
    d->TopTaq = ctl::toInt32(h - 75 - 2 * tpy + d->DeltaTaquets);
    d->TopIdt = ctl::toInt32(h - 135 - tpy + d->DeltaTaquets);
    twips::setTop(d->LeftIndentTab, d->TopIdt);
    twips::setTop(d->RightIndentTab, d->TopIdt);
    twips::setTop(d->Ln1IndentTab, -tpy);
    twips::setTop(d->Rtb, h - tpy);
    for (TabStd *t : d->TabTaq)
        twips::setTop(t, d->TopTaq);
    DrawRuler();
}

std::int32_t zRTB::RulerHeight() const
{
    return ctl::toInt32(twips::height(d->Ruler));
}

void zRTB::setRulerHeight(std::int32_t h)
{
    SetRulerHeight(h);
    PropertyChanged(QStringLiteral("RulerHeight"));
}

void zRTB::SetDeltaTaquets(qint32 newDelta)
{
    // The value is only stored here. SetRulerHeight adds it the next time it places the markers.
    d->DeltaTaquets = newDelta;
}

void zRTB::GetPosTaquets()
{
    // Each value is shown in the system locale with up to seven significant digits, one per CR LF
    // line.
    const QLocale locale = QLocale::system();
    const auto line = [&](const char *name, double v) {
        return QLatin1String(name) + locale.toString(float(v), 'g', 7);
    };
    const QString text = QStringList{line("Hruler=", twips::height(d->Ruler)),
                                     line("HTaq=", twips::height(d->TabTaq[0])),
                                     line("HIdt=", twips::height(d->LeftIndentTab)),
                                     line("TopTaq=", twips::top(d->TabTaq[0])),
                                     line("TopIdt=", twips::top(d->LeftIndentTab))}
                             .join(QStringLiteral("\r\n"));
    ctl::MsgBox(text);
}

float zRTB::CStyTosiMm2d(qint32 T)
{
    // Twips to millimetres, floored to hundredths: 100 twips gives 176.39, floored to 176, so
    // 1.76.
    return float(std::floor(double(T) / 1440 * 2540) / 100);
}

std::int32_t zRTB::RulerLeftOffset() const
{
    return d->RulerLeftOffset;
}

void zRTB::setRulerLeftOffset(std::int32_t value)
{
    // Unlike the right offset, the left offset changes inside keepMarkersOverText.
    keepMarkersOverText([this, value] { d->RulerLeftOffset = value; });
    PropertyChanged(QStringLiteral("RulerLeftOffset"));
}

std::int32_t zRTB::RulerRightOffset() const
{
    return d->RulerRightOffset;
}

void zRTB::setRulerRightOffset(std::int32_t value)
{
    d->RulerRightOffset = value;
    PropertyChanged(QStringLiteral("RulerRightOffset"));
}

void zRTB::rulerLookChanged(const char *name)
{
    PropertyChanged(QLatin1String(name));
    DrawRuler();
}

short zRTB::RulerAppearance() const
{
    return d->Ruler->appearance();
}

void zRTB::setRulerAppearance(short value)
{
    d->Ruler->setAppearance(value);
    rulerLookChanged("RulerAppearance");
}

short zRTB::RulerBorderStyle() const
{
    return d->Ruler->borderStyle();
}

void zRTB::setRulerBorderStyle(short value)
{
    d->Ruler->setBorderStyle(value);
    rulerLookChanged("RulerBorderStyle");
}

uint zRTB::RulerBackColor() const
{
    return d->Ruler->backColor();
}

void zRTB::setRulerBackColor(uint color)
{
    d->Ruler->setBackColor(color);
    rulerLookChanged("RulerBackColor");
}

uint zRTB::RulerForeColor() const
{
    return d->Ruler->foreColor();
}

// The ruler draws in the colour set here, and keeps it through every redraw.
void zRTB::setRulerForeColor(uint color)
{
    d->Ruler->setForeColor(color);
    rulerLookChanged("RulerForeColor");
}

void zRTB::rulerMouseDown(short button, short shift, float x, float y)
{
    (void)shift;
    (void)y;
    const QPoint at = QCursor::pos();
    if (button == 1) {
        // The click position is kept so the tab lands where the click was, measured from
        // markerOrigin().
        d->LastClickX = x;
        if (ctl::showPopupMenu({{QStringLiteral("Set Tab"), SetTab}}, at,
                               QStringLiteral("TabPpal")) == SetTab)
            AjouterTab(float(d->LastClickX - markerOrigin()));
        return;
    }
    QList<ctl::PopupItem> items;
    const QStringList units = {QStringLiteral("Centimètres"), QStringLiteral("Pouces"),
                               QStringLiteral("Pixels"), QStringLiteral("Pica 12")};
    for (int i = 0; i < units.size(); ++i)
        items.append({units[i], UnitCentimetres + i});
    items.append(ctl::PopupItem::separator());
    items.append(
        {QStringLiteral("Taille Règle"),
         0,
         {{QStringLiteral("Hauteur +"), HeightUp}, {QStringLiteral("Hauteur -"), HeightUp + 1}}});
    const int chosen = ctl::showPopupMenu(items, at, QStringLiteral("Mode"));
    // Height results are the larger values, so they are tested first. A result below 1 does
    // nothing.
    if (chosen >= HeightUp)
        changeHeight(chosen - HeightUp);
    else if (chosen >= UnitCentimetres)
        chooseUnit(chosen - UnitCentimetres);
}

void zRTB::chooseUnit(int index)
{
    // An index outside 0 to 3 keeps the unit but still redraws.
    if (index >= 0 && index <= 3)
        d->RulerUnit = unitTwips(index);
    DrawRuler();
}

void zRTB::changeHeight(int index)
{
    const double tpy = ctl::twipsPerPixelY();
    std::int32_t n = ctl::toInt32(twips::height(d->Ruler));
    // Index 0 adds one pixel and any other index removes one. The change applies only strictly
    // between 180 and 360, so 345 rising to 360 is refused.
    n = ctl::toInt32(index == 0 ? n + tpy : n - tpy);
    if (n > 180 && n < 360)
        SetRulerHeight(n);
}

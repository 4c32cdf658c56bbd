/*
 * Keeps the ruler's tab-stop markers and three indent markers in step with the selection's
 * paragraph format in the document box. Reading from the box (RtbTabsToRuler, RtbIndentsToRuler)
 * places each marker at its value plus the marker origin, which is the ruler's left offset widened
 * by the gutter when line numbers show. Writing back (RulerTabsToRtb, RulerIndentsToRtb) subtracts
 * the same origin. Tab markers are dragged freely and written to the box on mouse-up, while each
 * indent-marker move writes the indents at once and emits RulerIndentChange. After each write the
 * stops are sorted, so marker i stands for the i-th stop.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>

#include "core/conversions.h"
#include "core/variants.h"
#include "forms/popupmenu.h"
#include "picturebox.h"
#include "richtext/box/richtextbox.h"
#include "richtext/paraformat.h"
#include "tabdown.h"
#include "tabstd.h"
#include "tabup.h"
#include "twipsgeometry.h"
#include "zrtb.h"
#include "zrtbstate.h"

#include <QCursor>

namespace {

// The left position of a parked marker, off the ruler's left edge, where it shows no stop.
constexpr double kHiddenLeft = -200;
// The number of tab markers, and so the most stops AjouterTab accepts.
constexpr int kMarkers = 16;
// Where the pointer holds a tab-stop marker, and the first-line marker's offset from its
// indent (0.8 of half an indent marker): placing and reading back use the same one.
constexpr double kTabGrip = 37;
// The distance between an indent and its marker's left position. Placing subtracts it and reading
// back adds it, so both directions must use this same value.
constexpr double kIndentOrigin = 54;
// The right marker's offset from the document box's right edge, used the same way by placing and
// by reading back.
constexpr double kRightOrigin = 108;
// The identifier showPopupMenu returns when the delete entry is chosen.
constexpr int kDeleteTab = 1;

// The tab stops of the selection, or nothing when its paragraphs differ.
std::optional<QList<double>> tabStops(const ctl::RichTextBox *box)
{
    // A mixed selection leaves TabStops out of the mask. A uniform one gives its first tabCount
    // entries.
    const ctl::ParaFormat p = box->paraFormat();
    if (!(p.mask & ctl::ParaFormat::TabStops))
        return std::nullopt;
    QList<double> stops;
    for (int i = 0; i < p.tabCount; ++i)
        stops << p.tabs[std::size_t(i)];
    return stops;
}

// A Null indent (the selection's paragraphs differ) reads as 0, so the markers still get a
// position.
std::int32_t wholeOrZero(const QVariant &v)
{
    return ctl::isNull(v) ? 0 : ctl::toInt32(v);
}

} // namespace

// Each tab marker's handlers carry its own index. A mouse-up on any tab marker writes every shown
// stop back. The indent markers react only to moves.
void zRTB::connectMarkers()
{
    for (int i = 0; i < kMarkers; ++i) {
        TabStd *t = d->TabTaq[std::size_t(i)];
        connect(t, &TabStd::MouseDown, this,
                [this, i](short &b, short &, float &, float &) { tabMarkerDown(i, b); });
        connect(t, &TabStd::MouseMove, this,
                [this, i](short &b, short &, float &x, float &) { tabMarkerMove(i, b, x); });
        connect(t, &TabStd::MouseUp, this,
                [this](short &, short &, float &, float &) { RulerTabsToRtb(); });
    }
    connect(d->Ln1IndentTab, &TabDown::MouseMove, this,
            [this](short &b, short &, float &x, float &) { line1MarkerMove(b, x); });
    connect(d->LeftIndentTab, &TabUp::MouseMove, this,
            [this](short &b, short &, float &x, float &) { leftMarkerMove(b, x); });
    connect(d->RightIndentTab, &TabUp::MouseMove, this,
            [this](short &b, short &, float &x, float &) { rightMarkerMove(b, x); });
}

// --- Tab stops ---

double zRTB::markerOrigin() const
{
    // With RulerLeftOffset 300 and a shown gutter 600 twips wide, the origin is 900, so a stop at
    // 720 puts its marker at 1620.
    return PlusGutterWidth(d->RulerLeftOffset);
}

// Markers past the last stop are parked. shownTabMarkers records how many markers stand for stops,
// and shownTabStops reads only those back.
void zRTB::showTabMarkers(const QList<double> &stops)
{
    const double g = markerOrigin();
    d->shownTabMarkers = int(std::min<qsizetype>(stops.size(), kMarkers));
    for (int i = 0; i < kMarkers; ++i)
        d->TabTaq[std::size_t(i)]->setLeftTwips(i < d->shownTabMarkers ? stops[i] + g
                                                                       : kHiddenLeft);
}

QList<double> zRTB::shownTabStops() const
{
    const double g = markerOrigin();
    QList<double> stops;
    for (int i = 0; i < d->shownTabMarkers; ++i)
        stops << d->TabTaq[std::size_t(i)]->leftTwips() - g;
    return stops;
}

// The tab stops are captured relative to the old origin and re-placed from the new one. The
// first-line and left indent markers shift by the origin's change, and the right indent marker is
// not moved here.
void zRTB::keepMarkersOverText(const std::function<void()> &moveOrigin)
{
    const QList<double> stops = shownTabStops();
    const double before = markerOrigin();
    moveOrigin();
    const double by = markerOrigin() - before;
    showTabMarkers(stops);
    for (RulerMarker *m : {static_cast<RulerMarker *>(d->Ln1IndentTab),
                           static_cast<RulerMarker *>(d->LeftIndentTab)})
        m->setLeftTwips(m->leftTwips() + by);
}

// Sorting first keeps marker order matching stop order. Stops are rounded to whole twips when
// written, and the markers are placed from those rounded values, so a stop of 100.4 shows at 100.
void zRTB::writeTabStops(QList<double> stops)
{
    std::stable_sort(stops.begin(), stops.end());
    ctl::ParaFormat p;
    p.mask = ctl::ParaFormat::TabStops;
    p.tabCount = std::int16_t(stops.size());
    for (int i = 0; i < stops.size(); ++i)
        p.tabs[std::size_t(i)] = ctl::toInt32(stops[i]);
    d->Rtb->setParaFormat(p);
    // Marker i shows tab stop i, as the box now holds them.
    QList<double> written;
    for (int i = 0; i < stops.size(); ++i)
        written << p.tabs[std::size_t(i)];
    showTabMarkers(written);
}

void zRTB::AjouterTab(float val)
{
    auto stops = tabStops(d->Rtb);
    // The markers cannot show a seventeenth stop: refused before anything changes.
    if (!stops || stops->size() >= kMarkers)
        return;
    // The new stop goes last, and writeTabStops sorts it into place.
    stops->append(val);
    writeTabStops(*stops);
}

void zRTB::SupprTab(short idx)
{
    auto stops = tabStops(d->Rtb);
    if (!stops)
        return;
    // An index outside the list removes nothing, but the stops are still written back, sorted.
    if (idx >= 0 && idx < stops->size())
        stops->removeAt(idx);
    writeTabStops(*stops);
}

void zRTB::RtbTabsToRuler()
{
    try {
        // Every marker is parked first, so a mixed selection, which returns early, shows no tab
        // markers. Any exception from reading or sizing ends the update silently.
        showTabMarkers({});
        const auto stops = tabStops(d->Rtb);
        if (!stops)
            return;
        showTabMarkers(*stops);
        SetRulerHeight(ctl::toInt32(twips::height(d->Ruler)));
    } catch (const std::exception &) {
    }
}

void zRTB::RulerTabsToRtb()
{
    const auto stops = tabStops(d->Rtb);
    if (!stops)
        return;
    // The shown stops come from the markers that show one (a parked marker shows none, wherever
    // the origin stands); those beyond the sixteenth stay as they are.
    QList<double> out;
    // Only stops right of the origin count, so a marker dragged onto or past the origin deletes
    // its stop. For example, with the origin at 300, a marker at 250 gives -50 and is dropped.
    for (const double t : shownTabStops())
        if (t > 0)
            out << t;
    out << stops->mid(kMarkers);
    writeTabStops(out);
}

void zRTB::tabMarkerDown(int index, short button)
{
    // Only the right button (2) opens the menu.
    if (button != 2)
        return;
    // The index is stored before the popup opens, so the deletion uses the marker that was
    // clicked.
    d->ClickedTabIndex = std::int16_t(index);
    if (ctl::showPopupMenu({{QStringLiteral("Suppr. Tab"), kDeleteTab}}, QCursor::pos(),
                           QStringLiteral("TabStd")) == kDeleteTab)
        SupprTab(d->ClickedTabIndex);
}

// A move of at most one pixel is no move: a pointer resting on the grip point leaves the
// marker where it is. The stop a marker sets stays between twice the marker's width and the
// document box's width plus the grip, measured from the origin as the stops are.
void zRTB::tabMarkerMove(int index, short button, float x)
{
    // Only left-button drags move a marker, and an x of 0 is ignored.
    if (button != 1 || x == 0)
        return;
    TabStd *t = d->TabTaq[std::size_t(index)];
    // x is the pointer's position within the marker, so dx is its distance from the grip point.
    // With PixelTwipsX 15, an x of 60 gives dx 23 and the marker moves 23 twips right, while an x
    // of 45 gives 8 and nothing moves.
    const double dx = x - kTabGrip;
    const double px = d->PixelTwipsX;
    const double g = markerOrigin();
    if (dx > px)
        t->setLeftTwips(
            std::min(t->leftTwips() + dx, g + twips::width(this) + kTabGrip + MinusGutterWidth(0)));
    else if (dx < -px)
        t->setLeftTwips(std::max(t->leftTwips() + dx, g + 2 * twips::width(t)));
}

// --- Indents ---

void zRTB::RtbIndentsToRuler()
{
    // With g at 0, a SelIndent of 720 and a SelHangingIndent of -360 put the first-line marker at
    // 666 and the left marker at 306. Reading back turns 666 into 720, and 306 - 666 into -360.
    const double g = markerOrigin();
    const double r = MinusGutterWidth(d->RulerRightOffset);
    const double Wr = twips::width(d->Rtb);
    const std::int32_t ind = wholeOrZero(d->Rtb->SelIndent());
    const std::int32_t hang = wholeOrZero(d->Rtb->SelHangingIndent());
    const std::int32_t rind = wholeOrZero(d->Rtb->SelRightIndent());
    d->Ln1IndentTab->setLeftTwips(ind - kIndentOrigin + g);
    d->LeftIndentTab->setLeftTwips(ind + hang - kIndentOrigin + g);
    d->RightIndentTwips = rind;
    d->RightIndentTab->setLeftTwips(Wr - rind - kRightOrigin + r);
    // A negative right indent would push the marker past its zero position. The marker is held
    // there instead and the indent recorded as 0.
    if (d->RightIndentTab->leftTwips() > Wr - kRightOrigin + r) {
        d->RightIndentTab->setLeftTwips(Wr - kRightOrigin + r);
        d->RightIndentTwips = 0;
    }
    DrawRuler();
}

// The exact inverse of the placement: indents placed and read back any number of times stay.
void zRTB::RulerIndentsToRtb()
{
    const double g = markerOrigin();
    const double r = MinusGutterWidth(d->RulerRightOffset);
    const double Wr = twips::width(d->Rtb);
    // The left marker's offset from the first-line marker is the hanging indent. The right
    // marker's distance from the box's right edge gives the right indent, which is also kept in
    // RightIndentTwips for Resize.
    const double first = d->Ln1IndentTab->leftTwips();
    d->Rtb->setSelIndent(first + kIndentOrigin - g);
    d->Rtb->setSelHangingIndent(ctl::toInt32(d->LeftIndentTab->leftTwips() - first));
    d->RightIndentTwips = ctl::toInt32(Wr - d->RightIndentTab->leftTwips() - kRightOrigin + r);
    d->Rtb->setSelRightIndent(d->RightIndentTwips);
    DrawRuler();
}

void zRTB::line1MarkerMove(short button, float x)
{
    if (button != 1 || x == 0)
        return;
    TabDown *m = d->Ln1IndentTab;
    // Unlike the other indent drags, this step is rounded to whole twips.
    const double dx = ctl::toInt32(x - d->HalfMarkerWidth);
    const double px = d->PixelTwipsX;
    const double W = twips::width(this);
    bool moved = true;
    // The left limit, origin minus 54, is where reading back gives a first-line indent of 0, so
    // dragging cannot make that indent negative.
    if (dx > px)
        m->setLeftTwips(std::min(m->leftTwips() + dx, W - 2 * twips::width(m)));
    else if (dx < -px)
        m->setLeftTwips(std::max(m->leftTwips() + dx, markerOrigin() - kIndentOrigin));
    else
        moved = false;
    // The box and listeners hear only of a real move; the ruler is redrawn either way.
    if (moved) {
        RulerIndentsToRtb();
        emit RulerIndentChange();
    }
    DrawRuler();
}

void zRTB::leftMarkerMove(short button, float x)
{
    if (button != 1 || x == 0)
        return;
    TabUp *left = d->LeftIndentTab;
    TabDown *first = d->Ln1IndentTab;
    // The left marker drags the first-line marker with it, so the hanging indent keeps its value.
    const double dx = x - d->HalfMarkerWidth;
    const double px = d->PixelTwipsX;
    const double W = twips::width(this);
    const double r = std::abs(MinusGutterWidth(d->RulerRightOffset));
    if (dx > px) {
        left->setLeftTwips(std::min(left->leftTwips() + dx, W - 2 * twips::width(left) - r));
        first->setLeftTwips(std::min(first->leftTwips() + dx, W - 2 * twips::width(first) - r));
    } else if (dx < -px) {
        // lim is the position of an indent of 0, as for the first-line marker.
        const double lim = markerOrigin() - kIndentOrigin;
        const double off = ctl::toInt32(left->leftTwips() - first->leftTwips());
        // Against the limit the markers are clamped; nothing is written.
        if (left->leftTwips() <= lim) {
            // At the limit the first-line marker never goes left of lim. An off of -120 puts it at
            // lim + 120, while any off of 0 or more puts it at lim.
            left->setLeftTwips(lim);
            first->setLeftTwips(std::max(lim - off, lim));
            return;
        }
        if (first->leftTwips() <= lim) {
            first->setLeftTwips(lim);
            return;
        }
        // Away from the limit, both markers shift by the same dx.
        left->setLeftTwips(left->leftTwips() + dx);
        first->setLeftTwips(first->leftTwips() + dx);
    } else {
        return;
    }
    RulerIndentsToRtb();
    emit RulerIndentChange();
}

void zRTB::rightMarkerMove(short button, float x)
{
    if (button != 1 || x == 0)
        return;
    TabUp *m = d->RightIndentTab;
    const double dx = x - d->HalfMarkerWidth;
    const double px = d->PixelTwipsX;
    // Rightwards the marker is held inside the control's width less the right offset. Leftwards it
    // stops at twice its own width.
    if (dx > px)
        m->setLeftTwips(std::min(m->leftTwips() + dx, twips::width(this) - kRightOrigin +
                                                          MinusGutterWidth(d->RulerRightOffset)));
    else if (dx < -px)
        m->setLeftTwips(std::max(m->leftTwips() + dx, 2 * twips::width(m)));
    else
        return;
    RulerIndentsToRtb();
    emit RulerIndentChange();
}

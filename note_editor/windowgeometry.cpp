/*
 * Keeps the editor window's height, width, top and left in twips under one application name and
 * the caller's section. One table pairs each side with its key and default, and the same table
 * drives setting defaults, restoring and saving, always in that order, so the size is set before
 * the place. Restoring falls back to a key's default when its value is missing or unusable, then
 * clamps the window onto the primary screen's virtual desktop.
 */
#include "windowgeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "core/conversions.h"
#include "system/settings.h"

namespace {

const QString kApplication = QStringLiteral("ZFenBxRtf");

enum class Side { Height, Width, Top, Left };

struct GeometryKey {
    Side side;
    const char *key;
    float defaultTwips;
};

// In the order they are read and written.
constexpr GeometryKey kKeys[] = {
    {Side::Height, "DimRtfH", 4350},
    {Side::Width, "DimRtfW", 5650},
    {Side::Top, "DimRtfT", 3250},
    {Side::Left, "DimRtfL", 5000},
};

float storedTwips(const QString &section, const GeometryKey &k)
{
    const QString text =
        ctl::Settings::GetSetting(kApplication, section, QString::fromLatin1(k.key), QString());
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    // A text that does not parse, or that parses to an infinity or NaN, gives the key's default.
    return ok && std::isfinite(value) ? value : k.defaultTwips;
}

// The desktop's area for windows; empty when there is no screen.
QRect desktopArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableVirtualGeometry() : QRect();
}

void setSide(QWidget *window, Side side, double twips)
{
    switch (side) {
    case Side::Height:
        window->resize(window->width(), ctl::pixelsFromTwipsY(twips));
        break;
    case Side::Width:
        window->resize(ctl::pixelsFromTwipsX(twips), window->height());
        break;
    case Side::Top:
        window->move(window->x(), ctl::pixelsFromTwipsY(twips));
        break;
    case Side::Left:
        window->move(ctl::pixelsFromTwipsX(twips), window->y());
        break;
    }
}

// A stored place or size beyond the desktop (a damaged store, a screen since removed) brings
// the window back onto it, as large as the desktop at most and never empty.
void keepOnDesktop(QWidget *window)
{
    const QRect area = desktopArea();
    if (area.isEmpty())
        return;
    // Width and height are at least 1 and at most the area's, so the clamp bounds below never
    // cross; a window 3000 wide on an area 1920 wide becomes 1920 wide.
    const QSize size = window->size().expandedTo(QSize(1, 1)).boundedTo(area.size());
    window->resize(size);
    // With an area from 0 to 1919 and a width of 800, a stored x of 1500 moves to 1120.
    window->move(std::clamp(window->x(), area.left(), area.right() + 1 - size.width()),
                 std::clamp(window->y(), area.top(), area.bottom() + 1 - size.height()));
}

} // namespace

void setDesignGeometry(QWidget *window)
{
    for (const GeometryKey &k : kKeys)
        setSide(window, k.side, k.defaultTwips);
}

void restoreWindowGeometry(QWidget *window, const QString &section)
{
    for (const GeometryKey &k : kKeys)
        setSide(window, k.side, storedTwips(section, k));
    keepOnDesktop(window);
}

void saveWindowGeometry(const QWidget *window, const QString &section)
{
    for (const GeometryKey &k : kKeys) {
        double twips = 0;
        switch (k.side) {
        case Side::Height:
            twips = ctl::twipsFromPixelsY(window->height());
            break;
        case Side::Width:
            twips = ctl::twipsFromPixelsX(window->width());
            break;
        case Side::Top:
            twips = ctl::twipsFromPixelsY(window->y());
            break;
        case Side::Left:
            twips = ctl::twipsFromPixelsX(window->x());
            break;
        }
        // Written with seven significant digits; storedTwips reads it back with toFloat.
        ctl::Settings::SaveSetting(kApplication, section, QString::fromLatin1(k.key),
                                   QString::number(float(twips), 'g', 7));
    }
}

#pragma once

#include <QPoint>
#include <QSize>

#include "controlrt_export.h"

class QPageLayout;
class QPaintDevice;

namespace ctl {

// What a drawing surface tells about itself, in its own pixels: resolution, paper, and the part
// of the paper it can print on.
struct CONTROLRT_EXPORT DeviceMetrics {
    int dpiX = 0;
    int dpiY = 0;
    QSize printable; // the area drawing reaches; its corner is the drawing origin
    QSize physical;  // the whole sheet
    QPoint offset;   // unprintable left and top margins

    // A printer page: the layout's margins are the unprintable margins of the device.
    static DeviceMetrics fromPageLayout(const QPageLayout &layout, int dpi);
    // A picture or any other surface that prints everywhere it has pixels.
    static DeviceMetrics fromPaintDevice(const QPaintDevice &device);
};

// Lengths between twips (1440 to the inch) and the pixels of a device of `dpi` dots per inch.
CONTROLRT_EXPORT double twipsFromDevicePixels(double pixels, int dpi);
CONTROLRT_EXPORT double devicePixelsFromTwips(double twips, int dpi);

} // namespace ctl

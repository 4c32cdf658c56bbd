#include "devicemetrics.h"

#include <QPageLayout>
#include <QPaintDevice>

namespace ctl {

DeviceMetrics DeviceMetrics::fromPageLayout(const QPageLayout &layout, int dpi)
{
    // The same rounding the paged devices use for their own metrics, so that what we report
    // matches what a painter on the device reaches.
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    DeviceMetrics m;
    m.dpiX = dpi;
    m.dpiY = dpi;
    m.physical = full.size();
    m.printable = paint.size();
    m.offset = paint.topLeft() - full.topLeft();
    return m;
}

DeviceMetrics DeviceMetrics::fromPaintDevice(const QPaintDevice &device)
{
    DeviceMetrics m;
    m.dpiX = device.logicalDpiX();
    m.dpiY = device.logicalDpiY();
    m.physical = QSize(device.width(), device.height());
    m.printable = m.physical;
    return m;
}

double twipsFromDevicePixels(double pixels, int dpi)
{
    return dpi > 0 ? pixels * 1440.0 / dpi : 0.0;
}

double devicePixelsFromTwips(double twips, int dpi)
{
    return twips * dpi / 1440.0;
}

} // namespace ctl

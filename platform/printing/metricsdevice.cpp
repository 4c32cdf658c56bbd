/*
 * Paint device that holds only a resolution: it reports the DPI it was given, 32-bit depth and
 * pixel ratio 1, and 0 for every size metric.
 */
#include "metricsdevice.h"

namespace ctl {

MetricsDevice::MetricsDevice(int dpiX, int dpiY) : m_dpiX(dpiX), m_dpiY(dpiY) {}

int MetricsDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return m_dpiX;
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return m_dpiY;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return 0; // no surface, no size
    }
}

} // namespace ctl

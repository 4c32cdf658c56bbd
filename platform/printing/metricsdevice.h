#pragma once

#include <QPaintDevice>

#include "controlrt_export.h"

namespace ctl {

// A paint device that only answers metrics: text measured or laid out against it gets the
// font sizes and glyph advances of a device of that resolution, without drawing anywhere.
class CONTROLRT_EXPORT MetricsDevice : public QPaintDevice {
public:
    MetricsDevice(int dpiX, int dpiY);

    int dpiX() const { return m_dpiX; }
    int dpiY() const { return m_dpiY; }

    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int m_dpiX;
    int m_dpiY;
};

} // namespace ctl

/*
 * Wraps a caller-owned paint device as a device context: metrics come from the device, and one
 * painter begins on first request and ends at most once.
 */
#include "paintdevicecontext.h"

namespace ctl {

PaintDeviceContext::PaintDeviceContext(QPaintDevice *device) : m_device(device) {}

PaintDeviceContext::~PaintDeviceContext()
{
    end();
}

DeviceMetrics PaintDeviceContext::metrics() const
{
    return DeviceMetrics::fromPaintDevice(*m_device);
}

QPainter *PaintDeviceContext::painter()
{
    if (!m_painter.isActive() && !m_painter.begin(m_device))
        return nullptr;
    return &m_painter;
}

void PaintDeviceContext::end()
{
    if (m_painter.isActive())
        m_painter.end();
}

} // namespace ctl

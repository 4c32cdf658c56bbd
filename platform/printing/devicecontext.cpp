#include "devicecontext.h"

#include <QHash>
#include <limits>

namespace ctl {

namespace {

// Device contexts live on the user-interface thread, like the windows that draw on them.
QHash<qint32, DeviceContext *> &registry()
{
    static QHash<qint32, DeviceContext *> contexts;
    return contexts;
}

qint32 nextHandle()
{
    // Handles are not reused soon, so a stale one kept by a caller finds nothing.
    static qint32 last = 0x100;
    do {
        last = last == std::numeric_limits<qint32>::max() ? 0x100 : last + 1;
    } while (registry().contains(last));
    return last;
}

} // namespace

DeviceContext::DeviceContext() : m_handle(nextHandle())
{
    registry().insert(m_handle, this);
}

DeviceContext::~DeviceContext()
{
    registry().remove(m_handle);
}

DeviceContext *DeviceContext::fromHandle(qint32 handle)
{
    return registry().value(handle, nullptr);
}

int GetDeviceCaps(qint32 hdc, int index)
{
    const DeviceContext *dc = DeviceContext::fromHandle(hdc);
    if (!dc)
        return 0;
    const DeviceMetrics m = dc->metrics();
    switch (DeviceCap(index)) {
    case DeviceCap::HorzRes:
        return m.printable.width();
    case DeviceCap::VertRes:
        return m.printable.height();
    case DeviceCap::LogPixelsX:
        return m.dpiX;
    case DeviceCap::LogPixelsY:
        return m.dpiY;
    case DeviceCap::PhysicalWidth:
        return m.physical.width();
    case DeviceCap::PhysicalHeight:
        return m.physical.height();
    case DeviceCap::PhysicalOffsetX:
        return m.offset.x();
    case DeviceCap::PhysicalOffsetY:
        return m.offset.y();
    }
    return 0;
}

} // namespace ctl

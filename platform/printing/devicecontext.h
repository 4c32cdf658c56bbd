#pragma once

#include <QtGlobal>

#include "controlrt_export.h"
#include "devicemetrics.h"

class QPainter;

namespace ctl {

// A drawing surface reached by a handle, the way callers pass device contexts around in the
// records they exchange (a printer page, a picture). The handle is never 0 and is valid while
// the object lives; a handle that is no longer valid finds nothing.
class CONTROLRT_EXPORT DeviceContext {
public:
    DeviceContext();
    virtual ~DeviceContext();
    DeviceContext(const DeviceContext &) = delete;
    DeviceContext &operator=(const DeviceContext &) = delete;

    qint32 handle() const { return m_handle; }
    // The living device context of a handle, or null.
    static DeviceContext *fromHandle(qint32 handle);

    virtual DeviceMetrics metrics() const = 0;
    // The painter that draws on the surface, in device pixels from the corner of the printable
    // area. Asking for it is what starts output (a print job opens on its first drawing). Null
    // when the surface cannot be drawn on.
    virtual QPainter *painter() = 0;

private:
    qint32 m_handle;
};

// Indexes of the device capabilities callers ask for.
enum class DeviceCap {
    HorzRes = 8,           // printable width, pixels
    VertRes = 10,          // printable height, pixels
    LogPixelsX = 88,       // dots per inch across
    LogPixelsY = 90,       // dots per inch down
    PhysicalWidth = 110,   // sheet width, pixels
    PhysicalHeight = 111,  // sheet height, pixels
    PhysicalOffsetX = 112, // unprintable left margin, pixels
    PhysicalOffsetY = 113, // unprintable top margin, pixels
};

// A capability of the device context `hdc`; 0 for an unknown index or a handle that finds no
// device context.
CONTROLRT_EXPORT int GetDeviceCaps(qint32 hdc, int index);

} // namespace ctl

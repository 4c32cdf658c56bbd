#pragma once

#include <QPainter>

#include "devicecontext.h"

class QPaintDevice;

namespace ctl {

// A device context on a picture (an image, a pixmap, or any other paint device the caller
// keeps alive longer than this object). Its painter opens on the first drawing and closes with
// end() or when the context goes.
class CONTROLRT_EXPORT PaintDeviceContext : public DeviceContext {
public:
    explicit PaintDeviceContext(QPaintDevice *device);
    ~PaintDeviceContext() override;

    DeviceMetrics metrics() const override;
    QPainter *painter() override;
    // Finishes the drawing, so that the picture can be shown or copied.
    void end();

private:
    QPaintDevice *m_device;
    QPainter m_painter;
};

} // namespace ctl

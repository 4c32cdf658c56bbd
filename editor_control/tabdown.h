#pragma once

#include "rulermarker.h"

// An indent marker pointing down at the first line's place.
class TabDown : public RulerMarker {
    Q_OBJECT
public:
    explicit TabDown(QWidget *parent = nullptr);

signals:
    void MouseMove(short &Button, short &Shift, float &x, float &y);

protected:
    void mouseEvent(QEvent::Type type, short &button, short &shift, float &x, float &y) override;
};

#pragma once

#include "rulermarker.h"

// An indent marker pointing up at the indent's place.
class TabUp : public RulerMarker {
    Q_OBJECT
public:
    explicit TabUp(QWidget *parent = nullptr);

signals:
    void MouseMove(short &Button, short &Shift, float &x, float &y);

protected:
    void mouseEvent(QEvent::Type type, short &button, short &shift, float &x, float &y) override;
};

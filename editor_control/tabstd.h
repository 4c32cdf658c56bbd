#pragma once

#include "rulermarker.h"

// The marker of a tab stop: an L whose vertical stroke stands at the tab position.
class TabStd : public RulerMarker {
    Q_OBJECT
public:
    explicit TabStd(QWidget *parent = nullptr);

signals:
    void MouseDown(short &Button, short &Shift, float &x, float &y);
    void MouseMove(short &Button, short &Shift, float &x, float &y);
    void MouseUp(short &Button, short &Shift, float &x, float &y);

protected:
    void mouseEvent(QEvent::Type type, short &button, short &shift, float &x, float &y) override;
};

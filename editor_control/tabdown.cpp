#include "tabdown.h"

#include "indentmarkerpicture.h"

TabDown::TabDown(QWidget *parent) : RulerMarker(indentMarkerPicture(false), parent) {}

void TabDown::mouseEvent(QEvent::Type type, short &button, short &shift, float &x, float &y)
{
    if (type == QEvent::MouseMove)
        emit MouseMove(button, shift, x, y);
}

#include "tabup.h"

#include "indentmarkerpicture.h"

TabUp::TabUp(QWidget *parent) : RulerMarker(indentMarkerPicture(true), parent) {}

void TabUp::mouseEvent(QEvent::Type type, short &button, short &shift, float &x, float &y)
{
    if (type == QEvent::MouseMove)
        emit MouseMove(button, shift, x, y);
}

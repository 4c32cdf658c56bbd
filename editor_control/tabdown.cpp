#include "tabdown.h"

#include "indentmarkerpicture.h"
#include "twipsgeometry.h"

TabDown::TabDown(QWidget *parent) : RulerMarker(indentMarkerPicture(false), parent)
{
    // The indent markers' size in twips, whatever the screen's pixel size.
    twips::setWidth(this, kIndentMarkerWidth);
    twips::setHeight(this, kIndentMarkerHeight);
}

void TabDown::mouseEvent(QEvent::Type type, short &button, short &shift, float &x, float &y)
{
    if (type == QEvent::MouseMove)
        emit MouseMove(button, shift, x, y);
}

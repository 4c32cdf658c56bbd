#include "tabup.h"

#include "indentmarkerpicture.h"
#include "twipsgeometry.h"

TabUp::TabUp(QWidget *parent) : RulerMarker(indentMarkerPicture(true), parent)
{
    // The indent markers' size in twips, whatever the screen's pixel size.
    twips::setWidth(this, kIndentMarkerWidth);
    twips::setHeight(this, kIndentMarkerHeight);
}

void TabUp::mouseEvent(QEvent::Type type, short &button, short &shift, float &x, float &y)
{
    if (type == QEvent::MouseMove)
        emit MouseMove(button, shift, x, y);
}

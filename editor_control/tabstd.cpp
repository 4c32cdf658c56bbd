/*
 * Draws a tab-stop marker from a fixed five-row picture and turns its mouse events into signals.
 */
#include "tabstd.h"

TabStd::TabStd(QWidget *parent)
    : RulerMarker({QStringLiteral("##..."), QStringLiteral("##..."), QStringLiteral("##..."),
                   QStringLiteral("#####"), QStringLiteral("#####")},
                  parent)
{}

void TabStd::mouseEvent(QEvent::Type type, short &button, short &shift, float &x, float &y)
{
    // Any event type other than a press or a move, not only a release, emits MouseUp.
    if (type == QEvent::MouseButtonPress)
        emit MouseDown(button, shift, x, y);
    else if (type == QEvent::MouseMove)
        emit MouseMove(button, shift, x, y);
    else
        emit MouseUp(button, shift, x, y);
}

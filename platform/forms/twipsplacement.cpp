/*
 * Converts each coordinate and size from twips to pixels on its own axis, then sets the geometry
 * in one call.
 */
#include "twipsplacement.h"

#include <QWidget>

#include "core/conversions.h"

namespace ctl {

void placeInTwips(QWidget *widget, double left, double top, double width, double height)
{
    widget->setGeometry(pixelsFromTwipsX(left), pixelsFromTwipsY(top), pixelsFromTwipsX(width),
                        pixelsFromTwipsY(height));
}

} // namespace ctl

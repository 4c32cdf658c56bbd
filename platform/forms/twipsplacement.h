#pragma once

#include "controlrt_export.h"

class QWidget;

namespace ctl {

// Places a child where a window's design puts it: left, top, width and height in twips.
CONTROLRT_EXPORT void placeInTwips(QWidget *widget, double left, double top, double width,
                                   double height);

} // namespace ctl

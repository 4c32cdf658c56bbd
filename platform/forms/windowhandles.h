#pragma once

#include <QtGlobal>

#include "controlrt_export.h"

class QWidget;

// Window numbers as a host passes them to members that take an owner or a window: a 32-bit
// number for a window or a box, given on first asking, the same for the widget's whole life and
// never given to another widget afterwards. -1, 0 and a number never given (or whose widget
// has gone) stand for no window.
namespace ctl {

// The number of `widget`; 0 for none.
CONTROLRT_EXPORT qint32 windowHandle(QWidget *widget);
// The widget a number stands for, or null.
CONTROLRT_EXPORT QWidget *widgetFromHandle(qint32 handle);

} // namespace ctl

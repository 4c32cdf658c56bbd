#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where the windows of a desktop go on a screen: the first one, the main window, at the top
// left; each other one wholly on the screen, where it covers the least of the windows placed
// before it (largest first), as high and then as far left as can be. The main window shrinks,
// down to `mainMinimum`, while that leaves the others more room. `sizes` are outer sizes (with
// the window manager's frame); the result holds one outer rectangle for each, in their order.
QList<QRect> arrangeWindows(const QRect &screen, const QList<QSize> &sizes,
                            const QSize &mainMinimum);

// The area of the screen two or more of the rectangles cover, counted once per extra layer.
qint64 overlappingArea(const QList<QRect> &rects);

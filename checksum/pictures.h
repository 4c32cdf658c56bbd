#pragma once

#include <QPixmap>
#include <QSize>

// The checksum control's pictures, drawn at the size they are shown at.
namespace Pictures {

// The control's face and the about box's emblem: a check mark over a row of bits.
QPixmap emblem(const QSize &size);

// The about box's background.
QPixmap background(const QSize &size);

} // namespace Pictures

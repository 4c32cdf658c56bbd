#pragma once

#include <QFont>
#include <QString>
#include <span>

#include "controlrt_export.h"

namespace ctl {

// The fonts the windows' designs name (Windows faces a Linux desktop lacks) and what draws
// them here: one of the families every supported machine has (Liberation, DejaVu), at a size
// scaled so that each caption still fits the control the design gives it, in twips. Every
// window asks for its font here by the design's name and size; a name the table lacks is
// used as it stands.
struct FontSubstitute {
    const char *design; // the face the design names
    const char *family; // the face drawn instead
    double scale;       // its size against the design's
};

// The table, one row per design face.
CONTROLRT_EXPORT std::span<const FontSubstitute> fontSubstitutes();

// The font that draws the design's `family` at `points` (with its fraction of a point).
CONTROLRT_EXPORT QFont designFont(const QString &family, double points, bool bold = false);

} // namespace ctl

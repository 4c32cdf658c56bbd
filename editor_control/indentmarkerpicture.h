#pragma once

#include <QStringList>
#include <algorithm>

// An indent marker's size, twips.
constexpr double kIndentMarkerWidth = 135;
constexpr double kIndentMarkerHeight = 120;

// The indent marker's picture pointing up: a tip at the middle of the top row widening to the
// full width at the fifth row, above a body of three more rows.
inline QStringList indentMarkerPicture(bool pointingUp)
{
    QStringList rows = {
        QStringLiteral("....#...."), QStringLiteral("...#o#..."), QStringLiteral("..#ooo#.."),
        QStringLiteral(".#ooooo#."), QStringLiteral("#ooooooo#"), QStringLiteral("#ooooooo#"),
        QStringLiteral("#ooooooo#"), QStringLiteral("#########"),
    };
    if (!pointingUp)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

#pragma once

#include <QMetaType>
#include <cstdint>

#include "tfontinfo.h"

// A paragraph style: the five lengths count grid steps of 4 screen pixels (the unit of the
// paragraph commands), the line spacing twentieths of a line (above 100: exact twips).
struct TParaStyle {
    float LineSpacing = 0;
    float LeftIndent = 0;
    float Line1Indent = 0; // from LeftIndent, positive to the right
    float RightIndent = 0;
    float SpaceBefore = 0;
    float SpaceAfter = 0;
    std::int16_t Alignment = 0; // 1 left, 2 right, 3 centre, 4 justified; 0 none chosen
    TFontInfo font;
};

Q_DECLARE_METATYPE(TFontInfo)
Q_DECLARE_METATYPE(TParaStyle)

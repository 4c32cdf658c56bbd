#pragma once

#include <QtGlobal>

namespace ctl {

// A rectangle in twips, by its edges.
struct TwipsRect {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;
    bool operator==(const TwipsRect &) const = default;
};

// A range of characters; lastChar -1 stands for the end of the text.
struct CharRange {
    qint32 firstChar = 0;
    qint32 lastChar = -1;
};

// A request to format one page of text: the device to draw into (hdc), the device whose
// resolution lays the text out (hdcTarget, hdc when 0), where the text goes on the page
// (rectRegion, twips from the corner of the device's printable area), the whole page
// (rectPage) and the characters to place (ChrRg).
struct FormatRange {
    qint32 hdc = 0;
    qint32 hdcTarget = 0;
    TwipsRect rectRegion;
    TwipsRect rectPage;
    CharRange ChrRg;
};

} // namespace ctl

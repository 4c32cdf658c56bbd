#pragma once

#include <QList>
#include <QMetaType>
#include <QTextFormat>
#include <cstdint>

#include "controlrt_export.h"

class QTextBlockFormat;
class QTextCharFormat;

// Formats the rich text box keeps exactly as set, as user properties on Qt's text formats.
// Lengths are whole twips; Qt's own layout fields (pixels, percentages) are derived from them by
// applyBlockLayout and applyCharLayout, so what is set reads back unchanged whatever the
// resolution of the screen.
namespace ctl {

namespace TextProperty {
enum : int {
    // On QTextBlockFormat (int twips unless noted; an absent property reads 0).
    LeftIndentTwips = QTextFormat::UserProperty + 0x5200,
    RightIndentTwips,
    FirstLineIndentTwips, // relative to the left indent; negative for a hanging first line
    SpaceBeforeTwips,
    SpaceAfterTwips,
    // Line spacing as RTF states it: 0 single; with LineSpacingMultiple, a multiple of single
    // spacing in 240ths; otherwise at least this height when positive, exactly -value when
    // negative.
    LineSpacingTwips,
    LineSpacingMultiple, // bool
    TabStops,            // QList<ctl::TabStop>, in ascending position

    // On QTextListFormat.
    ListStart, // int: the number of the first item (1 when absent)

    // On QTextCharFormat.
    FontCharset,              // int: the RTF character set of the run's font (0 when absent)
    BaselineOffsetHalfPoints, // int: raised (positive) or lowered (negative) text, half points
    Hidden,                   // bool: hidden text

    // On QTextImageFormat.
    ImageWidthTwips,
    ImageHeightTwips,

    // On QTextBlockFormat: the document's default tab width (RTF's 720 when absent).
    DefaultTabTwips,
};
} // namespace TextProperty

// One tab stop of a paragraph.
struct TabStop {
    enum class Kind : std::uint8_t { Left, Center, Right, Decimal, Bar };
    enum class Leader : std::uint8_t {
        None,
        Dots,
        MiddleDots,
        Hyphens,
        Underline,
        ThickLine,
        Equals
    };

    int positionTwips = 0;
    Kind kind = Kind::Left;
    Leader leader = Leader::None;

    friend bool operator==(const TabStop &, const TabStop &) = default;
};

// Document layout units (pixels at the screen's logical resolution) for a length in twips.
CONTROLRT_EXPORT qreal layoutFromTwips(int twips);

// A twips property of a block format; when the format lacks it, the value is derived from Qt's
// own layout field (a format that did not come through these helpers).
CONTROLRT_EXPORT int blockTwips(const QTextBlockFormat &format, int property);

// The block's tab stops, from TabStops or else from Qt's tab positions.
CONTROLRT_EXPORT QList<TabStop> tabStops(const QTextBlockFormat &format);

// Sets a twips property (removing it when 0) and refreshes Qt's layout fields.
CONTROLRT_EXPORT void setBlockTwips(QTextBlockFormat &format, int property, int twips,
                                    bool listItem = false);

// Sets the tab stops (removing the property when empty) and refreshes Qt's layout fields.
CONTROLRT_EXPORT void setTabStops(QTextBlockFormat &format, const QList<TabStop> &stops,
                                  bool listItem = false);

// Derives Qt's margins, indent, line height and tab positions from the twips properties. A list
// item with a hanging first line starts its text at the left indent, where its marker hangs; its
// marker is drawn with the document's number (markListItem in listmarkers.h). Tab stops and the
// default tab grid are measured from the left margin, where the ruler shows them, while Qt
// measures tabs from where a line's text starts: Qt gets each stop right of the first line's
// start, less that start, and after them the grid's stops from the margin.
CONTROLRT_EXPORT void applyBlockLayout(QTextBlockFormat &format, bool listItem = false);

// Derives Qt's baseline offset from BaselineOffsetHalfPoints and the font size.
CONTROLRT_EXPORT void applyCharLayout(QTextCharFormat &format);

// The format of text that takes the format of a place in a document: the same font, size, colour
// and style, without what would make each character a picture or a table cell (at a picture, or
// in an empty cell), hidden or highlighted.
CONTROLRT_EXPORT QTextCharFormat textFormatOf(const QTextCharFormat &format);

// The format of a paragraph that takes another's: the same, in no list (a list item's lengths laid
// out as a paragraph's outside a list).
CONTROLRT_EXPORT QTextBlockFormat paragraphFormatOutsideLists(const QTextBlockFormat &format);

} // namespace ctl

Q_DECLARE_METATYPE(ctl::TabStop)

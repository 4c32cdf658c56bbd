/*
 * Maps paragraph lengths, line spacing, tab positions and baseline offsets onto twips properties
 * of Qt block and character formats, passing storage to the textformats helpers. The baseline
 * offset is stored twice: as half points, which RTF can carry, and as exact twips, which are read
 * back only while both still agree. The line spacing and baseline setters clear their properties
 * when given zero.
 */
#include "richtext/formattwips.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <cmath>

#include "richtext/textformats.h"

namespace ctl::formattwips {

namespace {

// SpaceAfter falls through to the final return, which also covers any value outside the enum.
int propertyOf(Length length)
{
    switch (length) {
    case Length::LeftIndent:
        return TextProperty::LeftIndentTwips;
    case Length::RightIndent:
        return TextProperty::RightIndentTwips;
    case Length::FirstLineIndent:
        return TextProperty::FirstLineIndentTwips;
    case Length::SpaceBefore:
        return TextProperty::SpaceBeforeTwips;
    case Length::SpaceAfter:
        break;
    }
    return TextProperty::SpaceAfterTwips;
}

// The offset exactly as the box was given it, next to the codec's half points (RTF cannot hold
// an odd number of twips); it counts only while the half points still agree with it.
constexpr int kBaselineOffsetTwips = QTextFormat::UserProperty + 0x5300;

// Rounds to the nearest half point, with halves going away from zero: 15 twips gives 2, -15 gives
// -2 and 14 gives 1.
int halfPointsOf(int twips)
{
    return int(std::lround(twips / 10.0));
}

} // namespace

int get(const QTextBlockFormat &format, Length length)
{
    return blockTwips(format, propertyOf(length));
}

void set(QTextBlockFormat &format, Length length, int twips)
{
    setBlockTwips(format, propertyOf(length), twips);
}

LineSpacing lineSpacing(const QTextBlockFormat &format)
{
    return {format.intProperty(TextProperty::LineSpacingTwips),
            format.boolProperty(TextProperty::LineSpacingMultiple)};
}

void setLineSpacing(QTextBlockFormat &format, LineSpacing spacing)
{
    if (spacing.twips == 0)
        format.clearProperty(TextProperty::LineSpacingTwips);
    else
        format.setProperty(TextProperty::LineSpacingTwips, spacing.twips);
    // The multiple flag only has a meaning with a nonzero value, so setting {0, true} reads back
    // as {0, false}.
    if (spacing.twips != 0 && spacing.multiple)
        format.setProperty(TextProperty::LineSpacingMultiple, true);
    else
        format.clearProperty(TextProperty::LineSpacingMultiple);
}

QList<int> tabPositions(const QTextBlockFormat &format)
{
    QList<int> positions;
    for (const TabStop &stop : tabStops(format))
        positions.append(stop.positionTwips);
    return positions;
}

void setTabPositions(QTextBlockFormat &format, const QList<int> &positions)
{
    // Stops keep their kind and leader where a position stays at the same index.
    const QList<TabStop> old = tabStops(format);
    QList<TabStop> stops;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        // Positions past the old list start from a default TabStop, and old stops past the new
        // count are dropped.
        TabStop stop = i < old.size() ? old.at(i) : TabStop{};
        stop.positionTwips = positions.at(i);
        stops.append(stop);
    }
    setTabStops(format, stops);
}

void applyLayout(QTextBlockFormat &format, bool listItem)
{
    applyBlockLayout(format, listItem);
}

int baselineOffset(const QTextCharFormat &format)
{
    const int halfPoints = format.intProperty(TextProperty::BaselineOffsetHalfPoints);
    // If the half points were changed without the twips, the twips no longer match. For example,
    // 25 twips is stored as 3 half points; if the half points then become 4, this returns 40.
    if (format.hasProperty(kBaselineOffsetTwips)) {
        const int twips = format.intProperty(kBaselineOffsetTwips);
        if (halfPointsOf(twips) == halfPoints)
            return twips;
    }
    return halfPoints * 10;
}

void setBaselineOffset(QTextCharFormat &format, int twips)
{
    if (twips == 0) {
        format.clearProperty(TextProperty::BaselineOffsetHalfPoints);
        format.clearProperty(kBaselineOffsetTwips);
    } else {
        format.setProperty(TextProperty::BaselineOffsetHalfPoints, halfPointsOf(twips));
        format.setProperty(kBaselineOffsetTwips, twips);
    }
    // Runs after both properties have changed, so the layout fields follow the new half points.
    applyCharLayout(format);
}

} // namespace ctl::formattwips

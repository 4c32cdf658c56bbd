/*
 * Converts paragraph and character lengths between whole-twips user properties and Qt's own layout
 * fields, which are in pixels or percentages. The setters store twips and then call
 * applyBlockLayout, which rewrites Qt's margins, text indent, line height and tab positions from
 * those twips. blockTwips and tabStops read the twips back, and fall back to Qt's fields only for
 * formats that lack the user properties. kLengthFields is the one table both directions use to
 * pair each length with its Qt field and axis. textFormatOf and paragraphFormatOutsideLists strip
 * object, hidden, highlight or list properties, so that a copied format can serve plain text or a
 * paragraph outside a list.
 */
#include "textformats.h"

#include <algorithm>

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextOption>
#include <cmath>

#include "core/conversions.h"
#include "listmarkers.h"

namespace ctl {
namespace {

// The paragraph lengths and the Qt layout field each one drives.
struct LengthField {
    int property;
    int qtProperty;
    // Picks the screen resolution used for conversion: twipsPerPixelX when true, twipsPerPixelY
    // when false.
    bool horizontal;
};
constexpr LengthField kLengthFields[] = {
    {TextProperty::LeftIndentTwips, QTextFormat::BlockLeftMargin, true},
    {TextProperty::RightIndentTwips, QTextFormat::BlockRightMargin, true},
    {TextProperty::FirstLineIndentTwips, QTextFormat::TextIndent, true},
    {TextProperty::SpaceBeforeTwips, QTextFormat::BlockTopMargin, false},
    {TextProperty::SpaceAfterTwips, QTextFormat::BlockBottomMargin, false},
};

// Linear lookup in kLengthFields; nullptr for properties that have no single Qt field, such as
// line spacing and tab stops.
const LengthField *lengthField(int property)
{
    for (const LengthField &f : kLengthFields)
        if (f.property == property)
            return &f;
    return nullptr;
}

// Vertical lengths (space before and after, line heights) use the Y resolution; the exported
// layoutFromTwips uses X.
qreal layoutFromTwipsY(int twips)
{
    return twips / twipsPerPixelY();
}

// Rounds to the nearest twip. For example, at 15 twips per pixel, 48 layout units give 720.
int twipsFromLayout(qreal units, bool horizontal)
{
    const double perPixel = horizontal ? twipsPerPixelX() : twipsPerPixelY();
    return int(std::lround(units * perPixel));
}

// The properties that make a character format an object's: its kind and the object it is, a
// picture's, a table cell's.
struct PropertyRange {
    int first;
    int last;
};
// Each range is inclusive, so every property id lying between `first` and `last` is treated as an
// object's.
constexpr PropertyRange kObjectProperties[] = {
    {QTextFormat::ObjectIndex, QTextFormat::ObjectIndex},
    {QTextFormat::ObjectType, QTextFormat::ObjectType},
    {QTextFormat::TableCellRowSpan, QTextFormat::TableCellRightBorderBrush},
    {QTextFormat::ImageName, QTextFormat::ImageQuality},
    {TextProperty::ImageWidthTwips, TextProperty::ImageHeightTwips},
};

// Single spacing in RTF's multiple-line unit.
constexpr int kSingleLine = 240;

// Qt's tab kinds for ours; bar tabs draw a line and move nothing, so Qt gets none.
QTextOption::TabType qtTabType(TabStop::Kind kind)
{
    switch (kind) {
    case TabStop::Kind::Center:
        return QTextOption::CenterTab;
    case TabStop::Kind::Right:
        return QTextOption::RightTab;
    case TabStop::Kind::Decimal:
        return QTextOption::DelimiterTab;
    default:
        return QTextOption::LeftTab;
    }
}

// The reverse of qtTabType. Any DelimiterTab reads back as Decimal, whatever its delimiter; Bar
// never comes back, since Qt is never given one.
TabStop::Kind tabKind(QTextOption::TabType type)
{
    switch (type) {
    case QTextOption::CenterTab:
        return TabStop::Kind::Center;
    case QTextOption::RightTab:
        return TabStop::Kind::Right;
    case QTextOption::DelimiterTab:
        return TabStop::Kind::Decimal;
    default:
        return TabStop::Kind::Left;
    }
}

// The widest line a tab grid is laid out for: 22 inches, RTF's widest paper; and at most so many
// of the grid's stops.
constexpr long long kWidestLineTwips = 31680;
// Caps how many grid stops are appended after the explicit ones.
constexpr int kMostGridStops = 128;
constexpr int kDefaultTabTwips = 720;

// Qt's tabs for a paragraph whose first line's text starts `lineStart` twips from the margin.
QList<QTextOption::Tab> qtTabs(const QTextBlockFormat &format, long long lineStart)
{
    QList<QTextOption::Tab> tabs;
    // Starts at the line start, so the grid resumes after whichever lies further right: the line
    // start or the last stop.
    long long last = lineStart;
    const QList<TabStop> stops = format.property(TextProperty::TabStops).value<QList<TabStop>>();
    for (const TabStop &stop : stops)
        if (stop.kind != TabStop::Kind::Bar && stop.positionTwips > lineStart) {
            tabs.append(QTextOption::Tab(qreal(stop.positionTwips - lineStart) / twipsPerPixelX(),
                                         qtTabType(stop.kind), QLatin1Char('.')));
            last = std::max<long long>(last, stop.positionTwips);
        }
    // The stops keep the order they were written in; Qt's layout needs them ascending.
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const QTextOption::Tab &a, const QTextOption::Tab &b) {
                         return a.position < b.position;
                     });
    // Qt's own grid after the stops counts from the line's start: from any other start, the
    // grid's stops are given.
    const long long grid = format.hasProperty(TextProperty::DefaultTabTwips)
                               ? format.intProperty(TextProperty::DefaultTabTwips)
                               : kDefaultTabTwips;
    // With a start of 0, Qt's own grid already falls on the margin grid. A grid of 0 would divide
    // by zero below.
    if (lineStart == 0 || grid <= 0)
        return tabs;
    // Keeps a far-left start from spending all 128 grid stops left of the widest line.
    last = std::max(last, -kWidestLineTwips);
    // The first grid multiple strictly after `last`, floored toward minus infinity. Examples: last
    // 1000, grid 720 gives 1440; last 1440 gives 2160; last -1000 gives -720.
    long long at = (last / grid - (last < 0 && last % grid != 0 ? 1 : 0) + 1) * grid;
    // Each grid stop lies beyond every explicit stop, so the list stays ascending without another
    // sort.
    for (int n = 0; at <= kWidestLineTwips && n < kMostGridStops; at += grid, ++n)
        tabs.append(
            QTextOption::Tab(qreal(at - lineStart) / twipsPerPixelX(), QTextOption::LeftTab));
    return tabs;
}

} // namespace

qreal layoutFromTwips(int twips)
{
    return twips / twipsPerPixelX();
}

int blockTwips(const QTextBlockFormat &format, int property)
{
    if (format.hasProperty(property))
        return property == TextProperty::LineSpacingMultiple ? int(format.boolProperty(property))
                                                             : format.intProperty(property);
    if (const LengthField *f = lengthField(property))
        return format.hasProperty(f->qtProperty)
                   ? twipsFromLayout(format.doubleProperty(f->qtProperty), f->horizontal)
                   : 0;
    // Derived from Qt's line height by the RTF sign rule. Proportional 150% gives 150 × 240 / 100
    // = 360; a minimum height gives positive twips; a fixed height gives negative twips.
    if (property == TextProperty::LineSpacingTwips ||
        property == TextProperty::LineSpacingMultiple) {
        const qreal height = format.lineHeight();
        int twips = 0;
        switch (format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            twips = int(std::lround(height * kSingleLine / 100.0));
            break;
        case QTextBlockFormat::MinimumHeight:
            twips = twipsFromLayout(height, false);
            break;
        case QTextBlockFormat::FixedHeight:
            twips = -twipsFromLayout(height, false);
            break;
        default:
            break;
        }
        if (property == TextProperty::LineSpacingMultiple)
            return format.lineHeightType() == QTextBlockFormat::ProportionalHeight ? 1 : 0;
        return twips;
    }
    // Any other property that is absent reads 0.
    return 0;
}

QList<TabStop> tabStops(const QTextBlockFormat &format)
{
    if (format.hasProperty(TextProperty::TabStops))
        return format.property(TextProperty::TabStops).value<QList<TabStop>>();
    // Indents in twips: Qt's tabs were derived here, a grid's at most.
    if (format.hasProperty(TextProperty::LeftIndentTwips) ||
        format.hasProperty(TextProperty::FirstLineIndentTwips))
        return {};
    QList<TabStop> stops;
    // For a format that came from elsewhere: each Qt tab is converted back at the X resolution,
    // with no leader.
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    for (const QTextOption::Tab &tab : tabs)
        stops.append({twipsFromLayout(tab.position, true), tabKind(tab.type), {}});
    return stops;
}

void setBlockTwips(QTextBlockFormat &format, int property, int twips, bool listItem)
{
    // A value of 0 removes the property, so an absent property and a zero one read the same. Any
    // nonzero value sets LineSpacingMultiple to true.
    if (twips == 0)
        format.clearProperty(property);
    else if (property == TextProperty::LineSpacingMultiple)
        format.setProperty(property, true);
    else
        format.setProperty(property, twips);
    // Qt's fields are refreshed on every change, so they never lag behind the twips.
    applyBlockLayout(format, listItem);
}

void setTabStops(QTextBlockFormat &format, const QList<TabStop> &stops, bool listItem)
{
    // The list is stored in the caller's order. qtTabs sorts only the copy it gives Qt.
    if (stops.isEmpty())
        format.clearProperty(TextProperty::TabStops);
    else
        format.setProperty(TextProperty::TabStops, QVariant::fromValue(stops));
    applyBlockLayout(format, listItem);
}

void applyBlockLayout(QTextBlockFormat &format, bool listItem)
{
    markListItem(format, listItem);
    for (const LengthField &f : kLengthFields) {
        // An absent twips property clears Qt's field, so Qt's fields mirror only the twips.
        if (!format.hasProperty(f.property)) {
            format.clearProperty(f.qtProperty);
            continue;
        }
        int twips = format.intProperty(f.property);
        // Only Qt's indent is clamped; the stored twips stay negative, so the hang reads back
        // unchanged.
        if (listItem && f.property == TextProperty::FirstLineIndentTwips && twips < 0)
            twips = 0;
        format.setProperty(f.qtProperty,
                           f.horizontal ? layoutFromTwips(twips) : layoutFromTwipsY(twips));
    }

    // Example: 360 with Multiple set gives 150% proportional; 360 without it gives a minimum of
    // 360 twips; -360 gives a fixed height of 360 twips.
    const int line = format.intProperty(TextProperty::LineSpacingTwips);
    if (line == 0) {
        format.clearProperty(QTextFormat::LineHeight);
        format.clearProperty(QTextFormat::LineHeightType);
    } else if (format.boolProperty(TextProperty::LineSpacingMultiple)) {
        format.setLineHeight(line * 100.0 / kSingleLine, QTextBlockFormat::ProportionalHeight);
    } else if (line > 0) {
        format.setLineHeight(layoutFromTwipsY(line), QTextBlockFormat::MinimumHeight);
    } else {
        format.setLineHeight(layoutFromTwipsY(-line), QTextBlockFormat::FixedHeight);
    }

    // Computed in long long, so summing two int properties cannot overflow. Left 1440 with first
    // line -360 gives 1080; in a list item it gives 1440.
    const long long firstLine = format.intProperty(TextProperty::FirstLineIndentTwips);
    const long long lineStart = format.intProperty(TextProperty::LeftIndentTwips) +
                                (listItem && firstLine < 0 ? 0 : firstLine);
    const QList<QTextOption::Tab> tabs = qtTabs(format, lineStart);
    // With no tabs, the property is cleared and Qt falls back to its own grid.
    if (tabs.isEmpty())
        format.clearProperty(QTextFormat::TabPositions);
    else
        format.setTabPositions(tabs);
}

void applyCharLayout(QTextCharFormat &format)
{
    const int halfPoints = format.intProperty(TextProperty::BaselineOffsetHalfPoints);
    if (halfPoints == 0) {
        format.clearProperty(QTextFormat::TextBaselineOffset);
        return;
    }
    // Falls back to 12 points when no size is set. The offset is a percentage of the size: 6 half
    // points on 12 pt gives 3 / 12 × 100 = 25%. It is fixed at the time of the call, so a later
    // size change needs this to run again.
    const qreal size = format.fontPointSize() > 0 ? format.fontPointSize() : 12.0;
    format.setBaselineOffset(halfPoints / 2.0 / size * 100.0);
}

QTextCharFormat textFormatOf(const QTextCharFormat &format)
{
    QTextCharFormat text = format;
    text.clearBackground(); // a highlight, or an empty cell's colour: the text is not marked
    text.clearProperty(TextProperty::Hidden);
    // Keys are taken from the source format while properties are cleared on the copy; each key is
    // checked against every range.
    const QList<int> properties = format.properties().keys();
    for (const int property : properties)
        for (const PropertyRange &range : kObjectProperties)
            if (property >= range.first && property <= range.last)
                text.clearProperty(property);
    return text;
}

QTextBlockFormat paragraphFormatOutsideLists(const QTextBlockFormat &format)
{
    if (!format.hasProperty(QTextFormat::ObjectIndex)) // the list it belongs to
        return format;
    QTextBlockFormat paragraph = format;
    // Without ObjectIndex and laid out with listItem false, a negative first-line indent reaches
    // Qt again as a hanging line.
    paragraph.clearProperty(QTextFormat::ObjectIndex);
    applyBlockLayout(paragraph, false);
    return paragraph;
}

} // namespace ctl

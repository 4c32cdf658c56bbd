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
    bool horizontal;
};
constexpr LengthField kLengthFields[] = {
    {TextProperty::LeftIndentTwips, QTextFormat::BlockLeftMargin, true},
    {TextProperty::RightIndentTwips, QTextFormat::BlockRightMargin, true},
    {TextProperty::FirstLineIndentTwips, QTextFormat::TextIndent, true},
    {TextProperty::SpaceBeforeTwips, QTextFormat::BlockTopMargin, false},
    {TextProperty::SpaceAfterTwips, QTextFormat::BlockBottomMargin, false},
};

const LengthField *lengthField(int property)
{
    for (const LengthField &f : kLengthFields)
        if (f.property == property)
            return &f;
    return nullptr;
}

qreal layoutFromTwipsY(int twips)
{
    return twips / twipsPerPixelY();
}

int twipsFromLayout(qreal units, bool horizontal)
{
    const double perPixel = horizontal ? twipsPerPixelX() : twipsPerPixelY();
    return int(std::lround(units * perPixel));
}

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
    return 0;
}

QList<TabStop> tabStops(const QTextBlockFormat &format)
{
    if (format.hasProperty(TextProperty::TabStops))
        return format.property(TextProperty::TabStops).value<QList<TabStop>>();
    QList<TabStop> stops;
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    for (const QTextOption::Tab &tab : tabs)
        stops.append({twipsFromLayout(tab.position, true), tabKind(tab.type), {}});
    return stops;
}

void setBlockTwips(QTextBlockFormat &format, int property, int twips, bool listItem)
{
    if (twips == 0)
        format.clearProperty(property);
    else if (property == TextProperty::LineSpacingMultiple)
        format.setProperty(property, true);
    else
        format.setProperty(property, twips);
    applyBlockLayout(format, listItem);
}

void setTabStops(QTextBlockFormat &format, const QList<TabStop> &stops, bool listItem)
{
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
        if (!format.hasProperty(f.property)) {
            format.clearProperty(f.qtProperty);
            continue;
        }
        int twips = format.intProperty(f.property);
        if (listItem && f.property == TextProperty::FirstLineIndentTwips && twips < 0)
            twips = 0;
        format.setProperty(f.qtProperty,
                           f.horizontal ? layoutFromTwips(twips) : layoutFromTwipsY(twips));
    }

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

    if (!format.hasProperty(TextProperty::TabStops)) {
        format.clearProperty(QTextFormat::TabPositions);
        return;
    }
    QList<QTextOption::Tab> tabs;
    const QList<TabStop> stops = format.property(TextProperty::TabStops).value<QList<TabStop>>();
    for (const TabStop &stop : stops)
        if (stop.kind != TabStop::Kind::Bar)
            tabs.append(QTextOption::Tab(layoutFromTwips(stop.positionTwips), qtTabType(stop.kind),
                                         QLatin1Char('.')));
    // The stops keep the order they were written in; Qt's layout needs them ascending.
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const QTextOption::Tab &a, const QTextOption::Tab &b) {
                         return a.position < b.position;
                     });
    format.setTabPositions(tabs);
}

void applyCharLayout(QTextCharFormat &format)
{
    const int halfPoints = format.intProperty(TextProperty::BaselineOffsetHalfPoints);
    if (halfPoints == 0) {
        format.clearProperty(QTextFormat::TextBaselineOffset);
        return;
    }
    const qreal size = format.fontPointSize() > 0 ? format.fontPointSize() : 12.0;
    format.setBaselineOffset(halfPoints / 2.0 / size * 100.0);
}

} // namespace ctl

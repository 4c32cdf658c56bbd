#include "richtext/formattwips.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <algorithm>

#include "core/conversions.h"

namespace ctl::formattwips {

namespace {

enum Property : int {
    LeftIndentTwips = QTextFormat::UserProperty + 0x5300,
    RightIndentTwips,
    FirstLineIndentTwips,
    SpaceBeforeTwips,
    SpaceAfterTwips,
    LineSpacingTwips,
    LineSpacingMultiple,
    TabPositionsTwips,
    BaselineOffsetTwips,
};

int propertyOf(Length length)
{
    switch (length) {
    case Length::LeftIndent:
        return LeftIndentTwips;
    case Length::RightIndent:
        return RightIndentTwips;
    case Length::FirstLineIndent:
        return FirstLineIndentTwips;
    case Length::SpaceBefore:
        return SpaceBeforeTwips;
    case Length::SpaceAfter:
        break;
    }
    return SpaceAfterTwips;
}

qreal pixelsX(int twips)
{
    return twips / twipsPerPixelX();
}

qreal pixelsY(int twips)
{
    return twips / twipsPerPixelY();
}

} // namespace

int get(const QTextBlockFormat &format, Length length)
{
    return format.intProperty(propertyOf(length));
}

void set(QTextBlockFormat &format, Length length, int twips)
{
    if (twips == 0)
        format.clearProperty(propertyOf(length));
    else
        format.setProperty(propertyOf(length), twips);
}

LineSpacing lineSpacing(const QTextBlockFormat &format)
{
    return {format.intProperty(LineSpacingTwips), format.boolProperty(LineSpacingMultiple)};
}

void setLineSpacing(QTextBlockFormat &format, LineSpacing spacing)
{
    if (spacing.twips == 0) {
        format.clearProperty(LineSpacingTwips);
        format.clearProperty(LineSpacingMultiple);
        return;
    }
    format.setProperty(LineSpacingTwips, spacing.twips);
    if (spacing.multiple)
        format.setProperty(LineSpacingMultiple, true);
    else
        format.clearProperty(LineSpacingMultiple);
}

QList<int> tabPositions(const QTextBlockFormat &format)
{
    return format.property(TabPositionsTwips).value<QList<int>>();
}

void setTabPositions(QTextBlockFormat &format, const QList<int> &positions)
{
    if (positions.isEmpty())
        format.clearProperty(TabPositionsTwips);
    else
        format.setProperty(TabPositionsTwips, QVariant::fromValue(positions));
}

void applyLayout(QTextBlockFormat &format, bool listItem)
{
    const int left = get(format, Length::LeftIndent);
    const int first = get(format, Length::FirstLineIndent);
    format.setLeftMargin(pixelsX(left));
    format.setTextIndent(listItem && first < 0 ? 0 : pixelsX(first));
    format.setRightMargin(pixelsX(get(format, Length::RightIndent)));
    format.setTopMargin(pixelsY(get(format, Length::SpaceBefore)));
    format.setBottomMargin(pixelsY(get(format, Length::SpaceAfter)));

    const LineSpacing spacing = lineSpacing(format);
    if (spacing.twips == 0)
        format.setLineHeight(100, QTextBlockFormat::SingleHeight);
    else if (spacing.multiple)
        format.setLineHeight(spacing.twips * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    else if (spacing.twips > 0)
        format.setLineHeight(pixelsY(spacing.twips), QTextBlockFormat::MinimumHeight);
    else
        format.setLineHeight(pixelsY(-spacing.twips), QTextBlockFormat::FixedHeight);

    QList<int> positions = tabPositions(format);
    std::sort(positions.begin(), positions.end());
    QList<QTextOption::Tab> tabs;
    for (int position : positions)
        tabs.append(QTextOption::Tab(pixelsX(position), QTextOption::LeftTab));
    format.setTabPositions(tabs);
}

int baselineOffset(const QTextCharFormat &format)
{
    return format.intProperty(BaselineOffsetTwips);
}

void setBaselineOffset(QTextCharFormat &format, int twips)
{
    if (twips == 0) {
        format.clearProperty(BaselineOffsetTwips);
        format.clearProperty(QTextFormat::TextBaselineOffset);
        return;
    }
    format.setProperty(BaselineOffsetTwips, twips);
    const qreal points =
        format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : 12;
    format.setBaselineOffset(twips / (points * 20) * 100);
}

} // namespace ctl::formattwips

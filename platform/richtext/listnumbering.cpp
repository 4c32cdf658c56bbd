/*
 * Builds list item markers. The number is the list's start plus the block's zero-based index from
 * QTextList::itemNumber. The marker text is the prefix, then the number in decimal, letter or
 * roman form, then the suffix. Bullet lists and all other styles give empty text.
 */
#include "listnumbering.h"

#include <QTextBlock>
#include <QTextList>

#include "textformats.h"

namespace ctl {
namespace {

QString romanNumber(int n, bool upper)
{
    static constexpr struct {
        int value;
        const char *digits;
    } kRoman[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                  {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                  {5, "v"},    {4, "iv"},   {1, "i"}};
    QString s;
    // Subtracts greedily through the table, which includes the subtractive pairs: 1994 gives m,
    // cm, xc, iv, which is mcmxciv. Numbers of 4000 and above repeat m.
    for (const auto &r : kRoman)
        for (; n >= r.value; n -= r.value)
            s += QLatin1String(r.digits);
    return upper ? s.toUpper() : s;
}

QString letterNumber(int n, bool upper)
{
    QString s;
    // Bijective base 26 with no zero digit. For 27, (27-1)%26 = 0 gives 'a' and n becomes 1, which
    // gives another 'a', so the result is "aa". For 26 the result is "z".
    for (; n > 0; n = (n - 1) / 26)
        s.prepend(QChar((upper ? 'A' : 'a') + (n - 1) % 26));
    return s;
}

QString numberText(QTextListFormat::Style style, int n)
{
    // Zero and negative numbers, such as from a list that starts at 0, have no letter or roman
    // form, so they show as plain decimals.
    if (n <= 0)
        return QString::number(n);
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
        return letterNumber(n, style == QTextListFormat::ListUpperAlpha);
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        return romanNumber(n, style == QTextListFormat::ListUpperRoman);
    default:
        return QString::number(n);
    }
}

} // namespace

int listStart(const QTextListFormat &format)
{
    return format.hasProperty(TextProperty::ListStart) ? format.intProperty(TextProperty::ListStart)
                                                       : 1;
}

QString listNumberSuffix(const QTextListFormat &format)
{
    return format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                             : QStringLiteral(".");
}

int listItemNumber(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    // A list that starts at 5, with the block as its third item (index 2), gives 7.
    return list ? listStart(list->format()) + list->itemNumber(block) : 0;
}

QString listItemText(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    if (!list)
        return QString();
    const QTextListFormat format = list->format();
    switch (format.style()) {
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        return format.numberPrefix() + numberText(format.style(), listItemNumber(block)) +
               listNumberSuffix(format);
    default:
        return QString();
    }
}

} // namespace ctl

#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// Text comparison without regard to letter case, as the name analyser compares, searches and
// replaces. Case is mapped one character to one character, so a position found in a
// lower-cased copy is the same position in the original text.
namespace latin {

inline char16_t lowerChar(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    const char32_t l = QChar::toLower(char32_t(c));
    return l > 0xFFFF ? c : char16_t(l);
}

inline char16_t upperChar(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    const char32_t u = QChar::toUpper(char32_t(c));
    return u > 0xFFFF ? c : char16_t(u);
}

// The text in lower (upper) case, of the same length.
QString lower(QStringView text);
QString upper(QStringView text);

// True when both texts are the same, case aside.
bool sameText(QStringView a, QStringView b);
bool startsWithText(QStringView text, QStringView prefix);
bool endsWithText(QStringView text, QStringView suffix);

// Index of the first (last) occurrence of `what` in `text` from index `from`, case aside;
// -1 when there is none.
qsizetype findText(QStringView text, QStringView what, qsizetype from = 0);
qsizetype findLastText(QStringView text, QStringView what);
inline bool containsText(QStringView text, QStringView what)
{
    return findText(text, what) >= 0;
}

// Replaces every occurrence of `what` (found case aside, left to right, never in text already
// replaced) by `by` exactly as written. True when something was replaced.
bool replaceText(QString &text, QStringView what, QStringView by);

// The text without leading and trailing spaces (only the space character: a no-break space
// or a tab is text).
QStringView trimSpaces(QStringView text);
inline bool isBlank(QStringView text)
{
    return trimSpaces(text).isEmpty();
}

} // namespace latin

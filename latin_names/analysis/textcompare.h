#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <bit>
#include <cstdint>
#include <cstring>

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

// Index of the first `c` in `text` from index `from`, or -1. Names are short: four characters
// at a time in a plain integer beats a vectorised search behind a call.
inline qsizetype findChar(QStringView text, char16_t c, qsizetype from = 0)
{
    const char16_t *t = reinterpret_cast<const char16_t *>(text.data());
    const qsizetype n = text.size();
    qsizetype i = from < 0 ? 0 : from;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0001000100010001ULL;
        constexpr std::uint64_t highs = 0x8000800080008000ULL;
        const std::uint64_t pattern = ones * c;
        for (; i + 4 <= n; i += 4) {
            std::uint64_t v;
            std::memcpy(&v, t + i, sizeof v);
            v ^= pattern; // a lane of zero is a hit; the lowest flagged lane is the first hit
            if (const std::uint64_t hits = (v - ones) & ~v & highs)
                return i + (std::countr_zero(hits) >> 4);
        }
    }
    for (; i < n; ++i)
        if (t[i] == c)
            return i;
    return -1;
}

// The text in lower case, of the same length (the text itself when it has no capital).
QString lower(const QString &text);

// True when `what` stands at index `at` of `text`, case aside (the caller checks the length).
inline bool sameAt(QStringView text, qsizetype at, QStringView what)
{
    const QChar *t = text.data() + at;
    const QChar *w = what.data();
    for (qsizetype i = 0; i < what.size(); ++i)
        if (t[i] != w[i] && lowerChar(t[i].unicode()) != lowerChar(w[i].unicode()))
            return false;
    return true;
}

// True when both texts are the same, case aside.
inline bool sameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && sameAt(a, 0, b);
}
inline bool startsWithText(QStringView text, QStringView prefix)
{
    return text.size() >= prefix.size() && sameAt(text, 0, prefix);
}
inline bool endsWithText(QStringView text, QStringView suffix)
{
    return text.size() >= suffix.size() && sameAt(text, text.size() - suffix.size(), suffix);
}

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
inline QStringView trimSpaces(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}
inline bool isBlank(QStringView text)
{
    return trimSpaces(text).isEmpty();
}

} // namespace latin

#include "textcompare.h"

#include <algorithm>

namespace latin {

QString lower(const QString &text)
{
    const char16_t *t = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && lowerChar(t[i]) == t[i])
        ++i;
    if (i == n)
        return text;
    QString out(n, Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    std::copy(t, t + i, dst);
    for (; i < n; ++i)
        dst[i] = lowerChar(t[i]);
    return out;
}

namespace {

// Index of the first character from `from` whose lower case is the ASCII letter `letter`.
qsizetype findLetter(QStringView text, char16_t letter, qsizetype from)
{
    const char16_t *t = reinterpret_cast<const char16_t *>(text.data());
    const qsizetype n = text.size();
    qsizetype i = from;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0001000100010001ULL;
        constexpr std::uint64_t highs = 0x8000800080008000ULL;
        constexpr std::uint64_t caseBit = 0x0020002000200020ULL;
        constexpr std::uint64_t beyondAscii = 0xFF80FF80FF80FF80ULL;
        const std::uint64_t pattern = ones * letter;
        for (; i + 4 <= n; i += 4) {
            std::uint64_t v;
            std::memcpy(&v, t + i, sizeof v);
            if (v & beyondAscii) {
                // A letter outside ASCII may have this lower case: look at each one.
                for (qsizetype k = i; k < i + 4; ++k)
                    if (lowerChar(t[k]) == letter)
                        return k;
                continue;
            }
            // In ASCII only the letter itself and its capital give the letter with bit 5 set.
            const std::uint64_t x = (v | caseBit) ^ pattern;
            if (const std::uint64_t hits = (x - ones) & ~x & highs)
                return i + (std::countr_zero(hits) >> 4);
        }
    }
    for (; i < n; ++i)
        if (lowerChar(t[i]) == letter)
            return i;
    return -1;
}

} // namespace

qsizetype findText(QStringView text, QStringView what, qsizetype from)
{
    if (from < 0)
        from = 0;
    if (what.isEmpty())
        return from <= text.size() ? from : -1;
    const qsizetype last = text.size() - what.size();
    if (last < from)
        return -1;
    // Look for one character of `what` and check the text around each hit: a character
    // without case (a dot, a dash, a space; the rarer in names the better) matches only
    // itself, an ASCII letter itself, its capital and the odd letter beyond ASCII.
    qsizetype anchor = -1;
    for (qsizetype a = 0; a < what.size(); ++a) {
        const char16_t c = what[a].unicode();
        const bool asciiLetter = char16_t((c | 0x20) - u'a') < 26;
        if (c < 0x80 && !asciiLetter && (anchor < 0 || what[anchor] == u' '))
            anchor = a;
    }
    if (anchor >= 0) {
        const char16_t a = what[anchor].unicode();
        for (qsizetype hit = findChar(text, a, from + anchor); hit >= 0 && hit - anchor <= last;
             hit = findChar(text, a, hit + 1)) {
            if (sameAt(text, hit - anchor, what))
                return hit - anchor;
        }
        return -1;
    }
    const char16_t first = lowerChar(what.front().unicode());
    if (first >= u'a' && first <= u'z') {
        for (qsizetype hit = findLetter(text, first, from); hit >= 0 && hit <= last;
             hit = findLetter(text, first, hit + 1)) {
            if (sameAt(text, hit, what))
                return hit;
        }
        return -1;
    }
    const QChar *t = text.data();
    for (qsizetype i = from; i <= last; ++i) {
        if (lowerChar(t[i].unicode()) == first && sameAt(text, i, what))
            return i;
    }
    return -1;
}

qsizetype findLastText(QStringView text, QStringView what)
{
    if (what.isEmpty())
        return text.size();
    for (qsizetype i = text.size() - what.size(); i >= 0; --i)
        if (sameAt(text, i, what))
            return i;
    return -1;
}

bool replaceText(QString &text, QStringView what, QStringView by)
{
    qsizetype at = findText(text, what);
    if (at < 0 || what.isEmpty())
        return false;
    QString out;
    out.reserve(text.size() + 8);
    qsizetype done = 0;
    while (at >= 0) {
        out.append(QStringView(text).mid(done, at - done));
        out.append(by);
        done = at + what.size();
        at = findText(text, what, done);
    }
    out.append(QStringView(text).mid(done));
    text = std::move(out);
    return true;
}

} // namespace latin

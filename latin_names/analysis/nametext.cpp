#include "nametext.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "textcompare.h"

namespace latin {

namespace {

constexpr char16_t kNoBreakSpace = 0xA0;

// True when the text has no no-break space, no `underscore`, no two spaces in a row and no
// space at either end. Most texts passed here are normalised already, so this check runs over
// eight characters at a time where the processor allows.
bool isNormalised(const char16_t *t, qsizetype n, char16_t underscore)
{
    if (t[0] == u' ' || t[n - 1] == u' ')
        return false;
    qsizetype j = 1;
#if defined(__SSE2__)
    if (n >= 9) {
        const __m128i spaces = _mm_set1_epi16(short(u' '));
        const __m128i noBreakSpaces = _mm_set1_epi16(short(kNoBreakSpace));
        const __m128i underscores = _mm_set1_epi16(short(underscore));
        auto badBlock = [&](qsizetype at) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + at));
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + at - 1));
            const __m128i bad = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi16(c, noBreakSpaces), _mm_cmpeq_epi16(c, underscores)),
                _mm_and_si128(_mm_cmpeq_epi16(c, spaces), _mm_cmpeq_epi16(p, spaces)));
            return _mm_movemask_epi8(bad) != 0;
        };
        for (; j + 8 <= n; j += 8)
            if (badBlock(j))
                return false;
        // The last characters in one more block, overlapping the one before.
        if (j < n && badBlock(n - 8))
            return false;
        j = n;
    }
#endif
    for (; j < n; ++j) {
        const char16_t c = t[j];
        if (c == kNoBreakSpace || c == underscore || (c == u' ' && t[j - 1] == u' '))
            return false;
    }
    return t[0] != kNoBreakSpace && t[0] != underscore;
}

} // namespace

QString sNormEspaces(const QString &text, bool removeUnderscores)
{
    const qsizetype n = text.size();
    const char16_t *t = reinterpret_cast<const char16_t *>(text.constData());
    if (n == 0)
        return text;
    if (isNormalised(t, n, removeUnderscores ? u'_' : kNoBreakSpace))
        return text;
    qsizetype i = 0;
    // One pass does what the successive replacements do: "___" is deleted where a left to
    // right scan of the text finds it, then spaces are collapsed and trimmed.
    QString out(n, Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data());
    std::copy(t, t + i, begin);
    char16_t *o = begin + i;
    for (; i < n; ++i) {
        char16_t c = t[i];
        if (c == u'_' && removeUnderscores) {
            if (i + 2 < n && t[i + 1] == u'_' && t[i + 2] == u'_') {
                i += 2;
                continue;
            }
            c = u' ';
        } else if (c == kNoBreakSpace) {
            c = u' ';
        }
        if (c == u' ' && (o == begin || o[-1] == u' '))
            continue;
        *o++ = c;
    }
    if (o != begin && o[-1] == u' ')
        --o;
    out.truncate(o - begin);
    return out;
}

QString sExtraitCrochetsFin(const QString &open, const QString &close, const QString &text,
                            QString &groups)
{
    auto dropFinalNoBreakSpace = [](QStringView s) {
        return !s.isEmpty() && s.back() == QChar(kNoBreakSpace) ? s.chopped(1) : s;
    };
    QString collected;
    QStringView s = dropFinalNoBreakSpace(trimSpaces(text));
    if (!endsWithText(s, close)) { // no group to cut: the usual case
        groups.clear();
        return sNormEspaces(s.size() == text.size() ? text : s.toString(), false);
    }
    while (!close.isEmpty() && endsWithText(s, close)) {
        const qsizetype o = findLastText(s, open);
        const qsizetype c = findLastText(s, close);
        if (o < 0 || c != s.size() - close.size())
            break;
        QString joined = s.mid(o, c + close.size() - o).toString();
        joined += u' ';
        joined += collected;
        collected = trimSpaces(joined).toString();
        s = dropFinalNoBreakSpace(trimSpaces(s.left(o)));
    }
    groups = sNormEspaces(collected, false);
    return sNormEspaces(s.size() == text.size() ? text : s.toString(), false);
}

QString sOteDelimite(const QString &open, const QString &close, QString &text)
{
    const qsizetype a = findText(text, open);
    const qsizetype b = findText(text, close);
    if (a >= 0 && a < b) {
        QString changed = sNormEspaces(text.left(a), false);
        changed += u' ';
        changed += trimSpaces(QStringView(text).mid(b + close.size()));
        text = changed;
    }
    return text;
}

} // namespace latin

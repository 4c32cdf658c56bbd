#include "nametext.h"

#include <algorithm>
#include <cstdint>

#include "textcompare.h"

namespace latin {

namespace {

constexpr char16_t kNoBreakSpace = 0xA0;

} // namespace

QString sNormEspaces(const QString &text, bool removeUnderscores)
{
    const qsizetype n = text.size();
    const char16_t *t = reinterpret_cast<const char16_t *>(text.constData());
    if (n == 0)
        return text;
    // Most texts are normalised already; the check runs without a branch per character so
    // that the compiler can run it over several characters at once.
    const char16_t underscore = removeUnderscores ? u'_' : kNoBreakSpace;
    std::uint16_t work =
        (t[0] == u' ') | (t[n - 1] == u' ') | (t[0] == kNoBreakSpace) | (t[0] == underscore);
    for (qsizetype j = 1; j < n; ++j) {
        const char16_t c = t[j];
        const char16_t p = t[j - 1];
        work |=
            std::uint16_t((c == kNoBreakSpace) | (c == underscore) | ((c == u' ') & (p == u' ')));
    }
    if (!work)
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

#include "nametext.h"

#include "textcompare.h"

namespace latin {

namespace {

constexpr char16_t kNoBreakSpace = 0xA0;

bool needsNormalising(QStringView text, bool removeUnderscores)
{
    if (text.isEmpty())
        return false;
    if (text.front() == u' ' || text.back() == u' ')
        return true;
    char16_t previous = 0;
    for (QChar q : text) {
        const char16_t c = q.unicode();
        if (c == kNoBreakSpace || (removeUnderscores && c == u'_') ||
            (c == u' ' && previous == u' '))
            return true;
        previous = c;
    }
    return false;
}

} // namespace

QString sNormEspaces(const QString &text, bool removeUnderscores)
{
    if (!needsNormalising(text, removeUnderscores))
        return text;
    // One pass does what the successive replacements do: "___" is deleted where a left to
    // right scan of the text finds it, then spaces are collapsed and trimmed.
    QString out;
    out.reserve(text.size());
    const QChar *t = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = t[i].unicode();
        if (removeUnderscores && c == u'_') {
            if (i + 2 < n && t[i + 1] == u'_' && t[i + 2] == u'_') {
                i += 2;
                continue;
            }
            c = u' ';
        }
        if (c == kNoBreakSpace)
            c = u' ';
        if (c == u' ' && (out.isEmpty() || out.back() == u' '))
            continue;
        out.append(QChar(c));
    }
    if (!out.isEmpty() && out.back() == u' ')
        out.chop(1);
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
    return sNormEspaces(s.toString(), false);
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

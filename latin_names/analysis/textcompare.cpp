#include "textcompare.h"

namespace latin {

QString lower(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (QChar c : text)
        *dst++ = lowerChar(c.unicode());
    return out;
}

QString upper(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (QChar c : text)
        *dst++ = upperChar(c.unicode());
    return out;
}

namespace {

bool sameAt(QStringView text, qsizetype at, QStringView what)
{
    const QChar *t = text.data() + at;
    const QChar *w = what.data();
    for (qsizetype i = 0; i < what.size(); ++i)
        if (t[i] != w[i] && lowerChar(t[i].unicode()) != lowerChar(w[i].unicode()))
            return false;
    return true;
}

} // namespace

bool sameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && sameAt(a, 0, b);
}

bool startsWithText(QStringView text, QStringView prefix)
{
    return text.size() >= prefix.size() && sameAt(text, 0, prefix);
}

bool endsWithText(QStringView text, QStringView suffix)
{
    return text.size() >= suffix.size() && sameAt(text, text.size() - suffix.size(), suffix);
}

qsizetype findText(QStringView text, QStringView what, qsizetype from)
{
    if (from < 0)
        from = 0;
    if (what.isEmpty())
        return from <= text.size() ? from : -1;
    const qsizetype last = text.size() - what.size();
    const char16_t first = lowerChar(what.front().unicode());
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

QStringView trimSpaces(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

} // namespace latin

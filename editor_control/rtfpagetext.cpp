#include "rtfpagetext.h"

#include <QByteArray>
#include <cstring>
#include <limits>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/cp1252.h"

namespace rtfpagetext {

namespace {

// The page words: what each sets, its lower limit and its default.
struct PageWord {
    QLatin1StringView word;
    int limit;
    int fallback;
    std::int32_t docParam::*number; // a whole number field
    QVariant docParam::*margin;     // or a margin, kept as read
};

const PageWord kPageWords[] = {
    {QLatin1StringView("\\paperw"), 1000, 11907, &docParam::PaperWidth, nullptr},
    {QLatin1StringView("\\paperh"), 1000, 16834, &docParam::PaperLength, nullptr},
    {QLatin1StringView("\\psz"), 1, 9, &docParam::PaperSize, nullptr},
    {QLatin1StringView("\\margl"), 250, 1140, nullptr, &docParam::LeftMargin},
    {QLatin1StringView("\\margt"), 250, 1140, nullptr, &docParam::TopMargin},
    {QLatin1StringView("\\margr"), 250, 1140, nullptr, &docParam::RightMargin},
    {QLatin1StringView("\\margb"), 250, 1140, nullptr, &docParam::BottomMargin},
    {QLatin1StringView("\\deftab"), 560, 570, &docParam::DefTabWidth, nullptr},
};
const QLatin1StringView kLandscape("\\landscape");

bool isNumeric(const QVariant &v)
{
    if (!v.isValid())
        return true; // Empty is a number
    try {
        ctl::toDouble(v);
        return true;
    } catch (const ctl::AutomationError &) {
        return false;
    }
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

// The plain text of an RTF fragment as the codec reads it: escapes decoded, control words and
// optional destinations dropped, up to "\par" or the end of the enclosing group.
QString plainText(QStringView rtf)
{
    QString out;
    QByteArray pending; // "\'hh" bytes, decoded together
    const auto flush = [&] {
        if (!pending.isEmpty()) {
            out += ctl::fromCp1252(pending);
            pending.clear();
        }
    };
    int depth = 0;
    int skipFallback = 0; // characters standing in for the last "\uN"
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const QChar c = rtf.at(i);
        if (c == u'{') {
            flush();
            if (rtf.sliced(i + 1).startsWith(u"\\*")) {
                i = groupEnd(rtf, i);
                continue;
            }
            ++depth;
        } else if (c == u'}') {
            flush();
            if (--depth < 0)
                break;
        } else if (c == u'\r' || c == u'\n') {
            continue;
        } else if (c == u'\\' && i + 1 < rtf.size()) {
            const QChar n = rtf.at(i + 1);
            if (n == u'\'' && i + 3 < rtf.size() && hexValue(rtf.at(i + 2)) >= 0 &&
                hexValue(rtf.at(i + 3)) >= 0) {
                i += 3;
                if (skipFallback > 0) {
                    --skipFallback;
                    continue;
                }
                pending.append(char(hexValue(rtf.at(i - 1)) * 16 + hexValue(rtf.at(i))));
                continue;
            }
            flush();
            if (!isAsciiLetter(n)) {
                ++i;
                if (n == u'\\' || n == u'{' || n == u'}')
                    out += n;
                else if (n == u'~')
                    out += QChar(0xA0);
                continue;
            }
            qsizetype k = i + 1;
            while (k < rtf.size() && isAsciiLetter(rtf.at(k)))
                ++k;
            const QStringView word = rtf.sliced(i + 1, k - i - 1);
            const qsizetype numberStart = k;
            if (k < rtf.size() && rtf.at(k) == u'-')
                ++k;
            while (k < rtf.size() && rtf.at(k).isDigit())
                ++k;
            const QStringView number = rtf.sliced(numberStart, k - numberStart);
            if (k < rtf.size() && rtf.at(k) == u' ')
                ++k;
            i = k - 1;
            if (word.compare(u"par", Qt::CaseInsensitive) == 0)
                break;
            if (word == u"u" && !number.isEmpty()) {
                const int code = number.toInt();
                out += QChar(char16_t(code < 0 ? code + 65536 : code));
                skipFallback = 1;
            }
        } else {
            flush();
            if (skipFallback > 0) {
                --skipFallback;
                continue;
            }
            out += c;
        }
    }
    flush();
    return out;
}

} // namespace

template <class Text> qsizetype groupEnd(const Text &text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const char16_t c = QChar(text.at(i)).unicode();
        if (c == u'\\') {
            ++i; // an escaped brace or backslash is text
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (--depth <= 0)
                return i;
        }
    }
    return text.size();
}
template qsizetype groupEnd(const QStringView &, qsizetype);
template qsizetype groupEnd(const QLatin1StringView &, qsizetype);

qsizetype find(QLatin1StringView text, QLatin1StringView what, qsizetype from)
{
    // The words searched for start with a character that has no case: find it quickly, then
    // compare the rest without regard to case.
    const qsizetype start = std::max<qsizetype>(from, 1) - 1;
    if (what.isEmpty() || start >= text.size())
        return 0;
    const char first = what.front().toLatin1();
    const char *begin = text.data();
    const char *end = begin + text.size();
    for (const char *p = begin + start; p + what.size() <= end; ++p) {
        p = static_cast<const char *>(std::memchr(p, first, std::size_t(end - p)));
        if (!p || p + what.size() > end)
            return 0;
        if (QLatin1StringView(p, what.size()).compare(what, Qt::CaseInsensitive) == 0)
            return p - begin + 1;
    }
    return 0;
}

qsizetype find(const QString &text, QLatin1StringView what, qsizetype from)
{
    return text.indexOf(what, std::max<qsizetype>(from, 1) - 1, Qt::CaseInsensitive) + 1;
}

QVariant numberAfter(const QString &text, QLatin1StringView cod, const QVariant &lim,
                     const QVariant &def)
{
    const qsizetype at = find(text, cod);
    if (at == 0)
        return def;
    const qsizetype p = at - 1 + cod.size(); // 0-based, first character after the word
    qsizetype k = p;
    while (k < text.size() && text.at(k) >= u'0' && text.at(k) <= u'9')
        ++k;
    if (k == p)
        return isNumeric(def) ? def : QVariant(true);
    const QString digits = text.mid(p, k - p);
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<std::int32_t>::max())
        return def;
    if (lim.isValid() && isNumeric(lim) && double(value) < ctl::toDouble(lim))
        return def;
    return digits;
}

void readHeaderFooter(const QString &text, qsizetype pt, HdrFtrPara &line, const QString &noText)
{
    // The group, from its opener to its matching brace.
    QStringView group;
    if (pt >= 1 && pt <= text.size()) {
        const qsizetype open = pt - 1;
        const qsizetype end = groupEnd(QStringView(text), open);
        group = QStringView(text).sliced(open, std::min(end + 1, text.size()) - open);
    }
    const QString g = group.toString();

    line.FontSize = 0;
    if (const qsizetype fs = find(g, QLatin1StringView("\\fs"))) {
        qsizetype k = fs - 1 + 3;
        const qsizetype start = k;
        while (k < g.size() && g.at(k) >= u'0' && g.at(k) <= u'9')
            ++k;
        bool ok = false;
        const qlonglong halfPoints = g.mid(start, k - start).toLongLong(&ok);
        line.FontSize = ok && halfPoints <= std::numeric_limits<std::int32_t>::max()
                            ? std::int32_t(halfPoints / 2)
                            : 10;
    }

    const qsizetype q = find(g, QLatin1StringView("\\q"));
    const QString a = q ? g.mid(q - 1, 3).toLower() : QStringLiteral("\\qc");
    if (a == QLatin1String("\\ql"))
        line.Alignement = 0;
    else if (a == QLatin1String("\\qr"))
        line.Alignement = 1;
    else if (a == QLatin1String("\\qc"))
        line.Alignement = 2;

    const qsizetype marker = find(g, QLatin1StringView("\\insrsid"));
    if (!marker) {
        line.TextStr = noText;
        return;
    }
    const qsizetype blank = g.indexOf(u' ', marker - 1);
    // From inside the group: the group's own closing brace ends the text.
    const qsizetype from = blank < 0 ? 1 : blank + 1;
    line.TextStr = plainText(QStringView(g).sliced(from));
}

void readPageWords(const QString &text, docParam &doc)
{
    for (const PageWord &w : kPageWords) {
        const QVariant v = numberAfter(text, w.word, w.limit, w.fallback);
        if (w.number)
            doc.*w.number = ctl::toInt32(v);
        else
            doc.*w.margin = v;
    }
    const QVariant landscape =
        numberAfter(text, kLandscape, QStringLiteral("bool"), QStringLiteral("False"));
    doc.Orientation = landscape.typeId() == QMetaType::Bool && landscape.toBool() ? 2 : 1;
}

QString pageBlock(const docParam &doc)
{
    QString block = QStringLiteral("{\\*\\generator TX_RTF32 12.0.500.500;}\r\n");
    const auto word = [&block](const char *name, const QString &value) {
        block += QLatin1String(name) + value;
    };
    word("\\deftab", QString::number(doc.DefTabWidth));
    word("\\paperw", QString::number(doc.PaperWidth));
    word("\\paperh", QString::number(doc.PaperLength));
    word("\\margl", ctl::toText(doc.LeftMargin));
    word("\\margt", ctl::toText(doc.TopMargin));
    word("\\margr", ctl::toText(doc.RightMargin));
    word("\\margb", ctl::toText(doc.BottomMargin));
    word("\\psz", QString::number(doc.PaperSize));
    if (doc.Orientation == 2)
        block += QLatin1String("\\landscape");
    return block;
}

QString withPageBlock(const QString &rtf, const docParam &doc)
{
    const qsizetype pard = rtf.indexOf(QLatin1String("\\pard"), 0, Qt::CaseInsensitive);
    if (pard < 0)
        ctl::raiseError(5, QStringLiteral("Invalid procedure call or argument"));
    const QString block = pageBlock(doc);
    const qsizetype table = pard < 2 ? -1 : rtf.lastIndexOf(QLatin1String(";}"), pard - 2);
    if (table < 0)
        return rtf.left(pard) + QStringLiteral("\r\n") + block + rtf.mid(pard);
    const qsizetype brace = table + 1;
    if (rtf.mid(brace + 1, 2) == QLatin1String("\r\n"))
        return rtf.left(brace + 2) + block + rtf.mid(brace + 2);
    return rtf.left(brace + 1) + QStringLiteral("\r\n") + block + rtf.mid(brace + 1);
}

} // namespace rtfpagetext

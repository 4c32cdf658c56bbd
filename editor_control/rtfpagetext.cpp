#include "rtfpagetext.h"

#include <QByteArray>
#include <QTextDocument>
#include <algorithm>
#include <cstring>
#include <limits>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/cp1252.h"
#include "richtext/rtfreader.h"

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

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The index (0-based) of the brace that closes the group opening at `open`, or the text's size
// when it does not close; escaped braces are text.
qsizetype groupEnd(QLatin1StringView text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const char c = text.at(i).toLatin1();
        if (c == '\\') {
            ++i; // an escaped brace or backslash is text
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth <= 0)
                return i;
        }
    }
    return text.size();
}

// The words of a document's head that decide how its 8-bit text reads, as a head of their own:
// the character set and code page, the default font and the font table (with each font's
// character set). Other groups are passed over.
QByteArray documentHead(QLatin1StringView source)
{
    static const char *const kWords[] = {"ansi", "mac", "pc", "pca", "ansicpg", "deff"};
    QByteArray head("{\\rtf1");
    int depth = 0;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const char c = source.at(i).toLatin1();
        if (c == '{') {
            if (depth == 1) {
                const qsizetype end = std::min(groupEnd(source, i), source.size() - 1);
                if (source.sliced(i).startsWith(QLatin1StringView("{\\fonttbl")))
                    head += QByteArrayView(source.data() + i, end - i + 1);
                i = end;
                continue;
            }
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (c == '\\' && i + 1 < source.size()) {
            qsizetype k = i + 1;
            while (k < source.size() && isAsciiLetter(source.at(k).toLatin1()))
                ++k;
            const QByteArrayView word(source.data() + i + 1, k - i - 1);
            if (word.isEmpty()) {
                ++i; // a control symbol, such as an escaped brace
                continue;
            }
            if (k < source.size() && source.at(k) == QLatin1Char('-'))
                ++k;
            while (k < source.size() && QChar(source.at(k)).isDigit())
                ++k;
            if (depth == 1)
                for (const char *known : kWords)
                    if (word == QByteArrayView(known))
                        head += QByteArrayView(source.data() + i, k - i);
            i = k - 1;
        }
    }
    return head;
}

// Text as the 8-bit source it was read from: a character Windows-1252 lacks as a Unicode escape.
QByteArray sourceBytes(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const int byte = ctl::unicodeToCp1252(c.unicode());
        if (byte >= 0)
            out += char(byte);
        else
            out += "{\\uc1\\u" + QByteArray::number(std::int16_t(c.unicode())) + "?}";
    }
    return out;
}

// Marks where the line's text begins, so it can be found in what the reader made of the group.
constexpr char16_t kTextStart = 0xE000;

// The text of a header or footer group from `from` (an index into the group) to its first
// paragraph end or its end, read by the RTF reader in the document's code pages and fonts as
// the body is: escapes, symbols and Unicode characters with their fallbacks.
QString lineText(const QByteArray &head, QByteArrayView group, qsizetype from)
{
    // The group's destination word would make the reader leave it out.
    qsizetype body = 1;
    if (group.size() > 1 && group.at(1) == '\\') {
        body = 2;
        while (body < group.size() && isAsciiLetter(group.at(body)))
            ++body;
        if (body < group.size() && group.at(body) == ' ')
            ++body;
    }
    from = std::max(from, body);
    QByteArray rtf = head + '{' + group.sliced(body, from - body).toByteArray() + "{\\uc1\\u" +
                     QByteArray::number(std::int16_t(kTextStart)) + "?}" +
                     group.sliced(from).toByteArray() + "}}";
    QTextDocument document;
    if (!ctl::RtfReader::read(rtf, &document))
        return {};
    const QString raw = document.toRawText();
    const qsizetype start = raw.indexOf(QChar(kTextStart));
    if (start < 0)
        return {};
    const qsizetype end = raw.indexOf(QChar::ParagraphSeparator, start + 1);
    return raw.mid(start + 1, end < 0 ? -1 : end - start - 1);
}

} // namespace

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

void readHeaderFooter(QLatin1StringView source, qsizetype pt, HdrFtrPara &line,
                      const QString &noText)
{
    // The group, from its opener to its matching brace.
    QLatin1StringView group;
    if (pt >= 1 && pt <= source.size()) {
        const qsizetype open = pt - 1;
        const qsizetype end = groupEnd(source, open);
        group = source.sliced(open, std::min(end + 1, source.size()) - open);
    }
    const QString g = QString(group);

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
    line.TextStr = lineText(documentHead(source.first(std::max<qsizetype>(pt - 1, 0))),
                            QByteArrayView(group.data(), group.size()), from);
}

void readHeaderFooter(const QString &text, qsizetype pt, HdrFtrPara &line, const QString &noText)
{
    // Positions count the characters of the text: the group's position moves with the escapes
    // the characters before it become.
    const qsizetype at = std::clamp<qsizetype>(pt, 0, text.size() + 1);
    QByteArray source = sourceBytes(QStringView(text).first(std::max<qsizetype>(at - 1, 0)));
    const qsizetype moved = source.size() + 1;
    source += sourceBytes(QStringView(text).sliced(std::max<qsizetype>(at - 1, 0)));
    readHeaderFooter(QLatin1StringView(source), at >= 1 && at <= text.size() ? moved : 0, line,
                     noText);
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

/*
 * Keeps an INI file as a list of lines, each with its own line end, so that edits change only the
 * lines they touch. fromBytes splits the decoded text into lines. Every query and edit parses
 * lines again as it goes: findSection gives a header's span, and findKey scans inside that span.
 * toBytes joins the lines back together and encodes them. Nothing parsed is cached, so the line
 * list and the encoding are the only state.
 */
#include "inidocument.h"

namespace ctl {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r';
}

QStringView trimmed(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

bool hasLineBreak(const QString &s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

// What one line of the file is.
struct Parsed {
    enum Kind { Blank, Comment, Header, Key, Other } kind = Blank;
    QStringView name;      // of a header or a key, trimmed
    qsizetype equals = -1; // position of the "=" of a key
};

Parsed parse(QStringView text)
{
    const QStringView t = trimmed(text);
    if (t.isEmpty())
        return {};
    // Only a ";" after the leading blanks makes a comment; a ";" later on a key line stays part of
    // the value.
    if (t.front() == u';')
        return {Parsed::Comment};
    if (t.front() == u'[') {
        QStringView name = t.mid(1);
        // A header without its closing "]" still counts, its name running to the end: "[Main"
        // names Main. Text after "]" is ignored.
        const qsizetype close = name.indexOf(u']');
        if (close >= 0)
            name = name.left(close);
        return {Parsed::Header, trimmed(name)};
    }
    // The position is taken in the untrimmed line, so value() and setValue() can cut at equals + 1
    // directly. The key is everything before the first "=": "a=b=c" is key a with value "b=c".
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return {Parsed::Other};
    return {Parsed::Key, trimmed(text.left(equals)), equals};
}

// A value as a read gives it: blanks around it and one pair of enclosing quotes removed.
QString readValue(QStringView raw)
{
    QStringView v = trimmed(raw);
    // Quotes come off only when the same kind opens and closes: "x" in double quotes gives x, a
    // single quote closed by a double quote stays, and a lone quote character is kept.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v.toString();
}

} // namespace

IniDocument IniDocument::fromBytes(const QByteArray &bytes)
{
    IniDocument doc;
    const TextFile::Decoded decoded = TextFile::decode(bytes);
    doc.m_encoding = decoded.encoding;
    const QString &text = decoded.text;
    // A line ends with CR LF, LF or a CR alone, as files of either system and of old Macs have.
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        // The last line without a break gets an empty end, so toBytes writes no break that was not
        // read. Text ending with a break adds no empty last line.
        if (end == text.size()) {
            doc.m_lines.append({text.mid(start), QString()});
            break;
        }
        const qsizetype breakSize =
            text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1;
        doc.m_lines.append({text.mid(start, end - start), text.mid(end, breakSize)});
        start = end + breakSize;
    }
    return doc;
}

QByteArray IniDocument::toBytes() const
{
    QString text;
    for (const Line &line : m_lines)
        text += line.text + line.end;
    // The file keeps its encoding where the text reads back from it; the codec turns to
    // UTF-8 where it would not.
    return TextFile::encode(text, m_encoding);
}

bool IniDocument::sameName(QStringView a, QStringView b)
{
    return trimmed(a).compare(trimmed(b), Qt::CaseInsensitive) == 0;
}

IniDocument::Span IniDocument::findSection(const QString &section, qsizetype from) const
{
    for (qsizetype i = from; i < m_lines.size(); ++i) {
        const Parsed p = parse(m_lines[i].text);
        if (p.kind != Parsed::Header || !sameName(p.name, section))
            continue;
        Span span{i, i};
        for (qsizetype j = i + 1; j < m_lines.size(); ++j) {
            const Parsed q = parse(m_lines[j].text);
            if (q.kind == Parsed::Header)
                break;
            // last moves only on key or other lines, so blank and comment lines after a section's
            // last key fall outside its span. A key inserted at last + 1 therefore lands right
            // after the last key. A header with no keys gives first == last.
            if (q.kind == Parsed::Key || q.kind == Parsed::Other)
                span.last = j;
        }
        return span;
    }
    return {};
}

qsizetype IniDocument::findKey(const Span &span, const QString &key, qsizetype from) const
{
    if (span.first < 0)
        return -1;
    // Starting at from lets removeKey resume at the line it just removed; the header line itself
    // is never matched.
    for (qsizetype i = std::max(from, span.first + 1); i <= span.last; ++i) {
        const Parsed p = parse(m_lines[i].text);
        if (p.kind == Parsed::Key && sameName(p.name, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::value(const QString &section, const QString &key) const
{
    const qsizetype k = findKey(findSection(section), key, 0);
    if (k < 0)
        return std::nullopt;
    const QString &text = m_lines[k].text;
    return readValue(QStringView(text).mid(parse(text).equals + 1));
}

QString IniDocument::newLineEnd() const
{
    for (const Line &line : m_lines)
        if (!line.end.isEmpty())
            return line.end;
    // A document with no line break yet, empty or a single unended line, falls back to CR LF.
    return QStringLiteral("\r\n");
}

void IniDocument::insertLine(qsizetype at, const QString &text)
{
    const QString end = newLineEnd();
    // Appending after a last line that had no break first gives that line one; without it, the new
    // line would join it.
    if (at == m_lines.size() && !m_lines.isEmpty() && m_lines.last().end.isEmpty())
        m_lines.last().end = end;
    m_lines.insert(at, {text, end});
}

void IniDocument::setValue(const QString &section, const QString &key, const QString &value)
{
    const Span span = findSection(section);
    if (span.first < 0) {
        insertLine(m_lines.size(), u'[' + section + u']');
        insertLine(m_lines.size(), key + u'=' + value);
        return;
    }
    const qsizetype k = findKey(span, key, 0);
    if (k < 0) {
        insertLine(span.last + 1, key + u'=' + value);
        return;
    }
    QString &text = m_lines[k].text;
    text = text.left(parse(text).equals + 1) + value;
}

void IniDocument::removeKey(const QString &section, const QString &key)
{
    Span span = findSection(section);
    // After a removal the following line moves into index k, so the search resumes at k, and the
    // span's end shrinks by one to match.
    for (qsizetype k = findKey(span, key, 0); k >= 0; k = findKey(span, key, k)) {
        m_lines.removeAt(k);
        --span.last;
    }
}

void IniDocument::removeSection(const QString &section)
{
    // The search resumes at the removed span's first index, where the next line now sits, so later
    // sections of the same name are removed too.
    for (Span span = findSection(section); span.first >= 0; span = findSection(section, span.first))
        m_lines.remove(span.first, span.last - span.first + 1);
}

QString IniDocument::refusal(const QString &section, const QString &key,
                             const std::optional<QString> &value)
{
    if (section.contains(u']') || hasLineBreak(section))
        return QStringLiteral("Nom de section refusé (il contient « ] » ou un saut de ligne) : %1")
            .arg(section);
    const QStringView k = trimmed(key);
    // A key starting with ";" or "[" would read back as a comment or a header.
    if (key.contains(u'=') || hasLineBreak(key) ||
        (!k.isEmpty() && (k.front() == u';' || k.front() == u'[')))
        return QStringLiteral("Nom de clé refusé (il contient « = » ou un saut de ligne, ou "
                              "commence par « ; » ou « [ ») : %1")
            .arg(key);
    if (value && hasLineBreak(*value))
        return QStringLiteral("Valeur refusée pour la clé %1 : elle contient un saut de ligne")
            .arg(key);
    // A text no encoding can hold as it stands would be saved with a substitute in its place.
    for (const QString *text :
         std::initializer_list<const QString *>{&section, &key, value ? &*value : nullptr})
        if (text)
            if (const QString unwritable = TextFile::refusal(*text); !unwritable.isEmpty())
                return QStringLiteral("Section %1, clé %2 refusée : %3")
                    .arg(section, key, unwritable);
    return {};
}

} // namespace ctl

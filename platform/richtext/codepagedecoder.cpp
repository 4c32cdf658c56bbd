#include "codepagedecoder.h"

#include <QStringDecoder>

#include "core/cp1252.h"

namespace ctl {
namespace {

constexpr int kWindowsLatin = 1252;

// RTF character sets and their Windows code pages.
struct CharsetCodePage {
    int charset;
    int codePage;
};
constexpr CharsetCodePage kCharsets[] = {
    {2, kWindowsLatin}, // symbol fonts: the bytes are the glyph numbers
    {77, 10000},        {128, 932},  {129, 949},  {134, 936},  {136, 950},  {161, 1253},
    {162, 1254},        {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251},
    {222, 874},         {238, 1250}, {254, 437},  {255, 850},
};

// The converter names Qt knows the code pages by.
struct CodePageName {
    int codePage;
    const char *name;
};
constexpr CodePageName kNames[] = {
    {437, "IBM437"},        {850, "IBM850"},        {874, "windows-874"},   {932, "windows-31j"},
    {936, "GBK"},           {949, "windows-949"},   {950, "Big5"},          {1250, "windows-1250"},
    {1251, "windows-1251"}, {1253, "windows-1253"}, {1254, "windows-1254"}, {1255, "windows-1255"},
    {1256, "windows-1256"}, {1257, "windows-1257"}, {1258, "windows-1258"}, {10000, "macintosh"},
};

const char *converterName(int codePage)
{
    for (const CodePageName &n : kNames)
        if (n.codePage == codePage)
            return n.name;
    return nullptr;
}

bool isDoubleByte(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

} // namespace

int CodePageDecoder::codePageForCharset(int charset, int documentCodePage)
{
    for (const CharsetCodePage &c : kCharsets)
        if (c.charset == charset)
            return c.codePage;
    return documentCodePage;
}

bool CodePageDecoder::isLeadByte(int codePage, unsigned char byte)
{
    if (codePage == 932)
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    return byte >= 0x81 && byte <= 0xFE;
}

const CodePageDecoder::Table &CodePageDecoder::table(int codePage)
{
    if (m_last && m_last->codePage == codePage)
        return *m_last;
    for (const Table &t : m_tables)
        if (t.codePage == codePage)
            return *(m_last = &t);

    Table t;
    t.codePage = codePage;
    const char *name = converterName(codePage);
    QStringDecoder probe(name ? name : "");
    const bool known = name && probe.isValid();
    t.doubleByte = known && isDoubleByte(codePage);
    for (int b = 0x80; b < 0x100; ++b) {
        char16_t ch = cp1252ToUnicode(static_cast<unsigned char>(b));
        if (known && !(t.doubleByte && isLeadByte(codePage, static_cast<unsigned char>(b)))) {
            QStringDecoder decoder(name);
            const char byte = char(b);
            const QString s = decoder.decode(QByteArrayView(&byte, 1));
            if (s.size() == 1)
                ch = s.at(0).unicode();
        }
        t.high[b - 0x80] = ch;
    }
    m_tables.push_back(t);
    m_last = nullptr; // the vector may have moved
    return m_tables.back();
}

void CodePageDecoder::decode(unsigned char byte, int codePage, QString &out)
{
    if (codePage == kWindowsLatin) {
        m_lead = 0;
        out.append(QChar(cp1252ToUnicode(byte)));
        return;
    }
    const Table &t = table(codePage);
    if (!t.doubleByte) {
        m_lead = 0;
        out.append(QChar(byte < 0x80 ? char16_t(byte) : t.high[byte - 0x80]));
        return;
    }
    if (m_lead) {
        const char pair[2] = {char(m_lead), char(byte)};
        m_lead = 0;
        QStringDecoder decoder(converterName(codePage));
        out.append(decoder.decode(QByteArrayView(pair, 2)));
        return;
    }
    if (isLeadByte(codePage, byte)) {
        m_lead = byte;
        return;
    }
    out.append(QChar(byte < 0x80 ? char16_t(byte) : t.high[byte - 0x80]));
}

} // namespace ctl

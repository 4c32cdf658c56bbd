#include "codepagedecoder.h"

#include <QStringDecoder>
#include <span>

#include "core/cp1252.h"
#include "maccodepages.h"

namespace ctl {

struct ByteRange {
    unsigned char first = 1;
    unsigned char last = 0; // empty while last < first
    bool holds(unsigned char b) const { return b >= first && b <= last; }
};

// What decodes a code page: Qt's converter, or a table of our own, or both (a converter with a
// few bytes of its own). Double-byte code pages name their lead and trail bytes.
struct CodePageInfo {
    int codePage;
    const char *converter = nullptr;
    std::array<ByteRange, 2> leads{};
    std::array<ByteRange, 3> trails{};
    std::span<const maccodepages::ByteChar> ownBytes{};
    const char16_t *ownHigh = nullptr; // bytes 0x80-0xFF when there is no converter
    std::span<const maccodepages::ByteText> ownTexts{}; // bytes ownHigh gives as 0

    bool doubleByte() const { return leads[0].last != 0; }
    bool isLead(unsigned char b) const { return leads[0].holds(b) || leads[1].holds(b); }
    bool isTrail(unsigned char b) const
    {
        return trails[0].holds(b) || trails[1].holds(b) || trails[2].holds(b);
    }
};

namespace {

constexpr int kWindowsLatin = 1252;

// RTF character sets and their code pages. Mac Johab (82) and Mac Thai (87) have neither a
// converter nor a table: their runs take the document's code page.
struct CharsetCodePage {
    int charset;
    int codePage;
};
constexpr CharsetCodePage kCharsets[] = {
    {2, kWindowsLatin}, // symbol fonts: the bytes are the glyph numbers
    {77, 10000},        {78, 10001}, {79, 10003}, {80, 10008}, {81, 10002}, {83, 10005},
    {84, 10004},        {85, 10006}, {86, 10081}, {88, 10029}, {89, 10007}, {128, 932},
    {129, 949},         {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258},
    {177, 1255},        {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250},
    {254, 437},         {255, 850},
};

constexpr ByteRange kShiftJisLeads[] = {{0x81, 0x9F}, {0xE0, 0xFC}};
constexpr ByteRange kShiftJisTrails[] = {{0x40, 0x7E}, {0x80, 0xFC}};
constexpr ByteRange kEucTrails = {0xA1, 0xFE};

const CodePageInfo kCodePages[] = {
    {437, "IBM437"},
    {850, "IBM850"},
    {874, "windows-874"},
    {932,
     "windows-31j",
     {kShiftJisLeads[0], kShiftJisLeads[1]},
     {kShiftJisTrails[0], kShiftJisTrails[1]}},
    {936, "GBK", {{{0x81, 0xFE}}}, {{{0x40, 0x7E}, {0x80, 0xFE}}}},
    {949, "windows-949", {{{0x81, 0xFE}}}, {{{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}}},
    {950, "Big5", {{{0x81, 0xFE}}}, {{{0x40, 0x7E}, {0xA1, 0xFE}}}},
    {1250, "windows-1250"},
    {1251, "windows-1251"},
    {1253, "windows-1253"},
    {1254, "windows-1254"},
    {1255, "windows-1255"},
    {1256, "windows-1256"},
    {1257, "windows-1257"},
    {1258, "windows-1258"},
    {10000, "macintosh"},
    {10001,
     "Shift_JIS",
     {kShiftJisLeads[0], kShiftJisLeads[1]},
     {kShiftJisTrails[0], kShiftJisTrails[1]},
     maccodepages::kJapanese},
    {10002,
     "Big5",
     {{{0xA1, 0xFC}}},
     {{{0x40, 0x7E}, {0xA1, 0xFE}}},
     maccodepages::kChineseTraditional},
    {10003, "windows-949", {{{0xA1, 0xFD}}}, {{kEucTrails}}},
    {10004, nullptr, {}, {}, {}, maccodepages::kArabic},
    {10005, nullptr, {}, {}, {}, maccodepages::kHebrew, maccodepages::kHebrewTexts},
    {10006, "x-mac-greek"},
    {10007, "x-mac-cyrillic"},
    {10008, "GB2312", {{{0xA1, 0xFC}}}, {{kEucTrails}}, maccodepages::kChineseSimplified},
    {10029, "x-mac-centraleurroman"},
    {10079, "macintosh", {}, {}, maccodepages::kIcelandic},
    {10081, "x-mac-turkish"},
};

const CodePageInfo *infoOf(int codePage)
{
    for (const CodePageInfo &c : kCodePages)
        if (c.codePage == codePage)
            return &c;
    return nullptr;
}

// The characters of bytes a converter decodes; empty when Qt lacks the converter.
QString convert(const char *converter, QByteArrayView bytes)
{
    QStringDecoder decoder(converter);
    return decoder.isValid() ? decoder.decode(bytes) : QString();
}

} // namespace

int CodePageDecoder::codePageForCharset(int charset, int documentCodePage)
{
    for (const CharsetCodePage &c : kCharsets)
        if (c.charset == charset)
            return c.codePage;
    return documentCodePage;
}

CodePageDecoder::Table &CodePageDecoder::table(int codePage)
{
    if (m_last && m_last->codePage == codePage)
        return *m_last;
    for (const auto &t : m_tables)
        if (t->codePage == codePage)
            return *(m_last = t.get());

    auto t = std::make_unique<Table>();
    t->codePage = codePage;
    const CodePageInfo *info = infoOf(codePage);
    if (info && info->converter && !QStringDecoder(info->converter).isValid())
        info = nullptr; // Qt lacks the converter: Windows-1252 after all
    t->info = info;
    for (int b = 0x80; b < 0x100; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        char16_t ch = cp1252ToUnicode(byte);
        if (info && info->ownHigh) {
            ch = info->ownHigh[b - 0x80];
        } else if (info && !info->isLead(byte)) {
            const char c = char(b);
            // A byte the code page leaves unassigned is no character.
            const QString s = convert(info->converter, QByteArrayView(&c, 1));
            ch = s.size() == 1 && s.at(0).unicode() >= 0x20 ? s.at(0).unicode() : char16_t(0xFFFD);
        }
        t->high[b - 0x80] = ch;
    }
    if (info)
        for (const maccodepages::ByteChar &own : info->ownBytes)
            t->high[own.byte - 0x80] = own.ch;
    m_tables.push_back(std::move(t));
    return *(m_last = m_tables.back().get());
}

const CodePageDecoder::PairRow &CodePageDecoder::row(Table &t, unsigned char lead)
{
    std::unique_ptr<PairRow> &r = t.rows[lead - 0x80];
    if (r)
        return *r;
    // The whole row in one conversion: each pair of a lead and a trail byte the code page pairs
    // is one character, unassigned pairs included (as U+FFFD).
    r = std::make_unique<PairRow>();
    r->fill(0);
    QByteArray pairs;
    std::vector<unsigned char> trails;
    for (int b = 0; b < 0x100; ++b) {
        if (!t.info->isTrail(static_cast<unsigned char>(b)))
            continue;
        trails.push_back(static_cast<unsigned char>(b));
        pairs.append(char(lead));
        pairs.append(char(b));
    }
    const QString decoded = convert(t.info->converter, pairs);
    if (decoded.size() == qsizetype(trails.size())) {
        for (std::size_t i = 0; i < trails.size(); ++i) {
            const char16_t ch = decoded.at(qsizetype(i)).unicode();
            if (!QChar::isSurrogate(ch))
                (*r)[trails[i]] = ch;
        }
    }
    return *r;
}

void CodePageDecoder::decodePair(Table &t, unsigned char trail, QString &out)
{
    const unsigned char lead = m_lead;
    m_lead = 0;
    if (const char16_t ch = row(t, lead)[trail]) {
        out.append(QChar(ch));
        return;
    }
    const char pair[2] = {char(lead), char(trail)};
    out.append(convert(t.info->converter, QByteArrayView(pair, 2)));
}

void CodePageDecoder::appendHigh(const Table &t, unsigned char byte, QString &out)
{
    if (const char16_t ch = t.high[byte - 0x80]) {
        out.append(QChar(ch));
        return;
    }
    // Only a table of our own has bytes of several characters (0 in `high`).
    for (const maccodepages::ByteText &own : t.info->ownTexts)
        if (own.byte == byte) {
            out.append(QString::fromUtf16(own.text));
            return;
        }
    out.append(QChar(QChar::ReplacementCharacter));
}

void CodePageDecoder::decode(unsigned char byte, int codePage, QString &out)
{
    const char c = char(byte);
    decode(QByteArrayView(&c, 1), codePage, out);
}

void CodePageDecoder::decode(QByteArrayView bytes, int codePage, QString &out)
{
    if (codePage == kWindowsLatin) {
        m_lead = 0;
        appendCp1252(bytes, &out);
        return;
    }
    Table &t = table(codePage);
    const bool doubleByte = t.info && t.info->doubleByte();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (doubleByte && m_lead) {
            decodePair(t, byte, out);
        } else if (doubleByte && t.info->isLead(byte)) {
            m_lead = byte;
        } else {
            m_lead = 0;
            if (byte < 0x80)
                out.append(QChar(byte));
            else
                appendHigh(t, byte, out);
        }
    }
}

} // namespace ctl

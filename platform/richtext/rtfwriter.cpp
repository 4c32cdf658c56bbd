/*
 * Serializes a QTextDocument, or a position range of it, into RTF bytes. RtfWriter's entry points
 * clamp the range and hand it to a Writer, whose run() makes two passes over the same blocks. The
 * first pass collects every font and colour the written runs use into tables. The second writes
 * the header with those tables, then each paragraph's properties, list numbering,
 * character-property changes, text and pictures. m_state tracks the character properties so that
 * only words differing from the previous run are emitted, m_delimit records whether the next
 * literal text needs a separating space, and surrogate halves are followed across runs so
 * writeFile can refuse text holding an unpaired half.
 */
#include "rtfwriter.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "codepagedecoder.h"
#include "core/conversions.h"
#include "core/cp1252.h"
#include "listnumbering.h"
#include "textformats.h"

namespace ctl {
namespace {

// The RTF character set number written with the Symbol font entry that bullet paragraphs use.
constexpr int kSymbolCharset = 2;
// Upper bound in half points for font sizes and baseline offsets; sizes computed from points are
// clamped to 2 up to this value.
constexpr int kMaxHalfPoints = 3276;
// Hex characters per line of picture data; writePicture starts a new line every kHexLine / 2 data
// bytes.
constexpr int kHexLine = 128;
constexpr char kHexDigits[] = "0123456789abcdef";

// A run's character properties as RTF numbers: font and colour table indices, half points.
struct RunProps {
    int font = 0;
    // These defaults match RTF's state at the start of the body (font 0 through \deff0, 24 half
    // points), so m_state starts equal to them and the first run writes only what differs.
    int halfPoints = 24;
    int bold = 0;
    int italic = 0;
    int underline = 0;
    int strike = 0;
    int foreground = 0; // 0: automatic
    int background = 0; // 0: none
    int vertical = 0;   // 1 superscript, 2 subscript
    int baseline = 0;   // half points, raised when positive
    int hidden = 0;
};

// How each property is written when it changes from one run to the next.
struct RunWord {
    enum Kind { Number, Toggle, Choice, Raise };
    int RunProps::*field;
    Kind kind;
    const char *word;    // Number: the word before the value; Toggle: the word that sets it
    const char *offWord; // Toggle: the word that clears it
};
// changeRun writes the words in this table's order; each entry names the RunProps field it
// compares.
constexpr RunWord kRunWords[] = {
    {&RunProps::font, RunWord::Number, "\\f", nullptr},
    {&RunProps::halfPoints, RunWord::Number, "\\fs", nullptr},
    {&RunProps::bold, RunWord::Toggle, "\\b", "\\b0"},
    {&RunProps::italic, RunWord::Toggle, "\\i", "\\i0"},
    {&RunProps::underline, RunWord::Toggle, "\\ul", "\\ulnone"},
    {&RunProps::strike, RunWord::Toggle, "\\strike", "\\strike0"},
    {&RunProps::foreground, RunWord::Number, "\\cf", nullptr},
    {&RunProps::background, RunWord::Number, "\\highlight", nullptr},
    {&RunProps::vertical, RunWord::Choice, nullptr, nullptr},
    {&RunProps::baseline, RunWord::Raise, nullptr, nullptr},
    {&RunProps::hidden, RunWord::Toggle, "\\v", "\\v0"},
};
// Indexed by RunProps::vertical.
constexpr const char *kVerticalWords[] = {"\\nosupersub", "\\super", "\\sub"};

// Paragraph lengths and their words.
struct ParaWord {
    int property;
    const char *word;
};
// Each length is written only when nonzero, since \pard has already reset it to zero.
constexpr ParaWord kParaWords[] = {
    {TextProperty::LeftIndentTwips, "\\li"},      {TextProperty::RightIndentTwips, "\\ri"},
    {TextProperty::FirstLineIndentTwips, "\\fi"}, {TextProperty::SpaceBeforeTwips, "\\sb"},
    {TextProperty::SpaceAfterTwips, "\\sa"},
};

// An empty string writes nothing for that kind or leader; bar stops are written with \tb in place
// of a kind word.
constexpr const char *kTabKindWords[] = {"", "\\tqc", "\\tqr", "\\tqdec", ""}; // by TabStop::Kind
constexpr const char *kTabLeaderWords[] = {"",       "\\tldot", "\\tlmdot", "\\tlhyph",
                                           "\\tlul", "\\tlth",  "\\tleq"}; // by TabStop::Leader

// Characters written as they are.
bool isPlainText(char16_t u)
{
    // Excludes the three RTF specials, so writeText copies only runs that need no escape and sends
    // everything else through writeEscapedText.
    return u >= 0x20 && u < 0x7F && u != '\\' && u != '{' && u != '}';
}

// Only these three styles are written as bullets in the Symbol font; every other style is
// numbered.
bool isBullet(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// Any style not listed here is written as decimal numbering.
const char *numberStyleWord(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
        return "\\pnlcltr";
    case QTextListFormat::ListUpperAlpha:
        return "\\pnucltr";
    case QTextListFormat::ListLowerRoman:
        return "\\pnlcrm";
    case QTextListFormat::ListUpperRoman:
        return "\\pnucrm";
    default:
        return "\\pndec";
    }
}

// Holds all state of one conversion; its tables and m_out are filled and never reset, so each
// Writer serves a single run() call.
class Writer {
public:
    Writer(const QTextDocument *document, int from, int to)
        : m_document(document), m_from(from), m_to(to)
    {}
    QByteArray run();
    // The document position of the first half of a surrogate pair alone in the text written,
    // or -1.
    int loneHalf() const { return m_loneHalf; }

private:
    template <typename Visit> void forEachBlock(Visit visit) const;
    const RunProps &runProps(int formatIndex);
    int fontIndex(const QString &family, int charset);
    int colorIndex(const QBrush &brush);
    const QByteArray &paragraphWords(const QTextBlock &block);

    void writeHeader();
    void writeBlock(const QTextBlock &block);
    void writeList(const QTextBlock &block, QTextList *list);
    void changeRun(const RunProps &to);
    // Text of the document (at `position`), or of the writer's own (-1): list numbers.
    void writeText(QStringView text, int position = -1);
    void noteHalf(char16_t u, int position);
    void endPair();
    void writeEscapedText(QStringView text, bool windowsLatin);
    bool isWindowsLatin(int font) const;
    void writePicture(const QTextImageFormat &format);
    void writeNumber(int n);
    void writeWord(const char *word)
    {
        m_out.append(word);
        m_delimit = true;
    }
    void writeWord(const char *word, int n)
    {
        m_out.append(word);
        writeNumber(n);
        m_delimit = true;
    }

    const QTextDocument *m_document;
    const int m_from;
    const int m_to;
    QByteArray m_out;
    bool m_delimit = false; // a control word was written last and text needs a space first

    // The document's formats by index, read once in run(); fragment and block char format indices
    // are looked up here.
    QList<QTextFormat> m_formats;
    // Font table entries (family, charset) in index order; m_fontIndex maps each pair back to its
    // index so each pair appears once.
    QList<QPair<QString, int>> m_fonts;
    QHash<QPair<QString, int>, int> m_fontIndex;
    // Colour table entries without alpha; a colour's table index is its position here plus 1,
    // because entry 0 is automatic.
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
    // RunProps per format index, filled lazily; m_runKnown marks which entries were computed, so a
    // default-constructed entry is not taken for a computed one.
    std::vector<RunProps> m_runProps;
    std::vector<bool> m_runKnown;
    // Paragraph word strings, keyed by block format index.
    QHash<int, QByteArray> m_paragraphWords;
    QString m_defaultFamily;
    int m_defaultHalfPoints = 24;
    // Font index of Symbol, set in the first pass only when a bullet list is seen.
    int m_symbolFont = -1;
    // The character properties in effect at the end of the output so far; changeRun compares
    // against it.
    RunProps m_state;
    int m_highHalf = -1; // a first half of a pair, written last: its second must follow
    // Set to the first lone half found; later lone halves leave it unchanged.
    int m_loneHalf = -1;
};

// Visits the block holding m_from and each following block that starts before m_to. A block that
// starts exactly at m_from is still visited when the range is empty: from = to = 5 with a block at
// 5 visits that block and stops at the next one.
template <typename Visit> void Writer::forEachBlock(Visit visit) const
{
    for (QTextBlock b = m_document->findBlock(m_from); b.isValid(); b = b.next()) {
        if (b.position() >= m_to && b.position() > m_from)
            break;
        visit(b);
    }
}

// Returns the table index of (family, charset) and appends a new entry on first use. Indices
// follow first use, so the first font met in the first pass becomes \f0, the \deff0 default.
int Writer::fontIndex(const QString &family, int charset)
{
    const QPair<QString, int> key(family, charset);
    const auto it = m_fontIndex.constFind(key);
    if (it != m_fontIndex.cend())
        return *it;
    m_fonts.append(key);
    m_fontIndex.insert(key, int(m_fonts.size() - 1));
    return int(m_fonts.size() - 1);
}

// No brush maps to 0, the automatic colour. Alpha is masked off, so colours that differ only in
// alpha share one entry. The first distinct colour gets index 1: red, then blue, then red again
// yield 1, 2, 1.
int Writer::colorIndex(const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush)
        return 0;
    const QRgb rgb = brush.color().rgb() & 0xFFFFFF;
    const auto it = m_colorIndex.constFind(rgb);
    if (it != m_colorIndex.cend())
        return *it;
    m_colors.append(rgb);
    m_colorIndex.insert(rgb, int(m_colors.size())); // entry 0 is the automatic colour
    return int(m_colors.size());
}

// Converts a char format to RunProps once per format index and caches the result. Calling it in
// the first pass is what registers fonts and colours, so in the second pass every index is already
// in the tables the header wrote. Negative indices read format 0.
const RunProps &Writer::runProps(int formatIndex)
{
    if (formatIndex < 0)
        formatIndex = 0;
    if (std::size_t(formatIndex) >= m_runProps.size()) {
        m_runProps.resize(formatIndex + 1);
        m_runKnown.resize(formatIndex + 1);
    }
    RunProps &r = m_runProps[formatIndex];
    if (m_runKnown[formatIndex])
        return r;
    m_runKnown[formatIndex] = true;

    // For an index past the list, value() gives a default format, which falls back to the default
    // family and size.
    const QTextCharFormat f = m_formats.value(formatIndex).toCharFormat();
    QString family;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty())
        family = families.first();
    if (family.isEmpty())
        family = f.stringProperty(QTextFormat::FontFamily);
    if (family.isEmpty())
        family = m_defaultFamily;
    r.font = fontIndex(family, f.intProperty(TextProperty::FontCharset));
    const qreal points = f.fontPointSize();
    // Points become half points by doubling and rounding: 10.5 pt gives 21, and 0.4 pt gives 1,
    // which is clamped to 2. A format without a size uses the document default.
    r.halfPoints = points > 0 ? std::clamp(int(std::lround(points * 2)), 2, kMaxHalfPoints)
                              : m_defaultHalfPoints;
    // DemiBold and anything heavier is written as bold.
    r.bold = f.fontWeight() >= QFont::DemiBold;
    r.italic = f.fontItalic();
    r.underline = f.fontUnderline();
    r.strike = f.fontStrikeOut();
    // A colour is registered only when the format sets that brush; otherwise the field keeps 0.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        r.foreground = colorIndex(f.foreground());
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        r.background = colorIndex(f.background());
    switch (f.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript:
        r.vertical = 1;
        break;
    case QTextCharFormat::AlignSubScript:
        r.vertical = 2;
        break;
    default:
        break;
    }
    r.baseline = std::clamp(f.intProperty(TextProperty::BaselineOffsetHalfPoints), -kMaxHalfPoints,
                            kMaxHalfPoints);
    r.hidden = f.boolProperty(TextProperty::Hidden);
    return r;
}

// Builds the control words written after \pard and caches them per block format index, so
// paragraphs that share a format reuse the bytes. The words are concatenated without spaces
// because each one starts with a backslash. The returned bytes must be used before the next call,
// since a later insert can move them.
const QByteArray &Writer::paragraphWords(const QTextBlock &block)
{
    const int index = block.blockFormatIndex();
    auto it = m_paragraphWords.find(index);
    if (it != m_paragraphWords.end())
        return *it;

    const QTextBlockFormat f = block.blockFormat();
    QByteArray words;
    auto word = [&words](const char *w, int n) {
        words.append(w);
        words.append(QByteArray::number(n));
    };
    // Left alignment writes nothing, as \pard already resets to it. Centre is tested before
    // justify and right, so a value holding several flags is written as the first match.
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        words.append("\\qc");
    else if (align & Qt::AlignJustify)
        words.append("\\qj");
    else if (align & Qt::AlignRight)
        words.append("\\qr");
    for (const ParaWord &w : kParaWords)
        if (const int twips = blockTwips(f, w.property))
            word(w.word, twips);
    // Line spacing is written only when nonzero, and \slmult says whether \sl is read as a
    // multiple of single spacing (1) or not (0).
    if (const int line = blockTwips(f, TextProperty::LineSpacingTwips)) {
        word("\\sl", line);
        word("\\slmult", blockTwips(f, TextProperty::LineSpacingMultiple) ? 1 : 0);
    }
    const QList<TabStop> stops = tabStops(f);
    for (const TabStop &t : stops) {
        // A stop's leader and kind words come before its position word, the order in which RTF
        // ties them to one stop.
        words.append(kTabLeaderWords[int(t.leader)]);
        if (t.kind == TabStop::Kind::Bar) {
            word("\\tb", t.positionTwips);
        } else {
            words.append(kTabKindWords[int(t.kind)]);
            word("\\tx", t.positionTwips);
        }
    }
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        words.append("\\pagebb");
    return *m_paragraphWords.insert(index, words);
}

// Whether "\'hh" of the font's text reads back in Windows-1252; fonts of other character sets
// get their characters outside ASCII as "\uN?".
bool Writer::isWindowsLatin(int font) const
{
    // A font index outside the table counts as charset 0.
    const int charset = font < m_fonts.size() ? m_fonts[font].second : 0;
    return CodePageDecoder::codePageForCharset(charset, 1252) == 1252;
}

QByteArray Writer::run()
{
    m_formats = m_document->allFormats();
    const QFont defaultFont = m_document->defaultFont();
    m_defaultFamily = defaultFont.family();
    if (defaultFont.pointSizeF() > 0)
        m_defaultHalfPoints =
            std::clamp(int(std::lround(defaultFont.pointSizeF() * 2)), 2, kMaxHalfPoints);

    // First the tables: every font and colour the written runs use.
    qsizetype characters = 0;
    // Uses the same clipping as writeBlock, so exactly the runs that get written have their fonts
    // and colours registered. An empty paragraph registers its block char format, which writeBlock
    // uses for the mark.
    forEachBlock([&](const QTextBlock &block) {
        bool empty = true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int position = fragment.position();
            const int length = fragment.length();
            if (position + length <= m_from || position >= m_to)
                continue;
            runProps(fragment.charFormatIndex());
            characters += length;
            empty = false;
        }
        if (empty)
            runProps(block.charFormatIndex());
        // Symbol is registered whenever a bullet list appears, so writeList can name it in \pntext
        // and \pnf.
        if (QTextList *list = block.textList(); list && isBullet(list->format().style()))
            m_symbolFont = fontIndex(QStringLiteral("Symbol"), kSymbolCharset);
    });
    // With nothing in range, the font table still needs entry 0, which \deff0 names.
    if (m_fonts.isEmpty())
        fontIndex(m_defaultFamily, 0);

    // Reserves about 1.5 output bytes per character plus room for the header: 2000 characters
    // reserve 4024 bytes.
    m_out.reserve(characters * 3 / 2 + 1024);
    writeHeader();
    bool wroteBlock = false;
    forEachBlock([&](const QTextBlock &block) {
        writeBlock(block);
        wroteBlock = true;
    });
    // Ensures the body begins with \pard even when no block is visited.
    if (!wroteBlock)
        m_out.append("\\pard");
    m_out.append('}');
    return m_out;
}

void Writer::writeHeader()
{
    // Declares Windows-1252 as the ANSI code page, through which \'hh escapes in Latin fonts are
    // decoded, and font 0 as the default.
    m_out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0");
    // The default tab grid the document was read with, which its paragraphs keep.
    const QTextBlockFormat first = m_document->begin().blockFormat();
    if (first.hasProperty(TextProperty::DefaultTabTwips)) {
        m_out.append("\\deftab");
        writeNumber(first.intProperty(TextProperty::DefaultTabTwips));
    }
    m_out.append("{\\fonttbl");
    // Each entry is written as \fnil with the charset recorded for that name.
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        m_out.append("{\\f");
        writeNumber(int(i));
        m_out.append("\\fnil\\fcharset");
        writeNumber(m_fonts[i].second);
        m_out.append(' ');
        // A font name ends at ";", so that character is escaped as well as the RTF specials.
        const bool windowsLatin = isWindowsLatin(int(i));
        for (QChar c : m_fonts[i].first) {
            const char16_t u = c.unicode();
            if (u == ';') {
                m_out.append("\\'3b");
            } else if (u >= 0x20 && u < 0x7F && u != '\\' && u != '{' && u != '}') {
                m_out.append(char(u));
            } else {
                // m_delimit is cleared so that writeEscapedText writes no space inside the name.
                m_delimit = false;
                writeEscapedText(QStringView(&c, 1), windowsLatin);
            }
        }
        m_out.append(";}");
    }
    // The table opens with an empty entry, index 0, the automatic colour that colorIndex reserves.
    m_out.append("}\r\n{\\colortbl ;");
    for (QRgb rgb : std::as_const(m_colors)) {
        m_out.append("\\red");
        writeNumber(qRed(rgb));
        m_out.append("\\green");
        writeNumber(qGreen(rgb));
        m_out.append("\\blue");
        writeNumber(qBlue(rgb));
        m_out.append(';');
    }
    m_out.append("}\r\n");
    // The header ends with a line break, so the body's first word needs no space.
    m_delimit = false;
}

// Writes one paragraph clipped to [m_from, m_to): \pard with its cached words, the list numbering,
// then each fragment's changed character properties and text. The paragraph mark is written only
// when its position lies in the range, so a range that ends mid-paragraph leaves the last
// paragraph without \par before the closing brace.
void Writer::writeBlock(const QTextBlock &block)
{
    m_out.append("\\pard");
    m_out.append(paragraphWords(block));
    // The paragraph words may end in a digit, so text that follows needs a space.
    m_delimit = true;
    if (QTextList *list = block.textList())
        writeList(block, list);

    bool empty = true;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int position = fragment.position();
        // Clips the fragment to the range: a fragment at 10 of length 8 with range 12..15 writes
        // positions 12 to 14, taking text from offset 2 with length 3.
        const int start = std::max(position, m_from);
        const int end = std::min(position + fragment.length(), m_to);
        if (start >= end)
            continue;
        empty = false;
        const int formatIndex = fragment.charFormatIndex();
        // An image fragment holds one object character per picture, so each position writes the
        // picture once. endPair runs first because a picture breaks any pair in progress.
        if (m_formats.value(formatIndex).isImageFormat()) {
            endPair();
            const QTextImageFormat image = m_formats.value(formatIndex).toImageFormat();
            for (int i = start; i < end; ++i)
                writePicture(image);
            continue;
        }
        changeRun(runProps(formatIndex));
        const QString text = fragment.text();
        writeText(QStringView(text).mid(start - position, end - start), start);
    }
    endPair(); // the paragraph mark, or the end of the range
    // An empty paragraph keeps the size of its mark, which gives the line its height.
    if (empty)
        changeRun(runProps(block.charFormatIndex()));

    // The mark is the block's last position, the one after its text.
    const int mark = block.position() + block.length() - 1;
    if (mark >= m_from && mark < m_to) {
        // The CR LF starts each mark line, and the space after \par already ends the word, so
        // m_delimit is cleared.
        m_out.append("\r\n\\par ");
        m_delimit = false;
    }
}

// Writes paragraph numbering in the older RTF form: a \pntext group holding the visible bullet or
// number and a tab, then a \*\pn destination that describes the numbering for readers that number
// paragraphs themselves. Bullets use the Symbol font index found in the first pass; numbered items
// write their start, style word and any prefix and suffix text.
void Writer::writeList(const QTextBlock &block, QTextList *list)
{
    const QTextListFormat format = list->format();
    const QTextListFormat::Style style = format.style();
    if (isBullet(style)) {
        m_out.append("{\\pntext\\f");
        writeNumber(m_symbolFont);
        m_out.append("\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf");
        writeNumber(m_symbolFont);
        m_out.append("\\pnindent0{\\pntxtb\\'b7}}");
        m_delimit = false;
        return;
    }
    const int start = listStart(format);
    const QString prefix = format.numberPrefix();
    const QString suffix = listNumberSuffix(format);

    // The number as text, for readers that do not number paragraphs themselves.
    m_out.append("{\\pntext");
    // \pntext ends in a letter, so the list text needs a space first.
    m_delimit = true;
    // Written with position -1: numbering text is not document text, so its surrogate halves are
    // not tracked.
    writeText(listItemText(block));
    m_out.append("\\tab}{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart");
    writeNumber(start);
    m_out.append(numberStyleWord(style));
    // Left set so that the space written before the prefix text ends the \pntxtb word.
    m_delimit = true;
    if (!prefix.isEmpty()) {
        m_out.append("{\\pntxtb");
        writeText(prefix);
        m_out.append('}');
        m_delimit = true;
    }
    if (!suffix.isEmpty()) {
        m_out.append("{\\pntxta");
        m_delimit = true;
        writeText(suffix);
        m_out.append('}');
    }
    m_out.append('}');
    // The group ends with a brace, so text that follows needs no space.
    m_delimit = false;
}

void Writer::changeRun(const RunProps &to)
{
    for (const RunWord &w : kRunWords) {
        const int value = to.*w.field;
        if (m_state.*w.field == value)
            continue;
        switch (w.kind) {
        case RunWord::Number:
            writeWord(w.word, value);
            break;
        case RunWord::Toggle:
            writeWord(value ? w.word : w.offWord);
            break;
        case RunWord::Choice:
            writeWord(kVerticalWords[std::clamp(value, 0, 2)]);
            break;
        case RunWord::Raise:
            if (value >= 0)
                writeWord("\\up", value);
            else
                writeWord("\\dn", -value);
            break;
        }
    }
    m_state = to;
}

// Splits text into maximal runs of plain characters, each copied with a single resize, and single
// characters that go through writeEscapedText using the current font's code page. `position` is
// the document position of text[0], and each escaped character's position is that plus its offset.
// Run after changeRun, so m_state.font is the font of this text.
void Writer::writeText(QStringView text, int position)
{
    const QChar *p = text.data();
    const QChar *end = p + text.size();
    while (p < end) {
        // Plain characters go out in one copy.
        const QChar *run = p;
        while (p < end && isPlainText(p->unicode()))
            ++p;
        if (p > run) {
            // A plain character after a first half leaves that half alone.
            endPair();
            // One space ends the preceding control word; without it, a leading letter or digit
            // would join the word.
            if (m_delimit) {
                m_out.append(' ');
                m_delimit = false;
            }
            const qsizetype at = m_out.size();
            m_out.resize(at + (p - run));
            char *dst = m_out.data() + at;
            for (const QChar *c = run; c < p; ++c)
                *dst++ = char(c->unicode());
        }
        if (p < end) {
            // Only characters written escaped can be halves of a pair: the plain ones need no
            // look.
            if (position >= 0)
                noteHalf(p->unicode(), position + int(p - text.data()));
            writeEscapedText(QStringView(p, 1), isWindowsLatin(m_state.font));
            ++p;
        }
    }
}

// Each half of a pair is written as its own "\uN?", which a reader joins again with the other
// half; one alone reads back as U+FFFD. A pair may span two runs of different formats.
void Writer::noteHalf(char16_t u, int position)
{
    // A second half right after a pending first half completes the pair. Any other character first
    // closes a pending first half as lone; a first half then becomes pending, and a second half
    // with no first half before it is lone. A first half at 7 followed by a second at 8 is a pair;
    // a first half at 7 followed by an accented letter at 8 records 7.
    if (m_highHalf >= 0 && QChar::isLowSurrogate(u)) {
        m_highHalf = -1;
        return;
    }
    endPair();
    if (QChar::isHighSurrogate(u))
        m_highHalf = position;
    else if (QChar::isLowSurrogate(u) && m_loneHalf < 0)
        m_loneHalf = position;
}

// Something other than a second half follows the last character written.
void Writer::endPair()
{
    // Records a pending first half as the lone half only if none has been found yet.
    if (m_highHalf >= 0 && m_loneHalf < 0)
        m_loneHalf = m_highHalf;
    m_highHalf = -1;
}

void Writer::writeEscapedText(QStringView text, bool windowsLatin)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case '\\':
            m_out.append("\\\\");
            m_delimit = false;
            continue;
        case '{':
            m_out.append("\\{");
            m_delimit = false;
            continue;
        case '}':
            m_out.append("\\}");
            m_delimit = false;
            continue;
        case '\t':
            writeWord("\\tab");
            continue;
        case 0x2028:
            writeWord("\\line");
            continue;
        case 0x00A0:
            m_out.append("\\~");
            m_delimit = false;
            continue;
        case 0x00AD:
            m_out.append("\\-");
            m_delimit = false;
            continue;
        case 0x2011:
            m_out.append("\\_");
            m_delimit = false;
            continue;
        default:
            break;
        }
        if (u < 0x20)
            continue; // control characters are no text
        // Printable ASCII goes out literally, after a space when a control word comes before it.
        if (u < 0x7F) {
            if (m_delimit)
                m_out.append(' ');
            m_out.append(char(u));
            m_delimit = false;
            continue;
        }
        const int byte = windowsLatin ? unicodeToCp1252(u) : -1;
        if (byte >= 0x80) {
            const char escape[4] = {'\\', '\'', kHexDigits[byte >> 4], kHexDigits[byte & 15]};
            m_out.append(escape, 4);
            m_delimit = false;
        } else {
            m_out.append("\\u");
            writeNumber(u >= 0x8000 ? int(u) - 0x10000 : int(u));
            m_out.append('?');
            m_delimit = false;
        }
    }
}

// Embeds one image as a \pict group. PNG or JPEG bytes from the resource are kept as they are, and
// any other resource that loads as an image is re-encoded as PNG; when none loads, nothing is
// written. The pixel size comes from the image, or from reading the header of the kept bytes.
void Writer::writePicture(const QTextImageFormat &format)
{
    const QVariant resource =
        m_document->resource(QTextDocument::ImageResource, QUrl(format.name()));
    QByteArray data;
    const char *kind = "\\pngblip";
    if (resource.userType() == QMetaType::QByteArray) {
        data = resource.toByteArray();
        // Recognised by their leading signature bytes; other byte arrays are cleared so that they
        // go through decoding below.
        if (data.startsWith("\xFF\xD8\xFF"))
            kind = "\\jpegblip";
        else if (!data.startsWith("\x89PNG"))
            data.clear();
    }
    QSize pixels;
    if (data.isEmpty()) {
        QImage image;
        if (resource.userType() == QMetaType::QImage)
            image = resource.value<QImage>();
        else if (resource.userType() == QMetaType::QPixmap)
            image = resource.value<QPixmap>().toImage();
        else if (resource.userType() == QMetaType::QByteArray)
            image.loadFromData(resource.toByteArray());
        if (image.isNull())
            return;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        pixels = image.size();
    } else {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        pixels = QImageReader(&buffer).size();
    }
    // Bytes whose size cannot be read write no picture.
    if (!pixels.isValid())
        return;

    // The goal size is the explicit twips property, else the layout size converted with
    // twipsPerPixelX or twipsPerPixelY, else 15 twips per pixel (1440 / 96): 200 px give 3000
    // twips.
    auto twips = [&](int property, qreal layoutSize, int pixelCount, bool horizontal) {
        if (format.hasProperty(property))
            return format.intProperty(property);
        if (layoutSize > 0)
            return int(
                std::lround(layoutSize * (horizontal ? twipsPerPixelX() : twipsPerPixelY())));
        return pixelCount * 15;
    };
    m_out.append("{\\pict");
    m_out.append(kind);
    writeWord("\\picw", pixels.width());
    writeWord("\\pich", pixels.height());
    writeWord("\\picwgoal",
              twips(TextProperty::ImageWidthTwips, format.width(), pixels.width(), true));
    writeWord("\\pichgoal",
              twips(TextProperty::ImageHeightTwips, format.height(), pixels.height(), false));
    const qsizetype start = m_out.size();
    // Leaves room for two hex digits per byte plus one CR LF per started line. 100 bytes need 200
    // digits and 2 line breaks, the 4 bytes that (200 / 128 + 1) * 2 gives; the resize after the
    // loop trims any surplus.
    m_out.resize(start + data.size() * 2 + (data.size() * 2 / kHexLine + 1) * 2);
    char *dst = m_out.data() + start;
    for (qsizetype i = 0; i < data.size(); ++i) {
        // A line break opens every 64 bytes, so the data starts on its own line and each hex line
        // holds kHexLine characters.
        if (i % (kHexLine / 2) == 0) {
            *dst++ = '\r';
            *dst++ = '\n';
        }
        const auto b = static_cast<unsigned char>(data[i]);
        *dst++ = kHexDigits[b >> 4];
        *dst++ = kHexDigits[b & 15];
    }
    m_out.resize(dst - m_out.data());
    m_out.append('}');
    m_delimit = false;
}

// Writes n in decimal without allocating; 12 bytes hold the longest int, "-2147483648". The
// magnitude is taken in unsigned arithmetic, so INT_MIN is never negated as an int.
void Writer::writeNumber(int n)
{
    char buf[12];
    char *end = buf + sizeof buf;
    char *p = end;
    const bool negative = n < 0;
    unsigned int v = negative ? 0u - unsigned(n) : unsigned(n);
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative)
        *--p = '-';
    m_out.append(p, end - p);
}

} // namespace

// A null document gives an empty array.
QByteArray RtfWriter::write(const QTextDocument *document)
{
    return document ? write(document, 0, document->characterCount()) : QByteArray();
}

// `from` is clamped to the document and `to` to [from, count], so a reversed range becomes empty:
// write(d, 9, 4) writes from 9 to 9.
QByteArray RtfWriter::write(const QTextDocument *document, int from, int to)
{
    if (!document)
        return {};
    const int count = document->characterCount();
    from = std::clamp(from, 0, count);
    to = std::clamp(to, from, count);
    return Writer(document, from, to).run();
}

// Writes the whole document and returns no bytes if a lone half was met while writing, leaving its
// position in *loneHalf; otherwise *loneHalf stays -1. *loneHalf is set before the null check, so
// it must point to an int.
QByteArray RtfWriter::writeFile(const QTextDocument *document, int *loneHalf)
{
    *loneHalf = -1;
    if (!document)
        return {};
    Writer writer(document, 0, document->characterCount());
    QByteArray bytes = writer.run();
    *loneHalf = writer.loneHalf();
    if (*loneHalf >= 0)
        bytes.clear();
    return bytes;
}

} // namespace ctl

/*
 * Reads RTF bytes in one forward pass and writes what they describe through a QTextCursor. The
 * Parser keeps a stack of GroupState copies, pushed at each '{' and popped at each '}'. Control
 * words go to keyword(), control symbols to controlSymbol(), and other bytes to plainText().
 * Characters then pass through emitChar() or emitByte(), which send them by the current
 * destination: body text goes to RtfDocumentBuilder, while font and colour entries fill Tables and
 * numbering affixes fill ParaState. Each change to the header tables calls tablesChanged(), which
 * refreshes the builder and the cached code page, and run() finishes the builder inside a single
 * edit block.
 */
#include "rtfreader.h"

#include <QTextCursor>
#include <QTextDocument>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "codepagedecoder.h"
#include "rtfdocumentbuilder.h"
#include "rtfkeyword.h"
#include "rtfstate.h"
#include "textformats.h"

namespace ctl {
namespace {

using namespace rtf;
using Keyword = RtfKeyword;
using Action = RtfKeyword::Action;

// Groups deeper than this share their parent's state.
constexpr int kMaxDepth = 200;
// Cap on the UTF-16 units kept of a font name; characters past it are dropped.
constexpr int kMaxNameLength = 256;
// Document code page until a CodePage or CharsetName keyword sets another, and the first value of
// the cached code page.
constexpr int kWindowsLatin = 1252;

// Copied whole at each '{', so any format set inside a group is gone at its '}'. ownsDest is true
// only in the group whose keyword set dest, so nested groups that inherit dest do not finish the
// destination again.
struct GroupState {
    CharState ch;
    ParaState para;
    int dest = Keyword::Text;
    int unicodeSkip = 1;
    bool ownsDest = false;
};

// Bytes that are document text as they stand.
constexpr std::array<bool, 256> kPlainText = [] {
    // Printable ASCII except the backslash and braces, so plainText can take a whole run in one
    // loop; bytes of 0x80 and above and control bytes are left out.
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x7F; ++c)
        t[c] = c != '\\' && c != '{' && c != '}';
    return t;
}();

// Characters that may go into the text as they are: the separators of Qt's document structure
// and the object mark of pictures may not, nor control characters other than the tab.
bool isTextChar(char16_t ch)
{
    // A tab passes, but a decoded line feed (0x0A) fails, so "\'0a" in body text adds nothing.
    return (ch >= 0x20 || ch == '\t') && ch != 0x2029 && ch != 0xFDD0 && ch != 0xFDD1 &&
           ch != 0xFFFC;
}

bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}
// Returns -1 for a non-hex byte, so callers can tell "not a digit" apart from a digit of value 0.
int hexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Used once: built by read or insert, run, then dropped.
class Parser {
public:
    // m_tables is declared before m_builder, so it is constructed before the builder is given a
    // reference to it.
    Parser(QByteArrayView rtf, QTextCursor &cursor, bool inserting)
        : m_p(reinterpret_cast<const unsigned char *>(rtf.data())), m_end(m_p + rtf.size()),
          m_cursor(cursor), m_builder(cursor, inserting, m_tables)
    {
        // openGroup stops pushing once the stack holds more than kMaxDepth entries, so it never
        // grows past kMaxDepth + 1 and this reservation avoids any reallocation.
        m_stack.reserve(kMaxDepth + 1);
        // The base entry is the state outside every group; the document's own '{' pushes a second,
        // so a size of 2 means "in the document group".
        m_stack.emplace_back();
    }

    void run();

private:
    // While groups past kMaxDepth are open, this is still the deepest pushed group.
    GroupState &top() { return m_stack.back(); }

    // Tokens.
    void openGroup();
    void closeGroup();
    void controlWord();
    void controlSymbol(unsigned char c);
    void plainText();
    void pictureData();
    void skipGroup();
    void enterSkip();
    void skipBinary(int count);
    void keyword(const Keyword &k, bool hasParam, int param);
    void beginDestination(int dest);
    void endDestination(GroupState &group, GroupState &parent);

    // Characters of the current destination.
    void emitChar(char16_t ch);
    void emitByte(unsigned char byte);
    int codePageOfFont(int font);

    // Tables of the header.
    void startFont(int number);
    void finishFont();
    void finishColor();
    void tablesChanged();

    const unsigned char *m_p;
    const unsigned char *m_end;
    QTextCursor &m_cursor;
    Tables m_tables;
    RtfDocumentBuilder m_builder;

    std::vector<GroupState> m_stack;
    // Groups opened past kMaxDepth, counted but not pushed; each '}' pays these back before it
    // pops anything.
    int m_excessDepth = 0;
    // Nonzero while a group is being discarded: the brace depth inside it, where 1 is the skipped
    // group itself.
    int m_skipDepth = 0;
    int m_fallbackSkip = 0;
    // Set by \* and used by the next control word; any other token clears it.
    bool m_starred = false;
    // Set once the document group closes; whatever follows it is ignored.
    bool m_done = false;

    // Document settings.
    int m_codePage = kWindowsLatin;

    // The font and colour table entries being read.
    bool m_fontOpen = false;
    int m_fontNumber = 0;
    FontEntry m_font;
    std::array<int, 3> m_rgb{};
    bool m_rgbSeen = false;
    // INT_MIN marks "no cached font": codePageOfFont only ever caches font numbers of 0 or more.
    int m_cachedFont = INT_MIN;
    int m_cachedCodePage = kWindowsLatin;

    // The picture being read; reset when a picture destination begins and after it is handed to
    // the builder.
    Picture m_picture;
    int m_overrideStart = 1; // the \levelstartat of the override level being read
    // May hold the lead byte of a double-byte character between calls; it is reset at braces, at
    // paragraph marks and at the end.
    CodePageDecoder m_decoder;
    std::string m_bytes; // escaped bytes that follow one another, decoded in one go
    // Reused output buffer of emitByte.
    QString m_decoded;
};

void Parser::run()
{
    // Every change the parse makes is grouped as one edit.
    m_cursor.beginEditBlock();
    while (!m_done && m_p < m_end) {
        // Skipping comes before all else: skipGroup reads up to the matching '}' or to the end of
        // the input.
        if (m_skipDepth) {
            skipGroup();
            continue;
        }
        const unsigned char c = *m_p;
        if (c == '{') {
            ++m_p;
            openGroup();
        } else if (c == '}') {
            ++m_p;
            closeGroup();
        } else if (c == '\\') {
            // A backslash as the last byte ends the parse.
            if (++m_p >= m_end)
                break;
            if (isLetter(*m_p))
                controlWord();
            else
                controlSymbol(*m_p++);
        } else if (c == '\r' || c == '\n') {
            ++m_p;
        } else {
            plainText();
        }
    }
    // A lead byte still pending is dropped before the builder finishes.
    m_decoder.reset();
    // If the input ends early, this is the state of the innermost open group rather than of the
    // document group.
    m_builder.finish(top().para, top().ch);
    m_cursor.endEditBlock();
}

void Parser::openGroup()
{
    m_fallbackSkip = 0;
    m_starred = false;
    m_decoder.reset();
    // Past the limit only a count is kept: for example, with 201 entries, '{' raises m_excessDepth
    // to 1 and top() stays the same group.
    if (int(m_stack.size()) > kMaxDepth) {
        ++m_excessDepth;
        return;
    }
    // The child starts as a copy of its parent; ownsDest is cleared so that only a destination
    // word in this group can set it.
    m_stack.push_back(m_stack.back());
    m_stack.back().ownsDest = false;
}

void Parser::closeGroup()
{
    m_fallbackSkip = 0;
    m_starred = false;
    m_decoder.reset();
    // Mirrors openGroup: uncounted groups close before any stack entry is popped.
    if (m_excessDepth > 0) {
        --m_excessDepth;
        return;
    }
    // A '}' at size 2 closes the document group and stops the parse.
    if (m_stack.size() <= 2) { // the document's own group
        m_done = true;
        return;
    }
    GroupState &group = m_stack.back();
    // Runs while both the group and its parent are still on the stack, since the parent receives
    // the results.
    if (group.ownsDest)
        endDestination(group, m_stack[m_stack.size() - 2]);
    m_stack.pop_back();
}

void Parser::enterSkip()
{
    // The document's own group is never skipped: a stray destination word there is ignored.
    if (m_excessDepth == 0 && m_stack.size() <= 2)
        return;
    // The skipped group's '{' has already been read, so depth 1 is that group; its matching '}'
    // brings the depth to 0.
    m_skipDepth = 1;
}

void Parser::skipGroup()
{
    // If the input ends first, m_skipDepth stays nonzero and run's loop stops at m_end.
    while (m_p < m_end) {
        const unsigned char c = *m_p++;
        if (c == '{') {
            ++m_skipDepth;
        } else if (c == '}') {
            // At depth 0 the skipped group is popped, or an excess count is dropped, without
            // calling endDestination.
            if (--m_skipDepth == 0) {
                m_fallbackSkip = 0;
                if (m_excessDepth > 0)
                    --m_excessDepth;
                else
                    m_stack.pop_back();
                return;
            }
        } else if (c == '\\' && m_p < m_end) {
            // Stepping over one character means "\{", "\}" and "\\" never count as braces.
            if (!isLetter(*m_p)) {
                ++m_p; // a control symbol: \{ and \} are no braces
                continue;
            }
            const unsigned char *name = m_p;
            while (m_p < m_end && isLetter(*m_p))
                ++m_p;
            // A \bin payload may hold braces, so its bytes are jumped over by count. Only digits
            // are read here, so "\bin-5" jumps nothing.
            if (m_p - name == 3 && std::memcmp(name, "bin", 3) == 0) {
                long long n = 0;
                while (m_p < m_end && isDigit(*m_p)) {
                    // Clamping at INT_MAX prevents overflow; skipBinary then stops the jump at the
                    // end of the input.
                    n = std::min(n * 10 + (*m_p - '0'), (long long)INT_MAX);
                    ++m_p;
                }
                if (m_p < m_end && *m_p == ' ')
                    ++m_p;
                skipBinary(int(n));
            }
        }
    }
}

void Parser::skipBinary(int count)
{
    // A negative count jumps nothing, and for example a count of 10 with 4 bytes left jumps 4.
    const auto n = std::min<std::ptrdiff_t>(std::max(count, 0), m_end - m_p);
    // Bytes are kept only in a picture that is not being skipped and whose kind is PNG or JPEG;
    // otherwise they are only passed over.
    if (top().dest == Keyword::Picture && m_skipDepth == 0 &&
        (m_picture.kind == Keyword::Png || m_picture.kind == Keyword::Jpeg))
        m_picture.data.append(reinterpret_cast<const char *>(m_p), n);
    m_p += n;
}

void Parser::controlWord()
{
    const unsigned char *start = m_p;
    while (m_p < m_end && isLetter(*m_p))
        ++m_p;
    const std::string_view name(reinterpret_cast<const char *>(start), std::size_t(m_p - start));

    bool hasParam = false;
    bool negative = false;
    long long value = 0;
    // The '-' is a sign only before a digit: in "\li-x" it stays in the input as text and the word
    // has no parameter.
    if (m_p + 1 < m_end && *m_p == '-' && isDigit(m_p[1])) {
        negative = true;
        ++m_p;
    }
    while (m_p < m_end && isDigit(*m_p)) {
        hasParam = true;
        // Clamped at INT_MAX, so "\fs99999999999" gives INT_MAX (or -INT_MAX when negative) before
        // each keyword's own clamp applies.
        value = std::min(value * 10 + (*m_p - '0'), (long long)INT_MAX);
        ++m_p;
    }
    // One space after the word only delimits it and is consumed.
    if (m_p < m_end && *m_p == ' ')
        ++m_p;
    const int param = int(negative ? -value : value);

    const Keyword *k = findRtfKeyword(name);
    if (m_fallbackSkip > 0) {
        // A control word stands for one character of the text that follows \u.
        --m_fallbackSkip;
        // A \bin inside the fallback must still jump its payload, so the binary bytes are never
        // read as RTF.
        if (k && k->action == Action::Binary)
            skipBinary(param);
        m_starred = false;
        return;
    }
    // After \*, only a known destination word keeps the group: "{\*\foo x}" is skipped, while
    // "{\*\fonttbl ...}" is read.
    if (m_starred) {
        m_starred = false;
        if (!k || k->action != Action::Destination) {
            enterSkip();
            return;
        }
    }
    // An unknown word without \* is ignored.
    if (k)
        keyword(*k, hasParam, param);
}

void Parser::controlSymbol(unsigned char c)
{
    if (c == '*') {
        m_starred = true;
        return;
    }
    m_starred = false;
    // "\'" is dealt with below, because its two hex digits must be consumed even when they are a
    // fallback character.
    if (m_fallbackSkip > 0 && c != '\'') {
        --m_fallbackSkip;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // With a lead byte pending, an escaped backslash or brace is the second byte of a
        // character, not text.
        if (m_decoder.holdsLeadByte())
            emitByte(c); // the trail byte of a double-byte character
        else
            emitChar(c);
        break;
    // Non-breaking space, soft hyphen and non-breaking hyphen.
    case '~':
        emitChar(0x00A0);
        break;
    case '-':
        emitChar(0x00AD);
        break;
    case '_':
        emitChar(0x2011);
        break;
    case '\t':
        emitChar('\t');
        break;
    // A backslash before a line break acts as \par, but only in body text.
    case '\r':
    case '\n':
        if (top().dest == Keyword::Text)
            m_builder.paragraphMark(top().para, top().ch);
        break;
    case '\'': {
        // Stays -1 when two hex digits do not follow; the bytes are then left as text, and only
        // the fallback count can change.
        int value = -1;
        if (m_p + 1 < m_end) {
            const int hi = hexValue(m_p[0]);
            const int lo = hexValue(m_p[1]);
            if (hi >= 0 && lo >= 0) {
                value = hi * 16 + lo;
                m_p += 2;
            }
        }
        if (m_fallbackSkip > 0) {
            --m_fallbackSkip;
            return;
        }
        if (value >= 0)
            emitByte(static_cast<unsigned char>(value));
        break;
    }
    default:
        break;
    }
}

void Parser::plainText()
{
    m_starred = false;
    const int dest = top().dest;
    // Inside a picture every plain byte is hex data.
    if (dest == Keyword::Picture) {
        pictureData();
        return;
    }
    if (m_fallbackSkip > 0) {
        --m_fallbackSkip;
        ++m_p;
        return;
    }
    // Only a byte of 0x20 or above is taken as the second byte; line breaks are left to run.
    if (m_decoder.holdsLeadByte() && *m_p >= 0x20) {
        // The trail byte of a double-byte character, written as it stands.
        emitByte(*m_p++);
        return;
    }
    // Fast path: a run of printable ASCII goes to the builder in one call as Latin-1.
    if (dest == Keyword::Text) {
        const unsigned char *start = m_p;
        while (m_p < m_end && kPlainText[*m_p])
            ++m_p;
        if (m_p > start) {
            m_builder.text(QLatin1StringView(reinterpret_cast<const char *>(start), m_p - start),
                           top().ch);
            return;
        }
    }
    // One byte at a time: high bytes are decoded, while tabs and ASCII go through emitChar (so ';'
    // can end a font or colour entry); other control bytes are dropped.
    const unsigned char c = *m_p++;
    if (c >= 0x80)
        emitByte(c);
    else if (c == '\t' || c >= 0x20)
        emitChar(c);
}

void Parser::pictureData()
{
    // Data is also kept while the kind is still unknown; a later \picN kind of OtherPicture clears
    // it.
    const bool keep =
        m_picture.kind == Keyword::Png || m_picture.kind == Keyword::Jpeg || m_picture.kind < 0;
    while (m_p < m_end) {
        const unsigned char c = *m_p;
        const int v = hexValue(c);
        if (v >= 0) {
            if (keep) {
                // Two hex digits make one byte, and the high nibble waits in the Picture between
                // calls: "8 9" gives 0x89 even when a control word falls between them.
                if (m_picture.nibble < 0) {
                    m_picture.nibble = v;
                } else {
                    m_picture.data.append(char(m_picture.nibble * 16 + v));
                    m_picture.nibble = -1;
                }
            }
        } else if (!(c == ' ' || c == '\r' || c == '\n' || c == '\t')) {
            // Left unconsumed, so run reads the token that follows.
            if (c == '\\' || c == '{' || c == '}')
                return;
            // Anything else is not picture data; drop it.
        }
        ++m_p;
    }
}

void Parser::keyword(const Keyword &k, bool hasParam, int param)
{
    GroupState &g = top();
    CharState &ch = g.ch;
    ParaState &para = g.para;
    const bool inText = g.dest == Keyword::Text;

    switch (k.action) {
    case Action::Destination:
        beginDestination(k.arg);
        break;
    case Action::CharToggle: {
        // A bare word or a nonzero parameter turns the format on: "\b" sets bold, "\b0" clears it.
        const int on = !hasParam || param != 0;
        switch (k.arg) {
        case Keyword::Bold:
            ch.bold = on;
            break;
        case Keyword::Italic:
            ch.italic = on;
            break;
        case Keyword::Underline:
            ch.underline = on;
            break;
        case Keyword::Strike:
            ch.strike = on;
            break;
        case Keyword::Hidden:
            ch.hidden = on;
            break;
        }
        break;
    }
    case Action::CharNumber:
        switch (k.arg) {
        case Keyword::Font:
            // In the font table \fN opens a new entry; elsewhere it picks a font, with negative
            // numbers taken as 0.
            if (g.dest == Keyword::FontTable)
                startFont(param);
            else
                ch.font = std::max(param, 0);
            break;
        case Keyword::FontSize:
            // "\fs" with no number gives 24 half points; any value ends up between 2 and
            // kMaxHalfPoints.
            ch.halfPoints = std::clamp(hasParam ? param : 24, 2, kMaxHalfPoints);
            break;
        case Keyword::Foreground:
            ch.foreground = std::max(param, 0);
            break;
        case Keyword::Background:
            ch.background = std::max(param, 0);
            break;
        case Keyword::Up:
            ch.baseline = std::clamp(hasParam ? param : 6, 0, kMaxHalfPoints);
            break;
        case Keyword::Down:
            ch.baseline = -std::clamp(hasParam ? param : 6, 0, kMaxHalfPoints);
            break;
        }
        break;
    case Action::UnderlineNone:
        ch.underline = 0;
        break;
    case Action::VerticalAlign:
        ch.vertical = k.arg;
        break;
    case Action::Plain:
        ch = CharState();
        break;
    case Action::ParagraphReset:
        para = ParaState();
        break;
    case Action::ParaNumber:
        // LineMultiple is a 0/1 flag, 1 when bare; the other lengths are twips clamped to
        // ±kMaxTwips.
        if (k.arg == Keyword::LineMultiple)
            para.lengths[k.arg] = hasParam ? param != 0 : 1;
        else
            para.lengths[k.arg] = clampTwips(param);
        break;
    case Action::Alignment:
        para.alignment = k.arg;
        break;
    case Action::TabKind:
        para.nextTabKind = std::uint8_t(k.arg);
        break;
    case Action::TabLeader:
        para.nextTabLeader = std::uint8_t(k.arg);
        break;
    case Action::TabPosition:
    case Action::BarTab: {
        PackedTab tab;
        // kMaxTwips is below 32767, so the clamped position fits the int16 field. The kind and
        // leader words that came before apply to this stop only.
        tab.position = std::int16_t(std::clamp(param, 0, kMaxTwips));
        tab.kind = k.action == Action::BarTab ? std::uint8_t(TabStop::Kind::Bar) : para.nextTabKind;
        tab.leader = para.nextTabLeader;
        para.nextTabKind = 0;
        para.nextTabLeader = 0;
        // Keep the stops in ascending order; a stop at the same place replaces the earlier one.
        auto *begin = para.tabs.begin();
        auto *end = begin + para.tabCount;
        auto *at = std::lower_bound(begin, end, tab.position,
                                    [](const PackedTab &t, int pos) { return t.position < pos; });
        if (at != end && at->position == tab.position) {
            *at = tab;
        } else if (para.tabCount < kMaxTabs) {
            // Making room keeps the order: stops at 720 and 1440 with a new 1080 become 720, 1080,
            // 1440. Once kMaxTabs are set, new positions are dropped but a repeated position still
            // replaces its stop.
            std::move_backward(at, end, end + 1);
            *at = tab;
            ++para.tabCount;
        }
        break;
    }
    case Action::PageBreakBefore:
        para.pageBreakBefore = !hasParam || param != 0;
        break;
    case Action::Character:
        emitChar(char16_t(k.arg));
        break;
    case Action::ParagraphMark:
        if (inText) {
            // Resetting the decoder stops a pending lead byte from pairing with a byte after the
            // mark.
            m_decoder.reset();
            m_builder.paragraphMark(para, ch);
        }
        break;
    case Action::LineBreak:
        // \line becomes U+2028, which isTextChar lets through as a line break inside the
        // paragraph.
        emitChar(0x2028);
        break;
    case Action::PageBreak:
        if (inText)
            m_builder.pageBreak(para, ch);
        break;
    case Action::CellEnd:
        if (inText)
            m_builder.cellEnd();
        break;
    case Action::RowEnd:
        if (inText)
            m_builder.rowEnd(para, ch);
        break;
    case Action::Unicode:
        if (param >= -32768 && param <= 65535)
            emitChar(char16_t(param < 0 ? param + 65536 : param));
        m_fallbackSkip = g.unicodeSkip;
        break;
    case Action::UnicodeSkip:
        g.unicodeSkip = std::clamp(param, 0, 0xFFFF);
        break;
    case Action::Binary:
        skipBinary(param);
        break;
    case Action::CodePage:
        // A parameter of 0 or below is ignored; a new code page empties the font cache.
        if (param > 0) {
            m_codePage = param;
            tablesChanged();
        }
        break;
    case Action::CharsetName:
        // The charset words carry their code page in k.arg.
        m_codePage = k.arg;
        tablesChanged();
        break;
    case Action::DefaultFont:
        m_tables.defaultFont = std::max(param, 0);
        tablesChanged();
        break;
    case Action::DefaultTab:
        m_builder.setDefaultTab(std::clamp(param, 0, kMaxTwips));
        break;
    case Action::FontCharset:
        if (g.dest == Keyword::FontTable)
            m_font.charset = std::clamp(param, 0, 255);
        break;
    case Action::ColorComponent:
        if (g.dest == Keyword::ColorTable) {
            m_rgb[k.arg] = std::clamp(param, 0, 255);
            m_rgbSeen = true;
        }
        break;
    case Action::NumberBullet:
        para.list = ListSource::Numbering;
        para.bullet = true;
        break;
    case Action::NumberBody:
        para.list = ListSource::Numbering;
        para.bullet = false;
        break;
    case Action::NumberContinue:
        para.list = ListSource::None;
        break;
    case Action::NumberStyle:
        para.numberStyle = k.arg;
        break;
    case Action::NumberStart:
        para.numberStart = std::clamp(param, 0, kMaxListNumber);
        break;
    case Action::ListOverride: {
        const int number = std::clamp(param, 0, kMaxListNumber);
        // Inside an override definition \lsN numbers that entry; elsewhere it puts the paragraph
        // in list N.
        if (g.dest == Keyword::ListOverrideDef) {
            if (!m_tables.overrides.empty())
                m_tables.overrides.back().override = number;
        } else {
            para.list = ListSource::Override;
            para.override = number;
        }
        break;
    }
    case Action::ListLevel:
        para.level = std::clamp(param, 0, kMaxListLevel);
        break;
    case Action::ListId:
        // \listid belongs to whichever list or override entry was added last.
        if (g.dest == Keyword::List && !m_tables.lists.empty())
            m_tables.lists.back().id = param;
        else if (g.dest == Keyword::ListOverrideDef && !m_tables.overrides.empty())
            m_tables.overrides.back().listId = param;
        break;
    case Action::OverrideStartAt:
        // Marks the current override level with the start read so far (1 unless \levelstartat came
        // first); a later \levelstartat updates only a marked level, so both orders give the same
        // start.
        if (g.dest == Keyword::OverrideLevel && !m_tables.overrides.empty() &&
            !m_tables.overrides.back().starts.empty())
            m_tables.overrides.back().starts.back() = m_overrideStart;
        break;
    case Action::LevelFormat:
    case Action::LevelStart:
        if (g.dest == Keyword::OverrideLevel && k.action == Action::LevelStart) {
            // The start an override gives the level, when it says it overrides it.
            m_overrideStart = std::clamp(param, 0, kMaxListNumber);
            // OverrideLevel is entered only inside an override definition, which has already added
            // an entry, so back() exists.
            auto &starts = m_tables.overrides.back().starts;
            if (!starts.empty() && starts.back())
                starts.back() = m_overrideStart;
        }
        // Format and start of the list level added most recently.
        if (g.dest == Keyword::ListLevelDef && !m_tables.lists.empty() &&
            !m_tables.lists.back().levels.empty()) {
            auto &level = m_tables.lists.back().levels.back();
            if (k.action == Action::LevelFormat)
                level.format = param;
            else
                level.start = std::clamp(param, 0, kMaxListNumber);
        }
        break;
    case Action::PictureKind:
        // The first kind word wins; OtherPicture drops hex bytes gathered while the kind was
        // unknown.
        if (g.dest == Keyword::Picture && m_picture.kind < 0) {
            m_picture.kind = k.arg;
            if (k.arg == Keyword::OtherPicture)
                m_picture.data.clear();
        }
        break;
    case Action::PictureSize:
        if (g.dest == Keyword::Picture) {
            switch (k.arg) {
            case Keyword::GoalWidth:
                m_picture.goalWidth = std::clamp(param, 0, kMaxTwips);
                break;
            case Keyword::GoalHeight:
                m_picture.goalHeight = std::clamp(param, 0, kMaxTwips);
                break;
            case Keyword::ScaleX:
                // Scales are percentages clamped to 1..1000, so a zero scale cannot occur.
                m_picture.scaleX = std::clamp(param, 1, 1000);
                break;
            case Keyword::ScaleY:
                m_picture.scaleY = std::clamp(param, 1, 1000);
                break;
            }
        }
        break;
    }
}

void Parser::beginDestination(int dest)
{
    GroupState &g = top();
    // Destinations are entered only inside a group within the document group; in the document
    // group itself enterSkip ignores the word, and in groups past the depth limit the group is
    // skipped.
    const bool nested = m_excessDepth == 0 && m_stack.size() > 2;
    // Switches the current group to the destination when allowed; otherwise the group is skipped.
    auto enter = [&](bool allowed) {
        if (!nested || !allowed) {
            enterSkip();
            return;
        }
        g.dest = dest;
        g.ownsDest = true;
    };
    switch (dest) {
    case Keyword::Skip:
        enterSkip();
        break;
    case Keyword::Transparent:
        break;
    case Keyword::FontTable:
        enter(true);
        // Text before the first \f of the table is not kept as a font name.
        m_fontOpen = false;
        break;
    case Keyword::ColorTable:
        enter(true);
        // A new colour table replaces the old one; indices count from its first entry.
        m_tables.colors.clear();
        m_rgb = {};
        m_rgbSeen = false;
        tablesChanged();
        break;
    case Keyword::ListTable:
    case Keyword::ListOverrideTable:
        enter(true);
        break;
    case Keyword::List:
        // A list is read only directly inside the list table; the entry is added only when the
        // group really entered it.
        enter(g.dest == Keyword::ListTable);
        if (g.dest == Keyword::List)
            m_tables.lists.emplace_back();
        break;
    case Keyword::ListLevelDef:
        // Inside an override level, \listlevel is not a new destination; its words apply to that
        // level.
        if (g.dest == Keyword::OverrideLevel)
            break; // the level an override restates: read as part of the override's level
        enter(g.dest == Keyword::List);
        if (g.dest == Keyword::ListLevelDef)
            m_tables.lists.back().levels.emplace_back();
        break;
    case Keyword::ListOverrideDef:
        enter(g.dest == Keyword::ListOverrideTable);
        if (g.dest == Keyword::ListOverrideDef)
            m_tables.overrides.emplace_back();
        break;
    case Keyword::OverrideLevel:
        // One per level, in level order; more levels than a list has are no levels.
        enter(g.dest == Keyword::ListOverrideDef &&
              int(m_tables.overrides.back().starts.size()) <= kMaxListLevel);
        if (g.dest == Keyword::OverrideLevel) {
            m_tables.overrides.back().starts.emplace_back();
            // Each level starts from 1 until \levelstartat says otherwise.
            m_overrideStart = 1;
        }
        break;
    case Keyword::Picture:
        // Pictures are read only in body text; elsewhere, such as in a non-text destination, the
        // group is skipped.
        enter(g.dest == Keyword::Text);
        if (g.dest == Keyword::Picture)
            m_picture = Picture();
        break;
    case Keyword::Numbering:
        enter(g.dest == Keyword::Text);
        break;
    case Keyword::NumberBefore:
    case Keyword::NumberAfter:
        enter(g.dest == Keyword::Numbering);
        // Emptied so that the affix read here replaces the inherited one instead of adding to it.
        if (g.dest == Keyword::NumberBefore)
            g.para.beforeLength = 0;
        else if (g.dest == Keyword::NumberAfter)
            g.para.afterLength = 0;
        break;
    default:
        break;
    }
}

void Parser::endDestination(GroupState &group, GroupState &parent)
{
    switch (group.dest) {
    case Keyword::FontTable:
        // The last font entry may end without ';'.
        finishFont();
        break;
    case Keyword::ColorTable:
        // A final colour without ';' counts only if it set a component.
        if (m_rgbSeen)
            finishColor();
        break;
    case Keyword::Picture:
        // The picture's group is still the current one; it goes to the enclosing text.
        m_builder.picture(m_picture, parent.ch);
        m_picture = Picture();
        break;
    case Keyword::Numbering: {
        // Only the list fields leave the \pn group; other paragraph words inside it have no effect
        // outside.
        ParaState &to = parent.para;
        const ParaState &from = group.para;
        to.list = from.list;
        to.override = from.override; // "{\*\pn\pnlvlcont\ls0}": no list
        to.level = from.level;
        to.bullet = from.bullet;
        to.numberStyle = from.numberStyle;
        to.numberStart = from.numberStart;
        to.before = from.before;
        to.beforeLength = from.beforeLength;
        to.after = from.after;
        to.afterLength = from.afterLength;
        break;
    }
    case Keyword::NumberBefore:
        // The affix goes back to the enclosing \pn group, which passes it on in turn.
        parent.para.before = group.para.before;
        parent.para.beforeLength = group.para.beforeLength;
        break;
    case Keyword::NumberAfter:
        parent.para.after = group.para.after;
        parent.para.afterLength = group.para.afterLength;
        break;
    default:
        break;
    }
}

void Parser::emitChar(char16_t ch)
{
    GroupState &g = top();
    switch (g.dest) {
    case Keyword::Text:
        if (isTextChar(ch))
            m_builder.text(QStringView(&ch, 1), g.ch);
        break;
    case Keyword::FontTable:
        // Characters before the first \f, or after a ';', are not part of any name.
        if (ch == ';')
            finishFont();
        else if (m_fontOpen && m_font.name.size() < kMaxNameLength)
            m_font.name.append(QChar(ch));
        break;
    case Keyword::ColorTable:
        // Each ';' ends an entry: "{\colortbl;\red255\green0\blue0;}" gives index 0 automatic (an
        // invalid QColor) and index 1 red.
        if (ch == ';')
            finishColor();
        break;
    case Keyword::NumberBefore:
    case Keyword::NumberAfter: {
        const bool before = g.dest == Keyword::NumberBefore;
        std::uint8_t &length = before ? g.para.beforeLength : g.para.afterLength;
        // Affixes keep at most kMaxAffixLength characters; any more are dropped.
        if (length < kMaxAffixLength)
            (before ? g.para.before : g.para.after)[length++] = ch;
        break;
    }
    default:
        break;
    }
}

void Parser::emitByte(unsigned char byte)
{
    const int dest = top().dest;
    // Control bytes are not decoded: in body text isTextChar drops them, apart from a tab.
    if (byte < 0x20) {
        emitChar(byte);
        return;
    }
    if (dest == Keyword::Text) {
        m_decoded.resize(0);
        m_bytes.clear();
        m_bytes.push_back(char(byte));
        // The "\'hh" that follow at once are text in the same state: decoded in the same go,
        // as one run (text in a double-byte code page is mostly written this way).
        while (m_fallbackSkip == 0 && m_end - m_p >= 4 && m_p[0] == '\\' && m_p[1] == '\'') {
            const int hi = hexValue(m_p[2]);
            const int lo = hexValue(m_p[3]);
            if (hi < 0 || lo < 0 || hi < 2)
                break; // not a byte, or a control character: left to the main loop
            m_p += 4;
            m_bytes.push_back(char(hi * 16 + lo));
        }
        // Body text is decoded with the code page of the current font's charset.
        m_decoder.decode(QByteArrayView(m_bytes.data(), qsizetype(m_bytes.size())),
                         codePageOfFont(top().ch.font), m_decoded);
        // Structure separators and control characters that decoding produced are removed.
        m_decoded.removeIf([](QChar c) { return !isTextChar(c.unicode()); });
        if (!m_decoded.isEmpty())
            m_builder.text(QStringView(m_decoded), top().ch);
        return;
    }
    if (dest != Keyword::FontTable && dest != Keyword::NumberBefore && dest != Keyword::NumberAfter)
        return;
    // Font names use the charset of the entry being read; numbering affixes use the document code
    // page.
    const int codePage = dest == Keyword::FontTable
                             ? CodePageDecoder::codePageForCharset(m_font.charset, m_codePage)
                             : m_codePage;
    // An escaped ";" belongs to a font name and does not end it.
    QString decoded;
    m_decoder.decode(byte, codePage, decoded);
    for (QChar c : std::as_const(decoded)) {
        if (dest == Keyword::FontTable) {
            if (m_fontOpen && m_font.name.size() < kMaxNameLength)
                m_font.name.append(c);
        } else {
            emitChar(c.unicode());
        }
    }
}

int Parser::codePageOfFont(int font)
{
    // A font of -1 means the document's default font.
    if (font < 0)
        font = m_tables.defaultFont;
    // Cached by the requested font number; tablesChanged empties the cache whenever fonts or the
    // default change.
    if (font != m_cachedFont) {
        // A font number the table lacks keeps the document's default font.
        auto it = m_tables.fonts.constFind(font);
        if (it == m_tables.fonts.cend())
            it = m_tables.fonts.constFind(m_tables.defaultFont);
        // When neither the font nor the default font is in the table, the document code page
        // applies.
        m_cachedCodePage = it == m_tables.fonts.cend()
                               ? m_codePage
                               : CodePageDecoder::codePageForCharset(it->charset, m_codePage);
        m_cachedFont = font;
    }
    return m_cachedCodePage;
}

void Parser::startFont(int number)
{
    // A new \f stores the entry still open, so an entry that lacks its ';' is kept.
    finishFont();
    m_fontOpen = true;
    m_fontNumber = number;
    m_font = FontEntry();
}

void Parser::finishFont()
{
    if (!m_fontOpen)
        return;
    m_fontOpen = false;
    // A name that is only blanks becomes empty; a later entry with the same number replaces the
    // earlier one.
    m_font.name = m_font.name.trimmed();
    replaceInvalidUtf16(m_font.name);
    m_tables.fonts.insert(m_fontNumber, m_font);
    tablesChanged();
}

void Parser::finishColor()
{
    m_tables.colors.append(m_rgbSeen ? QColor(m_rgb[0], m_rgb[1], m_rgb[2]) : QColor());
    m_rgb = {};
    m_rgbSeen = false;
    tablesChanged();
}

void Parser::tablesChanged()
{
    m_builder.tablesChanged();
    // Fonts or code pages may have changed, so the cached code page can no longer be trusted.
    m_cachedFont = INT_MIN;
}

} // namespace

bool RtfReader::isRtf(QByteArrayView data)
{
    // Leading blanks are skipped before the case-sensitive check: "\r\n{\rtf1" passes, while empty
    // data fails.
    qsizetype i = 0;
    while (i < data.size() &&
           (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.sliced(i).startsWith("{\\rtf");
}

bool RtfReader::read(QByteArrayView rtf, QTextDocument *document)
{
    if (!document || !isRtf(rtf))
        return false;
    const bool undo = document->isUndoRedoEnabled();
    // Undo is off while the document is cleared and rebuilt, then set back to what it was.
    document->setUndoRedoEnabled(false);
    document->clear();
    QTextCursor cursor(document);
    // isRtf passed, so '{' exists; slicing drops the leading blanks so the parse starts at the
    // document's brace.
    Parser(rtf.sliced(rtf.indexOf('{')), cursor, false).run();
    document->setUndoRedoEnabled(undo);
    return true;
}

bool RtfReader::insert(QByteArrayView rtf, QTextCursor &cursor)
{
    if (cursor.isNull() || !isRtf(rtf))
        return false;
    // The parser's own edit block nests inside this one, so the removal and the insertion form a
    // single undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    Parser(rtf.sliced(rtf.indexOf('{')), cursor, true).run();
    cursor.endEditBlock();
    return true;
}

} // namespace ctl

#include "rtfreader.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QHash>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <vector>

#include "codepagedecoder.h"
#include "rtfkeyword.h"
#include "textformats.h"

namespace ctl {
namespace {

using Keyword = RtfKeyword;
using Action = RtfKeyword::Action;

// Bounds that keep malformed input cheap: groups deeper than this share their parent's state,
// lengths stay within the largest page producers allow (22 inches), sizes within what the box
// can show.
constexpr int kMaxDepth = 200;
constexpr int kMaxTabs = 32;
constexpr int kMaxTwips = 31680;
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxNameLength = 256;
constexpr int kMaxAffixLength = 8;
constexpr int kMaxListLevel = 8;
constexpr int kWindowsLatin = 1252;
constexpr int kTwipsPerPicturePixel = 15; // pictures without a goal size are taken at 96 dpi

int clampTwips(int v)
{
    return std::clamp(v, -kMaxTwips, kMaxTwips);
}

struct CharState {
    int font = -1; // -1: the document's default font
    int halfPoints = 24;
    int foreground = -1; // colour table index; -1: automatic
    int background = 0;  // colour table index; 0: none
    int baseline = 0;    // half points, raised when positive
    int bold = 0;
    int italic = 0;
    int underline = 0;
    int strike = 0;
    int hidden = 0;
    int vertical = 0; // 1 superscript, 2 subscript
    bool operator==(const CharState &) const = default;
};
static_assert(sizeof(CharState) == 11 * sizeof(int), "hashed as raw bytes: no padding");
size_t qHash(const CharState &s, size_t seed = 0)
{
    return qHashBits(&s, sizeof s, seed);
}

struct PackedTab {
    std::int16_t position = 0;
    std::uint8_t kind = 0;
    std::uint8_t leader = 0;
    bool operator==(const PackedTab &) const = default;
};

enum class ListSource : std::uint8_t { None, Numbering, Override };

struct ParaState {
    std::array<int, 7> lengths{}; // by Keyword::ParaField
    int alignment = 0;
    bool pageBreakBefore = false;
    std::uint8_t nextTabKind = 0;
    std::uint8_t nextTabLeader = 0;
    std::uint8_t tabCount = 0;
    std::array<PackedTab, kMaxTabs> tabs{};
    ListSource list = ListSource::None;
    bool bullet = false;
    int numberStyle = Keyword::Decimal;
    int numberStart = 1;
    int override = 0;
    int level = 0;
    std::uint8_t beforeLength = 0;
    std::uint8_t afterLength = 0;
    std::array<char16_t, kMaxAffixLength> before{};
    std::array<char16_t, kMaxAffixLength> after{};
    bool operator==(const ParaState &) const = default;
};

struct GroupState {
    CharState ch;
    ParaState para;
    int dest = Keyword::Text;
    int unicodeSkip = 1;
    bool ownsDest = false;
};

struct FontEntry {
    QString name;
    int charset = 0;
};

struct ListDefinition {
    int id = 0;
    struct Level {
        int format = 0;
        int start = 1;
    };
    std::vector<Level> levels;
};

struct ListOverrideEntry {
    int override = 0;
    int listId = 0;
};

struct Picture {
    int kind = -1;
    QByteArray data;
    int nibble = -1;
    int goalWidth = 0;
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
};

// The list a numbered paragraph belongs to, as its RTF states it.
struct NumberingKey {
    bool bullet = false;
    int style = 0;
    int start = 1;
    QString before;
    QString after;
    bool operator==(const NumberingKey &) const = default;
};

QTextListFormat::Style listStyle(int numberStyle)
{
    switch (numberStyle) {
    case Keyword::UpperRoman:
        return QTextListFormat::ListUpperRoman;
    case Keyword::LowerRoman:
        return QTextListFormat::ListLowerRoman;
    case Keyword::UpperLetter:
        return QTextListFormat::ListUpperAlpha;
    case Keyword::LowerLetter:
        return QTextListFormat::ListLowerAlpha;
    default:
        return QTextListFormat::ListDecimal;
    }
}

// The paragraph lengths as block properties, in ParaField order up to the line spacing.
constexpr int kParaProperties[] = {
    TextProperty::LeftIndentTwips,      TextProperty::RightIndentTwips,
    TextProperty::FirstLineIndentTwips, TextProperty::SpaceBeforeTwips,
    TextProperty::SpaceAfterTwips,      TextProperty::LineSpacingTwips,
};

// Bytes that are document text as they stand.
constexpr std::array<bool, 256> kPlainText = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x7F; ++c)
        t[c] = c != '\\' && c != '{' && c != '}';
    return t;
}();

// Characters that may go into the text as they are: the separators of Qt's document structure
// and the object mark of pictures may not, nor control characters other than the tab.
bool isTextChar(char16_t ch)
{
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

class Parser {
public:
    Parser(QByteArrayView rtf, QTextCursor &cursor, bool inserting)
        : m_p(reinterpret_cast<const unsigned char *>(rtf.data())), m_end(m_p + rtf.size()),
          m_cursor(cursor), m_document(cursor.document()), m_inserting(inserting)
    {
        m_stack.reserve(kMaxDepth + 1);
        m_stack.emplace_back();
        m_insertFormat = m_cursor.blockFormat();
    }

    void run();

private:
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

    // Document text.
    void ensureBlock();
    void beginContent();
    template <typename Text> void appendText(Text s);
    void flushText();
    void endParagraph();
    void pageBreak();
    void insertPicture();
    void finish();
    const QTextCharFormat &charFormat(const CharState &s);
    QTextBlockFormat blockFormat(const ParaState &p, bool listItem, bool pageBreak);
    ListDefinition::Level levelOf(const ParaState &p) const;
    QTextList *listOf(const ParaState &p);
    void applyParagraph(const ParaState &p);

    // Tables of the header.
    void startFont(int number);
    void finishFont();
    void finishColor();
    void tablesChanged();

    const unsigned char *m_p;
    const unsigned char *m_end;
    QTextCursor &m_cursor;
    QTextDocument *m_document;
    const bool m_inserting;

    std::vector<GroupState> m_stack;
    int m_excessDepth = 0;
    int m_skipDepth = 0;
    int m_fallbackSkip = 0;
    bool m_starred = false;
    bool m_done = false;

    // Document settings.
    int m_codePage = kWindowsLatin;
    int m_defaultFont = 0;
    int m_defaultTabTwips = 0;

    // Font and colour tables.
    QHash<int, FontEntry> m_fonts;
    bool m_fontOpen = false;
    int m_fontNumber = 0;
    FontEntry m_font;
    QList<QColor> m_colors;
    std::array<int, 3> m_rgb{};
    bool m_rgbSeen = false;
    int m_cachedFont = INT_MIN;
    int m_cachedCodePage = kWindowsLatin;

    // List definitions.
    std::vector<ListDefinition> m_listDefinitions;
    std::vector<ListOverrideEntry> m_listOverrides;

    Picture m_picture;
    CodePageDecoder m_decoder;

    // Text waiting to be inserted, all in one character format.
    QString m_text;
    CharState m_textState;
    QHash<CharState, QTextCharFormat> m_charFormats;

    // Paragraph progress.
    QTextBlockFormat m_insertFormat;
    bool m_breakPending = false;
    bool m_blockStarted = false;
    bool m_paraHasContent = false;
    bool m_pageBreakNext = false;
    bool m_blockPageBreak = false;
    bool m_absorbParagraphMark = false;
    int m_pendingCells = 0;

    // Paragraph formats and lists.
    ParaState m_lastPara;
    bool m_lastListItem = false;
    bool m_lastPageBreak = false;
    QTextBlockFormat m_lastBlockFormat;
    bool m_haveLastBlockFormat = false;
    QTextList *m_previousList = nullptr;
    QTextList *m_numberingList = nullptr;
    NumberingKey m_numberingKey;
    struct OverrideList {
        QTextList *list = nullptr;
        int next = 1; // the number of its next item
    };
    QHash<int, OverrideList> m_overrideLists;
};

void Parser::run()
{
    m_cursor.beginEditBlock();
    while (!m_done && m_p < m_end) {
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
    finish();
    m_cursor.endEditBlock();
}

void Parser::openGroup()
{
    m_fallbackSkip = 0;
    m_starred = false;
    m_decoder.reset();
    if (int(m_stack.size()) > kMaxDepth) {
        ++m_excessDepth;
        return;
    }
    m_stack.push_back(m_stack.back());
    m_stack.back().ownsDest = false;
}

void Parser::closeGroup()
{
    m_fallbackSkip = 0;
    m_starred = false;
    m_decoder.reset();
    if (m_excessDepth > 0) {
        --m_excessDepth;
        return;
    }
    if (m_stack.size() <= 2) { // the document's own group
        m_done = true;
        return;
    }
    GroupState &group = m_stack.back();
    if (group.ownsDest)
        endDestination(group, m_stack[m_stack.size() - 2]);
    m_stack.pop_back();
}

void Parser::enterSkip()
{
    // The document's own group is never skipped: a stray destination word there is ignored.
    if (m_excessDepth == 0 && m_stack.size() <= 2)
        return;
    m_skipDepth = 1;
}

void Parser::skipGroup()
{
    while (m_p < m_end) {
        const unsigned char c = *m_p++;
        if (c == '{') {
            ++m_skipDepth;
        } else if (c == '}') {
            if (--m_skipDepth == 0) {
                m_fallbackSkip = 0;
                if (m_excessDepth > 0)
                    --m_excessDepth;
                else
                    m_stack.pop_back();
                return;
            }
        } else if (c == '\\' && m_p < m_end) {
            if (!isLetter(*m_p)) {
                ++m_p; // a control symbol: \{ and \} are no braces
                continue;
            }
            const unsigned char *name = m_p;
            while (m_p < m_end && isLetter(*m_p))
                ++m_p;
            if (m_p - name == 3 && std::memcmp(name, "bin", 3) == 0) {
                long long n = 0;
                while (m_p < m_end && isDigit(*m_p)) {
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
    const auto n = std::min<std::ptrdiff_t>(std::max(count, 0), m_end - m_p);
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
    if (m_p + 1 < m_end && *m_p == '-' && isDigit(m_p[1])) {
        negative = true;
        ++m_p;
    }
    while (m_p < m_end && isDigit(*m_p)) {
        hasParam = true;
        value = std::min(value * 10 + (*m_p - '0'), (long long)INT_MAX);
        ++m_p;
    }
    if (m_p < m_end && *m_p == ' ')
        ++m_p;
    const int param = int(negative ? -value : value);

    const Keyword *k = findRtfKeyword(name);
    if (m_fallbackSkip > 0) {
        // A control word stands for one character of the text that follows \u.
        --m_fallbackSkip;
        if (k && k->action == Action::Binary)
            skipBinary(param);
        m_starred = false;
        return;
    }
    if (m_starred) {
        m_starred = false;
        if (!k || k->action != Action::Destination) {
            enterSkip();
            return;
        }
    }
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
    if (m_fallbackSkip > 0 && c != '\'') {
        --m_fallbackSkip;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        emitChar(c);
        break;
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
    case '\r':
    case '\n':
        if (top().dest == Keyword::Text)
            endParagraph();
        break;
    case '\'': {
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
    if (dest == Keyword::Picture) {
        pictureData();
        return;
    }
    if (m_fallbackSkip > 0) {
        --m_fallbackSkip;
        ++m_p;
        return;
    }
    if (dest == Keyword::Text) {
        const unsigned char *start = m_p;
        while (m_p < m_end && kPlainText[*m_p])
            ++m_p;
        if (m_p > start) {
            beginContent();
            appendText(QLatin1StringView(reinterpret_cast<const char *>(start), m_p - start));
            return;
        }
    }
    const unsigned char c = *m_p++;
    if (c >= 0x80)
        emitByte(c);
    else if (c == '\t' || c >= 0x20)
        emitChar(c);
}

void Parser::pictureData()
{
    const bool keep =
        m_picture.kind == Keyword::Png || m_picture.kind == Keyword::Jpeg || m_picture.kind < 0;
    while (m_p < m_end) {
        const unsigned char c = *m_p;
        const int v = hexValue(c);
        if (v >= 0) {
            if (keep) {
                if (m_picture.nibble < 0) {
                    m_picture.nibble = v;
                } else {
                    m_picture.data.append(char(m_picture.nibble * 16 + v));
                    m_picture.nibble = -1;
                }
            }
        } else if (!(c == ' ' || c == '\r' || c == '\n' || c == '\t')) {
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
            if (g.dest == Keyword::FontTable)
                startFont(param);
            else
                ch.font = std::max(param, 0);
            break;
        case Keyword::FontSize:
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
        if (inText)
            endParagraph();
        break;
    case Action::LineBreak:
        emitChar(0x2028);
        break;
    case Action::PageBreak:
        if (inText)
            pageBreak();
        break;
    case Action::CellEnd:
        if (inText)
            ++m_pendingCells;
        break;
    case Action::RowEnd:
        if (inText) {
            // The last cell of the row needs no separator after it.
            const int separators = m_pendingCells - 1;
            m_pendingCells = 0;
            if (separators > 0) {
                beginContent();
                appendText(QString(separators, QLatin1Char('\t')));
            }
            endParagraph();
        }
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
        if (param > 0) {
            m_codePage = param;
            tablesChanged();
        }
        break;
    case Action::CharsetName:
        m_codePage = k.arg;
        tablesChanged();
        break;
    case Action::DefaultFont:
        m_defaultFont = std::max(param, 0);
        tablesChanged();
        break;
    case Action::DefaultTab:
        m_defaultTabTwips = std::clamp(param, 0, kMaxTwips);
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
        para.numberStart = std::clamp(param, 0, 0x7FFF);
        break;
    case Action::ListOverride:
        if (g.dest == Keyword::ListOverrideDef) {
            if (!m_listOverrides.empty())
                m_listOverrides.back().override = param;
        } else {
            para.list = ListSource::Override;
            para.override = param;
        }
        break;
    case Action::ListLevel:
        para.level = std::clamp(param, 0, kMaxListLevel);
        break;
    case Action::ListId:
        if (g.dest == Keyword::List && !m_listDefinitions.empty())
            m_listDefinitions.back().id = param;
        else if (g.dest == Keyword::ListOverrideDef && !m_listOverrides.empty())
            m_listOverrides.back().listId = param;
        break;
    case Action::LevelFormat:
    case Action::LevelStart:
        if (g.dest == Keyword::ListLevelDef && !m_listDefinitions.empty() &&
            !m_listDefinitions.back().levels.empty()) {
            auto &level = m_listDefinitions.back().levels.back();
            if (k.action == Action::LevelFormat)
                level.format = param;
            else
                level.start = std::clamp(param, 0, 0x7FFF);
        }
        break;
    case Action::PictureKind:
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
    const bool nested = m_excessDepth == 0 && m_stack.size() > 2;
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
        m_fontOpen = false;
        break;
    case Keyword::ColorTable:
        enter(true);
        m_colors.clear();
        m_rgb = {};
        m_rgbSeen = false;
        tablesChanged();
        break;
    case Keyword::ListTable:
    case Keyword::ListOverrideTable:
        enter(true);
        break;
    case Keyword::List:
        enter(g.dest == Keyword::ListTable);
        if (g.dest == Keyword::List)
            m_listDefinitions.emplace_back();
        break;
    case Keyword::ListLevelDef:
        enter(g.dest == Keyword::List);
        if (g.dest == Keyword::ListLevelDef)
            m_listDefinitions.back().levels.emplace_back();
        break;
    case Keyword::ListOverrideDef:
        enter(g.dest == Keyword::ListOverrideTable);
        if (g.dest == Keyword::ListOverrideDef)
            m_listOverrides.emplace_back();
        break;
    case Keyword::Picture:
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
        finishFont();
        break;
    case Keyword::ColorTable:
        if (m_rgbSeen)
            finishColor();
        break;
    case Keyword::Picture:
        insertPicture();
        break;
    case Keyword::Numbering: {
        ParaState &to = parent.para;
        const ParaState &from = group.para;
        to.list = from.list;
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
        if (isTextChar(ch)) {
            beginContent();
            appendText(QStringView(&ch, 1));
        }
        break;
    case Keyword::FontTable:
        if (ch == ';')
            finishFont();
        else if (m_fontOpen && m_font.name.size() < kMaxNameLength)
            m_font.name.append(QChar(ch));
        break;
    case Keyword::ColorTable:
        if (ch == ';')
            finishColor();
        break;
    case Keyword::NumberBefore:
        if (g.para.beforeLength < kMaxAffixLength)
            g.para.before[g.para.beforeLength++] = ch;
        break;
    case Keyword::NumberAfter:
        if (g.para.afterLength < kMaxAffixLength)
            g.para.after[g.para.afterLength++] = ch;
        break;
    default:
        break;
    }
}

void Parser::emitByte(unsigned char byte)
{
    const int dest = top().dest;
    if (byte < 0x20) {
        emitChar(byte);
        return;
    }
    if (dest == Keyword::Text) {
        beginContent();
        const int codePage = codePageOfFont(top().ch.font);
        if (!m_text.isEmpty() && !(m_textState == top().ch))
            flushText();
        if (m_text.isEmpty())
            m_textState = top().ch;
        m_decoder.decode(byte, codePage, m_text);
        return;
    }
    if (dest != Keyword::FontTable && dest != Keyword::NumberBefore && dest != Keyword::NumberAfter)
        return;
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
    if (font < 0)
        font = m_defaultFont;
    if (font != m_cachedFont) {
        const auto it = m_fonts.constFind(font);
        m_cachedCodePage = it == m_fonts.cend()
                               ? m_codePage
                               : CodePageDecoder::codePageForCharset(it->charset, m_codePage);
        m_cachedFont = font;
    }
    return m_cachedCodePage;
}

void Parser::startFont(int number)
{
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
    m_font.name = m_font.name.trimmed();
    m_fonts.insert(m_fontNumber, m_font);
    tablesChanged();
}

void Parser::finishColor()
{
    m_colors.append(m_rgbSeen ? QColor(m_rgb[0], m_rgb[1], m_rgb[2]) : QColor());
    m_rgb = {};
    m_rgbSeen = false;
    tablesChanged();
}

void Parser::tablesChanged()
{
    m_charFormats.clear();
    m_cachedFont = INT_MIN;
}

void Parser::ensureBlock()
{
    if (m_breakPending) {
        m_cursor.insertBlock(m_inserting ? m_insertFormat : QTextBlockFormat(),
                             charFormat(top().ch));
        m_breakPending = false;
    } else if (!m_blockStarted && !m_inserting) {
        m_cursor.setBlockCharFormat(charFormat(top().ch));
    }
    if (!m_blockStarted) {
        m_blockStarted = true;
        m_blockPageBreak = m_pageBreakNext;
        m_pageBreakNext = false;
    }
}

void Parser::beginContent()
{
    ensureBlock();
    m_paraHasContent = true;
    m_absorbParagraphMark = false;
    if (m_pendingCells > 0) {
        const int cells = m_pendingCells;
        m_pendingCells = 0;
        appendText(QString(cells, QLatin1Char('\t')));
    }
}

template <typename Text> void Parser::appendText(Text s)
{
    if (!m_text.isEmpty() && !(m_textState == top().ch))
        flushText();
    if (m_text.isEmpty())
        m_textState = top().ch;
    m_text.append(s);
}

void Parser::flushText()
{
    if (m_text.isEmpty())
        return;
    m_cursor.insertText(m_text, charFormat(m_textState));
    m_text.resize(0);
}

const QTextCharFormat &Parser::charFormat(const CharState &s)
{
    auto it = m_charFormats.find(s);
    if (it != m_charFormats.end())
        return *it;

    QTextCharFormat f;
    const auto font = m_fonts.constFind(s.font < 0 ? m_defaultFont : s.font);
    if (font != m_fonts.cend()) {
        if (!font->name.isEmpty())
            f.setFontFamilies(QStringList{font->name});
        if (font->charset != 0)
            f.setProperty(TextProperty::FontCharset, font->charset);
    }
    f.setFontPointSize(s.halfPoints / 2.0);
    if (s.bold)
        f.setFontWeight(QFont::Bold);
    if (s.italic)
        f.setFontItalic(true);
    if (s.underline)
        f.setFontUnderline(true);
    if (s.strike)
        f.setFontStrikeOut(true);
    if (s.foreground >= 0 && s.foreground < m_colors.size() && m_colors[s.foreground].isValid())
        f.setForeground(m_colors[s.foreground]);
    if (s.background > 0 && s.background < m_colors.size() && m_colors[s.background].isValid())
        f.setBackground(m_colors[s.background]);
    if (s.vertical)
        f.setVerticalAlignment(s.vertical == 1 ? QTextCharFormat::AlignSuperScript
                                               : QTextCharFormat::AlignSubScript);
    if (s.baseline) {
        f.setProperty(TextProperty::BaselineOffsetHalfPoints, s.baseline);
        applyCharLayout(f);
    }
    if (s.hidden)
        f.setProperty(TextProperty::Hidden, true);
    return *m_charFormats.insert(s, f);
}

void Parser::endParagraph()
{
    if (m_absorbParagraphMark && !m_paraHasContent) {
        // The mark of a paragraph that held only a page break: the break already ended it.
        m_absorbParagraphMark = false;
        return;
    }
    ensureBlock();
    flushText();
    m_decoder.reset();
    m_pendingCells = 0;
    applyParagraph(top().para);
    m_breakPending = true;
    m_blockStarted = false;
    m_paraHasContent = false;
}

void Parser::pageBreak()
{
    if (m_paraHasContent)
        endParagraph();
    m_pageBreakNext = true;
    m_absorbParagraphMark = true;
}

QTextBlockFormat Parser::blockFormat(const ParaState &p, bool listItem, bool pageBreak)
{
    if (m_haveLastBlockFormat && p == m_lastPara && listItem == m_lastListItem &&
        pageBreak == m_lastPageBreak)
        return m_lastBlockFormat;

    QTextBlockFormat f;
    for (int i = 0; i <= Keyword::LineSpacing; ++i)
        if (p.lengths[i] != 0)
            f.setProperty(kParaProperties[i], p.lengths[i]);
    if (p.lengths[Keyword::LineSpacing] != 0 && p.lengths[Keyword::LineMultiple] != 0)
        f.setProperty(TextProperty::LineSpacingMultiple, true);
    static constexpr Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                                    Qt::AlignJustify};
    if (p.alignment != 0)
        f.setAlignment(kAlignments[p.alignment]);
    if (p.tabCount > 0) {
        QList<TabStop> stops;
        stops.reserve(p.tabCount);
        for (int i = 0; i < p.tabCount; ++i)
            stops.append({p.tabs[i].position, TabStop::Kind(p.tabs[i].kind),
                          TabStop::Leader(p.tabs[i].leader)});
        f.setProperty(TextProperty::TabStops, QVariant::fromValue(stops));
    }
    if (pageBreak)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    applyBlockLayout(f, listItem);

    m_lastPara = p;
    m_lastListItem = listItem;
    m_lastPageBreak = pageBreak;
    m_lastBlockFormat = f;
    m_haveLastBlockFormat = true;
    return f;
}

// Level formats of the list table: 0 decimal, 1 and 2 upper and lower roman, 3 and 4 upper and
// lower letter, 23 bullet, 255 no number.
constexpr int kBulletLevel = 23;
constexpr int kUnnumberedLevel = 255;

ListDefinition::Level Parser::levelOf(const ParaState &p) const
{
    for (const ListOverrideEntry &o : m_listOverrides) {
        if (o.override != p.override)
            continue;
        for (const ListDefinition &d : m_listDefinitions)
            if (d.id == o.listId && p.level < int(d.levels.size()))
                return d.levels[p.level];
        break;
    }
    return {kBulletLevel, 1}; // a bullet when the tables do not say otherwise
}

QTextList *Parser::listOf(const ParaState &p)
{
    QTextListFormat format;
    format.setIndent(0);
    if (p.list == ListSource::Numbering) {
        NumberingKey key{p.bullet, p.numberStyle, p.numberStart,
                         QString(reinterpret_cast<const QChar *>(p.before.data()), p.beforeLength),
                         QString(reinterpret_cast<const QChar *>(p.after.data()), p.afterLength)};
        // Consecutive paragraphs with the same numbering make one list.
        if (m_numberingList && m_previousList == m_numberingList && key == m_numberingKey) {
            m_numberingList->add(m_cursor.block());
            return m_numberingList;
        }
        if (p.bullet) {
            format.setStyle(QTextListFormat::ListDisc);
        } else {
            format.setStyle(listStyle(p.numberStyle));
            format.setNumberPrefix(key.before);
            format.setNumberSuffix(key.after);
            if (p.numberStart != 1)
                format.setProperty(TextProperty::ListStart, p.numberStart);
        }
        m_numberingList = m_cursor.createList(format);
        m_numberingKey = key;
        return m_numberingList;
    }

    // A list of the list table: paragraphs with the same list and level continue its numbering
    // even when other paragraphs come between. A list here is a run of consecutive paragraphs,
    // as a numbered paragraph of RTF's own numbering states it, so the continuation after other
    // paragraphs is a new list that starts where the earlier one stopped.
    const int key = p.override * (kMaxListLevel + 1) + p.level;
    OverrideList &known = m_overrideLists[key];
    if (known.list && known.list == m_previousList) {
        known.list->add(m_cursor.block());
        ++known.next;
        return known.list;
    }
    auto [levelFormat, start] = levelOf(p);
    if (known.list)
        start = known.next;
    switch (levelFormat) {
    case kBulletLevel:
        format.setStyle(QTextListFormat::ListDisc);
        break;
    default: {
        static constexpr int kStyles[] = {Keyword::Decimal, Keyword::UpperRoman,
                                          Keyword::LowerRoman, Keyword::UpperLetter,
                                          Keyword::LowerLetter};
        format.setStyle(listStyle(levelFormat >= 0 && levelFormat < 5 ? kStyles[levelFormat]
                                                                      : Keyword::Decimal));
        format.setNumberPrefix(QString());
        format.setNumberSuffix(QStringLiteral("."));
        if (start != 1)
            format.setProperty(TextProperty::ListStart, start);
        break;
    }
    }
    known.list = m_cursor.createList(format);
    known.next = start + 1;
    return known.list;
}

void Parser::applyParagraph(const ParaState &p)
{
    const bool listItem = p.list == ListSource::Numbering ||
                          (p.list == ListSource::Override && levelOf(p).format != kUnnumberedLevel);
    m_cursor.setBlockFormat(blockFormat(p, listItem, p.pageBreakBefore || m_blockPageBreak));
    m_previousList = listItem ? listOf(p) : nullptr;
}

void Parser::insertPicture()
{
    Picture &pic = m_picture;
    if ((pic.kind != Keyword::Png && pic.kind != Keyword::Jpeg) || pic.data.isEmpty())
        return;
    QBuffer buffer(&pic.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, pic.kind == Keyword::Png ? "png" : "jpeg");
    const QSize pixels = reader.size();
    if (!pixels.isValid() || pixels.isEmpty())
        return;
    auto twips = [](int goal, int pixels, int scale) {
        const long long base = goal > 0 ? goal : (long long)pixels * kTwipsPerPicturePixel;
        return int(std::clamp<long long>(base * scale / 100, 1, kMaxTwips));
    };
    const int width = twips(pic.goalWidth, pixels.width(), pic.scaleX);
    const int height = twips(pic.goalHeight, pixels.height(), pic.scaleY);

    const QString name =
        QStringLiteral("rtfimage:%1.%2")
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(pic.data, QCryptographicHash::Sha1).toHex()))
            .arg(pic.kind == Keyword::Png ? QLatin1String("png") : QLatin1String("jpg"));
    m_document->addResource(QTextDocument::ImageResource, QUrl(name), pic.data);

    QTextImageFormat image;
    image.setName(name);
    image.setWidth(layoutFromTwips(width));
    image.setHeight(layoutFromTwips(height));
    image.setProperty(TextProperty::ImageWidthTwips, width);
    image.setProperty(TextProperty::ImageHeightTwips, height);

    // The picture's group is still the current one; its content goes to the enclosing text.
    beginContent();
    flushText();
    m_cursor.insertImage(image);
    pic = Picture();
}

void Parser::finish()
{
    flushText();
    if (m_inserting) {
        if (m_breakPending)
            m_cursor.insertBlock(m_insertFormat, charFormat(top().ch));
        return;
    }
    if (m_blockStarted && !m_breakPending)
        applyParagraph(top().para);
    if (m_defaultTabTwips > 0) {
        QTextOption option = m_document->defaultTextOption();
        option.setTabStopDistance(layoutFromTwips(m_defaultTabTwips));
        m_document->setDefaultTextOption(option);
    }
}

} // namespace

bool RtfReader::isRtf(QByteArrayView data)
{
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
    document->setUndoRedoEnabled(false);
    document->clear();
    QTextCursor cursor(document);
    Parser(rtf.sliced(rtf.indexOf('{')), cursor, false).run();
    document->setUndoRedoEnabled(undo);
    return true;
}

bool RtfReader::insert(QByteArrayView rtf, QTextCursor &cursor)
{
    if (cursor.isNull() || !isRtf(rtf))
        return false;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    Parser(rtf.sliced(rtf.indexOf('{')), cursor, true).run();
    cursor.endEditBlock();
    return true;
}

} // namespace ctl

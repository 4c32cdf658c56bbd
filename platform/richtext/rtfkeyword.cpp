/*
 * Maps each RTF control word the reader handles to the action it triggers and that action's
 * argument, using the constant table kKeywords and a hash index over it. keywordSlots builds the
 * index on first use as an open-addressed array of pointers into kKeywords. findRtfKeyword hashes
 * the name with the same function and probes that array. Build and lookup must use the same hash
 * and the same linear probe step for a name to be found. If a name were listed twice, lookup would
 * return the earlier entry, because it takes the earlier slot on the shared probe chain.
 */
#include "rtfkeyword.h"

#include <algorithm>
#include <array>

#include "textformats.h"

namespace ctl {
namespace {

using A = RtfKeyword::Action;
using K = RtfKeyword;

// TabStop::Kind and TabStop::Leader do not convert to int implicitly, so these constexpr helpers
// cast them. Without them the values could not go into the table's int arg field in a constant
// initialiser.
constexpr int kind(TabStop::Kind k)
{
    return int(k);
}
constexpr int leader(TabStop::Leader l)
{
    return int(l);
}

// clang-format off
constexpr RtfKeyword kKeywords[] = {
    // Destinations whose text is not document text.
    {"stylesheet", A::Destination, K::Skip}, {"info", A::Destination, K::Skip},
    {"header", A::Destination, K::Skip}, {"headerl", A::Destination, K::Skip},
    {"headerr", A::Destination, K::Skip}, {"headerf", A::Destination, K::Skip},
    {"footer", A::Destination, K::Skip}, {"footerl", A::Destination, K::Skip},
    {"footerr", A::Destination, K::Skip}, {"footerf", A::Destination, K::Skip},
    {"footnote", A::Destination, K::Skip}, {"annotation", A::Destination, K::Skip},
    {"fldinst", A::Destination, K::Skip}, {"pntext", A::Destination, K::Skip},
    {"listtext", A::Destination, K::Skip}, {"objclass", A::Destination, K::Skip},
    {"nonshppict", A::Destination, K::Skip}, {"shp", A::Destination, K::Skip},
    {"do", A::Destination, K::Skip}, {"revtbl", A::Destination, K::Skip},
    {"rxe", A::Destination, K::Skip}, {"tc", A::Destination, K::Skip},
    {"tcn", A::Destination, K::Skip}, {"txe", A::Destination, K::Skip},
    {"xe", A::Destination, K::Skip}, {"ftnsep", A::Destination, K::Skip},
    {"ftnsepc", A::Destination, K::Skip}, {"aftnsep", A::Destination, K::Skip},
    {"aftnsepc", A::Destination, K::Skip}, {"ftncn", A::Destination, K::Skip},
    {"aftncn", A::Destination, K::Skip}, {"author", A::Destination, K::Skip},
    {"operator", A::Destination, K::Skip}, {"title", A::Destination, K::Skip},
    {"subject", A::Destination, K::Skip}, {"keywords", A::Destination, K::Skip},
    {"comment", A::Destination, K::Skip}, {"doccomm", A::Destination, K::Skip},
    {"falt", A::Destination, K::Skip}, {"bkmkstart", A::Destination, K::Skip},
    {"bkmkend", A::Destination, K::Skip}, {"leveltext", A::Destination, K::Skip},
    {"levelnumbers", A::Destination, K::Skip}, {"listname", A::Destination, K::Skip},
    {"template", A::Destination, K::Skip}, {"objdata", A::Destination, K::Skip},
    {"atnid", A::Destination, K::Skip}, {"atnauthor", A::Destination, K::Skip},
    {"pnseclvl", A::Destination, K::Skip}, {"picprop", A::Destination, K::Skip},
    {"blipuid", A::Destination, K::Skip}, {"nonesttables", A::Destination, K::Skip},
    // Destinations read as plain document text.
    {"shppict", A::Destination, K::Transparent}, {"fldrslt", A::Destination, K::Transparent},
    // Both tables of "{\upr{ANSI}{\*\ud{Unicode}}}" are read: the Unicode one, read last, wins.
    {"upr", A::Destination, K::Transparent}, {"ud", A::Destination, K::Transparent},
    // An object shows its result, as word processors show it; its data stays out.
    {"object", A::Destination, K::Transparent}, {"result", A::Destination, K::Transparent},
    {"objname", A::Destination, K::Skip}, {"objalias", A::Destination, K::Skip},
    {"objsect", A::Destination, K::Skip}, {"objtime", A::Destination, K::Skip},
    // Destinations the reader parses.
    {"fonttbl", A::Destination, K::FontTable}, {"colortbl", A::Destination, K::ColorTable},
    {"listtable", A::Destination, K::ListTable}, {"list", A::Destination, K::List},
    {"listlevel", A::Destination, K::ListLevelDef},
    {"listoverridetable", A::Destination, K::ListOverrideTable},
    {"listoverride", A::Destination, K::ListOverrideDef},
    {"lfolevel", A::Destination, K::OverrideLevel},
    {"pict", A::Destination, K::Picture}, {"pn", A::Destination, K::Numbering},
    {"pntxtb", A::Destination, K::NumberBefore}, {"pntxta", A::Destination, K::NumberAfter},

    // Character formatting.
    {"plain", A::Plain}, {"f", A::CharNumber, K::Font}, {"fs", A::CharNumber, K::FontSize},
    {"cf", A::CharNumber, K::Foreground}, {"highlight", A::CharNumber, K::Background},
    {"cb", A::CharNumber, K::Background}, {"chcbpat", A::CharNumber, K::Background},
    {"up", A::CharNumber, K::Up}, {"dn", A::CharNumber, K::Down},
    {"b", A::CharToggle, K::Bold}, {"i", A::CharToggle, K::Italic},
    {"strike", A::CharToggle, K::Strike}, {"striked", A::CharToggle, K::Strike},
    {"v", A::CharToggle, K::Hidden},
    {"ul", A::CharToggle, K::Underline}, {"uld", A::CharToggle, K::Underline},
    {"uldash", A::CharToggle, K::Underline}, {"uldashd", A::CharToggle, K::Underline},
    {"uldashdd", A::CharToggle, K::Underline}, {"uldb", A::CharToggle, K::Underline},
    {"ulth", A::CharToggle, K::Underline}, {"ulw", A::CharToggle, K::Underline},
    {"ulwave", A::CharToggle, K::Underline}, {"ulnone", A::UnderlineNone},
    {"super", A::VerticalAlign, 1}, {"sub", A::VerticalAlign, 2},
    {"nosupersub", A::VerticalAlign, 0},

    // Paragraph formatting.
    {"pard", A::ParagraphReset},
    {"li", A::ParaNumber, K::LeftIndent}, {"ri", A::ParaNumber, K::RightIndent},
    {"fi", A::ParaNumber, K::FirstIndent}, {"sb", A::ParaNumber, K::SpaceBefore},
    {"sa", A::ParaNumber, K::SpaceAfter}, {"sl", A::ParaNumber, K::LineSpacing},
    {"slmult", A::ParaNumber, K::LineMultiple},
    {"ql", A::Alignment, 0}, {"qc", A::Alignment, 1}, {"qr", A::Alignment, 2},
    {"qj", A::Alignment, 3},
    {"tqc", A::TabKind, kind(TabStop::Kind::Center)},
    {"tqr", A::TabKind, kind(TabStop::Kind::Right)},
    {"tqdec", A::TabKind, kind(TabStop::Kind::Decimal)},
    {"tldot", A::TabLeader, leader(TabStop::Leader::Dots)},
    {"tlmdot", A::TabLeader, leader(TabStop::Leader::MiddleDots)},
    {"tlhyph", A::TabLeader, leader(TabStop::Leader::Hyphens)},
    {"tlul", A::TabLeader, leader(TabStop::Leader::Underline)},
    {"tlth", A::TabLeader, leader(TabStop::Leader::ThickLine)},
    {"tleq", A::TabLeader, leader(TabStop::Leader::Equals)},
    {"tx", A::TabPosition}, {"tb", A::BarTab}, {"pagebb", A::PageBreakBefore},

    // Numbering and lists.
    {"pnlvlblt", A::NumberBullet}, {"pnlvlbody", A::NumberBody}, {"pnlvl", A::NumberBody},
    {"pnlvlcont", A::NumberContinue},
    {"pndec", A::NumberStyle, K::Decimal}, {"pncard", A::NumberStyle, K::Decimal},
    {"pnord", A::NumberStyle, K::Decimal}, {"pnordt", A::NumberStyle, K::Decimal},
    {"pnucrm", A::NumberStyle, K::UpperRoman}, {"pnlcrm", A::NumberStyle, K::LowerRoman},
    {"pnucltr", A::NumberStyle, K::UpperLetter}, {"pnlcltr", A::NumberStyle, K::LowerLetter},
    {"pnstart", A::NumberStart},
    {"ls", A::ListOverride}, {"ilvl", A::ListLevel}, {"listid", A::ListId},
    {"levelnfc", A::LevelFormat}, {"levelnfcn", A::LevelFormat},
    {"levelstartat", A::LevelStart}, {"listoverridestartat", A::OverrideStartAt},

    // Text.
    {"par", A::ParagraphMark}, {"sect", A::ParagraphMark}, {"line", A::LineBreak},
    {"lbr", A::LineBreak}, {"tab", A::Character, '\t'}, {"page", A::PageBreak},
    {"cell", A::CellEnd}, {"nestcell", A::CellEnd}, {"nestrow", A::CellEnd},
    {"row", A::RowEnd},
    {"emdash", A::Character, 0x2014}, {"endash", A::Character, 0x2013},
    {"emspace", A::Character, 0x2003}, {"enspace", A::Character, 0x2002},
    {"qmspace", A::Character, 0x2005}, {"bullet", A::Character, 0x2022},
    {"lquote", A::Character, 0x2018}, {"rquote", A::Character, 0x2019},
    {"ldblquote", A::Character, 0x201C}, {"rdblquote", A::Character, 0x201D},
    {"zwj", A::Character, 0x200D}, {"zwnj", A::Character, 0x200C},
    {"ltrmark", A::Character, 0x200E}, {"rtlmark", A::Character, 0x200F},
    {"zwbo", A::Character, 0x200B},
    {"u", A::Unicode}, {"uc", A::UnicodeSkip}, {"bin", A::Binary},

    // Document.
    {"ansicpg", A::CodePage}, {"ansi", A::CharsetName, 1252}, {"mac", A::CharsetName, 10000},
    {"pc", A::CharsetName, 437}, {"pca", A::CharsetName, 850},
    {"deff", A::DefaultFont}, {"deftab", A::DefaultTab},
    {"fcharset", A::FontCharset},
    {"red", A::ColorComponent, 0}, {"green", A::ColorComponent, 1},
    {"blue", A::ColorComponent, 2},

    // Pictures.
    {"pngblip", A::PictureKind, K::Png}, {"jpegblip", A::PictureKind, K::Jpeg},
    {"emfblip", A::PictureKind, K::OtherPicture}, {"wmetafile", A::PictureKind, K::OtherPicture},
    {"macpict", A::PictureKind, K::OtherPicture}, {"pmmetafile", A::PictureKind, K::OtherPicture},
    {"dibitmap", A::PictureKind, K::OtherPicture}, {"wbitmap", A::PictureKind, K::OtherPicture},
    {"picwgoal", A::PictureSize, K::GoalWidth}, {"pichgoal", A::PictureSize, K::GoalHeight},
    {"picscalex", A::PictureSize, K::ScaleX}, {"picscaley", A::PictureSize, K::ScaleY},
};
// clang-format on

constexpr std::size_t kCount = sizeof(kKeywords) / sizeof(kKeywords[0]);

// An open-addressed hash table of the keywords: a control word is looked up for every keyword of
// the document, so the lookup hashes the name once and mostly compares a single entry.
constexpr std::size_t kSlots = [] {
    // kSlots is the smallest power of two that is at least four times the entry count. For
    // example, with 230 entries, 4 × 230 = 920 and n doubles up to 1024. The table is then at most
    // a quarter full, which keeps probe chains short.
    std::size_t n = 1;
    while (n < 4 * kCount)
        n *= 2;
    // Being a power of two lets "& (kSlots - 1)" stand in for a modulo everywhere below.
    return n;
}();

// Computes FNV-1a with the 32-bit offset basis and prime. Where size_t is 64 bits the product is
// not cut back to 32 bits, so the values differ from 32-bit FNV-1a. That does no harm, because
// building and lookup both call this function.
std::size_t hashName(std::string_view name)
{
    std::size_t h = 2166136261u;
    // The cast to unsigned char makes bytes above 0x7F hash the same whether char is signed or
    // unsigned.
    for (const char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Builds the index once, in a function-local static. Initialisation runs on the first call and is
// thread-safe under C++11 rules. The stored pointers point into kKeywords, which has static
// storage, so they stay valid for the whole program.
const std::array<const RtfKeyword *, kSlots> &keywordSlots()
{
    static const std::array<const RtfKeyword *, kSlots> table = [] {
        // Value-initialisation leaves every slot null, and a null slot is what marks "empty" for
        // both insertion and lookup.
        std::array<const RtfKeyword *, kSlots> a{};
        for (const RtfKeyword &k : kKeywords) {
            // Masking the hash keeps the start slot in range, since kSlots is a power of two.
            std::size_t i = hashName(k.name) & (kSlots - 1);
            // Linear probing: a collision moves to the next slot, wrapping at the end. There are
            // more slots than entries, so this always finds a free slot and ends.
            while (a[i])
                i = (i + 1) & (kSlots - 1);
            // Keywords are inserted in table order, so an entry listed earlier claims its slot
            // first and later colliding entries sit further along the chain.
            a[i] = &k;
        }
        return a;
    }();
    return table;
}

} // namespace

// Names match exactly and case-sensitively, byte for byte. The name passed in should not include
// the backslash or the numeric parameter.
const RtfKeyword *findRtfKeyword(std::string_view name)
{
    const auto &table = keywordSlots();
    // Starts at the name's hash slot and walks the same probe chain the insertion used. Reaching a
    // null slot means no entry with this name was placed, because insertion would have filled that
    // slot first. At least three quarters of the slots stay null, so the walk always ends.
    for (std::size_t i = hashName(name) & (kSlots - 1); table[i]; i = (i + 1) & (kSlots - 1))
        if (table[i]->name == name)
            return table[i];
    // A word not in the table gives nullptr, which the reader treats as a word to ignore.
    return nullptr;
}

} // namespace ctl

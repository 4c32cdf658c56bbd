#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "rtfkeyword.h"

// The state an RTF document sets up as it is read: the character and paragraph formats in force
// in a group, and the tables of the document's header. Shared by the reader and the document
// builder it feeds.
namespace ctl::rtf {

// Bounds that keep malformed input cheap: lengths stay within the largest page producers allow
// (22 inches), sizes within what the box can show.
constexpr int kMaxTwips = 31680;
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxTabs = 32;
constexpr int kMaxAffixLength = 8;
constexpr int kMaxListLevel = 8;
constexpr int kMaxListNumber = 0x7FFF; // list numbers, starts and override numbers

inline int clampTwips(int v)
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
inline size_t qHash(const CharState &s, size_t seed = 0)
{
    return qHashBits(&s, sizeof s, seed);
}

struct PackedTab {
    std::int16_t position = 0;
    std::uint8_t kind = 0;   // TabStop::Kind
    std::uint8_t leader = 0; // TabStop::Leader
    bool operator==(const PackedTab &) const = default;
};

// Where a paragraph's bullet or number comes from: RTF's own numbering (\pn) or the list table
// (\ls).
enum class ListSource : std::uint8_t { None, Numbering, Override };

struct ParaState {
    std::array<int, 7> lengths{}; // by RtfKeyword::ParaField
    int alignment = 0;            // 0 left, 1 centre, 2 right, 3 justified
    bool pageBreakBefore = false;
    std::uint8_t nextTabKind = 0;
    std::uint8_t nextTabLeader = 0;
    std::uint8_t tabCount = 0;
    std::array<PackedTab, kMaxTabs> tabs{}; // ascending
    ListSource list = ListSource::None;
    bool bullet = false;
    int numberStyle = RtfKeyword::Decimal;
    int numberStart = 1;
    int override = 0;
    int level = 0;
    std::uint8_t beforeLength = 0;
    std::uint8_t afterLength = 0;
    std::array<char16_t, kMaxAffixLength> before{}; // text before the number
    std::array<char16_t, kMaxAffixLength> after{};  // text after the number
    bool operator==(const ParaState &) const = default;
};

// What a paragraph's format is made of: its lengths, alignment and tab stops, whether it is a list
// item and whether a page break comes before it.
struct BlockKey {
    std::array<int, 7> lengths{};
    int alignment = 0;
    int tabCount = 0;
    int listItem = 0;
    int pageBreak = 0;
    std::array<PackedTab, kMaxTabs> tabs{}; // the unused ones zero
    bool operator==(const BlockKey &) const = default;
};
static_assert(sizeof(BlockKey) == 11 * sizeof(int) + kMaxTabs * sizeof(PackedTab),
              "hashed as raw bytes: no padding");
inline size_t qHash(const BlockKey &k, size_t seed = 0)
{
    return qHashBits(&k, sizeof k, seed);
}

struct FontEntry {
    QString name;
    int charset = 0;
};

struct ListDefinition {
    int id = 0;
    struct Level {
        int format = 0; // 0 decimal, 1 and 2 upper and lower roman, 3 and 4 upper and lower
                        // letter, 23 bullet, 255 no number
        int start = 1;
    };
    std::vector<Level> levels;
};
constexpr int kBulletLevel = 23;
constexpr int kUnnumberedLevel = 255;

struct ListOverrideEntry {
    int override = 0;
    int listId = 0;
    // By level: the start the override gives it (\listoverridestartat), or none.
    std::vector<std::optional<int>> starts;
};

struct Picture {
    int kind = -1; // RtfKeyword::PictureKind, -1 while unknown
    QByteArray data;
    int nibble = -1;
    int goalWidth = 0;
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
};

// The tables of the document's header.
struct Tables {
    QHash<int, FontEntry> fonts;
    int defaultFont = 0;
    QList<QColor> colors; // an invalid colour is the automatic one
    std::vector<ListDefinition> lists;
    std::vector<ListOverrideEntry> overrides;

    // The level of the list table a paragraph's \ls and \ilvl name; none when the override
    // table has no such entry (\ls0 among them): the paragraph is then in no list.
    std::optional<ListDefinition::Level> levelOf(const ParaState &p) const
    {
        for (const ListOverrideEntry &o : overrides) {
            if (o.override != p.override || p.override <= 0)
                continue;
            // A bullet when the list is missing.
            ListDefinition::Level level{kBulletLevel, 1};
            for (const ListDefinition &d : lists)
                if (d.id == o.listId && p.level < int(d.levels.size())) {
                    level = d.levels[p.level];
                    break;
                }
            if (p.level < int(o.starts.size()) && o.starts[p.level])
                level.start = *o.starts[p.level];
            return level;
        }
        return std::nullopt;
    }
};

} // namespace ctl::rtf

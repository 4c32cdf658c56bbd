#pragma once

#include <array>
#include <cstdint>

namespace ctl {

// A paragraph format exchanged with the rich text box, field for field and mask bit for mask bit
// as the paragraph-format messages of a rich-edit window carry them. Lengths are twips.
//
// Reading fills every field and sets in `mask` the bits of the fields that have one value over
// the whole selection; writing changes only the fields whose bits are set.
struct ParaFormat {
    enum Mask : std::uint32_t {
        StartIndent = 0x1,
        RightIndent = 0x2,
        Offset = 0x4,
        Alignment = 0x8,
        TabStops = 0x10,
        Numbering = 0x20,
        SpaceBefore = 0x40,
        SpaceAfter = 0x80,
        LineSpacing = 0x100,
        // With StartIndent on a write: startIndent is added to the current first-line indent.
        OffsetIndent = 0x80000000,
    };
    enum Align : std::uint16_t { AlignLeft = 1, AlignRight = 2, AlignCenter = 3, AlignJustify = 4 };
    enum NumberingKind : std::uint16_t {
        NoNumbering = 0,
        Bullet = 1,
        ArabicNumbers = 2,
        LowerCaseLetters = 3,
        UpperCaseLetters = 4,
        LowerCaseRoman = 5,
        UpperCaseRoman = 6,
    };
    // Line spacing rules: single, one and a half, double, at least `lineSpacing` twips,
    // exactly `lineSpacing` twips, `lineSpacing` twentieths of a line.
    enum SpacingRule : std::uint8_t {
        Single = 0,
        OneAndHalf = 1,
        Double = 2,
        AtLeast = 3,
        Exactly = 4,
        Twentieths = 5,
    };
    static constexpr int MaxTabStops = 32;

    std::uint32_t mask = 0;
    std::int16_t numbering = 0;
    std::int32_t startIndent = 0; // first line, from the left edge
    std::int32_t rightIndent = 0;
    std::int32_t offset = 0; // other lines, from the first line (positive: to its right)
    std::int16_t alignment = 0;
    std::int16_t tabCount = 0;
    std::array<std::int32_t, MaxTabStops> tabs{}; // positions from the left edge
    std::int32_t spaceBefore = 0;
    std::int32_t spaceAfter = 0;
    std::int32_t lineSpacing = 0;
    std::uint8_t lineSpacingRule = 0;
};

} // namespace ctl

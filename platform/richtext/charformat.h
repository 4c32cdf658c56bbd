#pragma once

#include <QString>
#include <cstdint>

namespace ctl {

// A character format exchanged with the rich text box, field for field and mask bit for mask
// bit as the character-format messages of a rich-edit window carry them. Colours are
// 0x00BBGGRR; lengths are twips.
//
// Reading fills every field and sets in `mask` the bits of the attributes that have one value
// over the whole selection; writing changes only the attributes whose bits are set.
struct CharFormat {
    enum Mask : std::uint32_t {
        Bold = 0x1,
        Italic = 0x2,
        Underline = 0x4,
        StrikeOut = 0x8,
        Subscript = 0x10000, // the mask bits of the two vertical positions
        Superscript = 0x20000,
        BackColor = 0x04000000,
        Offset = 0x10000000,
        Face = 0x20000000,
        Color = 0x40000000,
        Size = 0x80000000,
    };
    // Effect bits of `effects`; the first six share the values of their mask bits.
    enum Effect : std::uint32_t {
        BoldEffect = 0x1,
        ItalicEffect = 0x2,
        UnderlineEffect = 0x4,
        StrikeOutEffect = 0x8,
        SubscriptEffect = 0x10000,
        SuperscriptEffect = 0x20000,
        AutoBackColor = 0x04000000, // no background colour of its own
        AutoColor = 0x40000000,     // the window's text colour
    };

    std::uint32_t mask = 0;
    std::uint32_t effects = 0;
    std::int32_t height = 0; // font size
    std::int32_t offset = 0; // raised (positive) or lowered (negative) from the baseline
    std::uint32_t textColor = 0;
    QString faceName;
    std::uint32_t backColor = 0;
};

} // namespace ctl

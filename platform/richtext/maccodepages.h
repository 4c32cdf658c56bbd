#pragma once

#include <span>

// Characters of the Macintosh code pages that the converters Qt offers lack or decode otherwise,
// written from Apple's published mapping tables.
namespace ctl::maccodepages {

struct ByteChar {
    unsigned char byte;
    char16_t ch;
};

// A byte that stands for several characters.
struct ByteText {
    unsigned char byte;
    const char16_t *text; // null-terminated
};

// The characters of bytes 0x80-0xFF of Mac Arabic and Mac Hebrew. Where Apple maps a byte to
// characters with a private-use hint of how to draw them, the byte reads as the characters
// without the hint; a byte mapped to a private-use character alone reads as U+FFFD. 0 marks a
// byte of several characters, given in kHebrewTexts.
extern const char16_t kArabic[128];
extern const char16_t kHebrew[128];
extern const std::span<const ByteText> kHebrewTexts;

// Single bytes where the Mac code page differs from the converter it is decoded with: Mac
// Icelandic from Mac Roman; Mac Japanese, Mac Chinese (traditional and simplified) from the
// Shift-JIS, Big5 and GB 2312 converters.
extern const std::span<const ByteChar> kIcelandic;
extern const std::span<const ByteChar> kJapanese;
extern const std::span<const ByteChar> kChineseTraditional;
extern const std::span<const ByteChar> kChineseSimplified;

} // namespace ctl::maccodepages

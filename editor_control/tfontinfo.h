#pragma once

#include <QString>
#include <cstdint>

// The font record of the paragraph styles and of the font services.
struct TFontInfo {
    QString Name;
    std::int16_t Weight = 0;
    std::int16_t Height = 0;
    bool Underline = false;
    bool Italic = false;
    std::int32_t Color = 0; // 0x00BBGGRR
    std::int16_t Charset = 0;
    std::int16_t Size = 0; // points
    bool Strikethru = false;
    bool Bold = false;
};

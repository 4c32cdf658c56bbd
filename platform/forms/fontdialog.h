#pragma once

#include <QString>
#include <cstdint>

#include "controlrt_export.h"

class QWidget;

namespace ctl {

// What the font dialog offers and answers.
struct FontChoice {
    QString name;
    int pointTenths = 100; // the size in tenths of a point
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint32_t color = 0; // 0x00BBGGRR
};

// The font dialog: face, size (limited to sizeMin..sizeMax points), bold, italic, underline,
// strike-out and colour, starting from `font`. An empty name or a size of 0 (a selection that
// mixes them) is offered blank and comes back as it was unless the user chooses one. On OK `font`
// holds the choice and the result is true; a cancel leaves `font` as it was and gives false.
//
// In unattended mode the dialog is recorded (kind "font", the offered face and size as prompt)
// and the answer is taken from the queue: a map with any of the fields "Name", "Size" (points),
// "Bold", "Italic", "Underline", "Strikethru" and "Color" (a missing field keeps the offered
// value) confirms; no answer or anything else cancels.
CONTROLRT_EXPORT bool chooseFont(FontChoice &font, int sizeMin, int sizeMax,
                                 QWidget *owner = nullptr, const QString &title = {});

} // namespace ctl

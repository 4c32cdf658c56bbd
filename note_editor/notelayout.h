#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The note window's arithmetic of places and sizes, in twips, apart from any widget: the window
// measures its client size, this computes where each control goes, the window applies it.

struct TwipsRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const TwipsRect &, const TwipsRect &) = default;
};

// Where the controls are. The frame is placed in the area below the menu bar; the others in the
// frame.
struct NoteLayout {
    TwipsRect frame;                 // Fr_Notes
    TwipsRect box;                   // Bx_RTF
    TwipsRect ruler;                 // Bx_Règle
    TwipsRect format;                // Lb_Format
    std::array<TwipsRect, 2> strips; // Lb_3Bascules(0) and (1)
    friend bool operator==(const NoteLayout &, const NoteLayout &) = default;
};

struct LaidOut {
    NoteLayout layout;
    // What becomes of the menu item "Bulles": shown, hidden, or left as it is.
    std::optional<bool> bullesVisible;
};

// The controls as designed, before the window first lays them out. The ruler, the strip and the
// format label keep their tops and heights from here: no layout changes them.
NoteLayout designedNoteLayout();

// Lays the controls out for a window of the given client size. Widths and heights come from the
// window's size and the menu bar; a width or height that would come out negative is left as it
// is in `current` (the window is too small for it). When `bullesFollowsWidth`, "Bulles" is
// hidden on a narrow window and shown on a wide one with the menu bar.
LaidOut layOutNoteWindow(const NoteLayout &current, std::int32_t windowWidth,
                         std::int32_t windowHeight, bool menuBarVisible, bool bullesFollowsWidth);

// Which of the three zones of a ruler or strip of reference width `width` a release at `x`
// (both twips) falls in.
enum class ClickZone { Left, Middle, Right };
ClickZone clickZone(float x, float width);

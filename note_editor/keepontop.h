#pragma once

#include <cstdint>

class QWidget;

// Keeping the editor window above other windows, as a window hint.

// Sets or clears the window's keep-on-top hint without moving, resizing or activating it.
std::int32_t FenDessus(QWidget *form, bool onTop);

// Releases the editor window (around message boxes); Dessus := 0.
void LibererDessus();
// Puts the editor window on top again; Dessus := 1.
void RetablirDessus();

#pragma once

#include <Qt>

// The window flags of a fixed tool-window border: a small title bar with its close button and
// nothing else, so that a window manager adds no minimise or maximise button.
inline constexpr Qt::WindowFlags kFixedToolWindowFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

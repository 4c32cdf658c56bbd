#pragma once

#include <QByteArray>
#include <QString>

// Where the host's windows go, and what the host says when they have nowhere to go.

// Whether DISPLAY or WAYLAND_DISPLAY names a display.
bool displayNamed();

// The platform the toolkit is asked for in place of its own choice: when the windows are to go
// to the X display DISPLAY names (no Wayland display, no platform chosen in QT_QPA_PLATFORM but
// xcb), that display and, when it cannot be opened, the offscreen platform, so that the host
// learns of it and tells it rather than the toolkit ending the program. Empty otherwise.
QByteArray platformWithFallback();

// While one lives, the toolkit's own complaints that the X display cannot be opened are dropped:
// the host tells it in its own words. Every other message goes on to the handler before it.
class QuietDisplayProbe {
public:
    QuietDisplayProbe();
    ~QuietDisplayProbe();
    QuietDisplayProbe(const QuietDisplayProbe &) = delete;
    QuietDisplayProbe &operator=(const QuietDisplayProbe &) = delete;
};

// What lacks a display: the container window or the attended demo.
enum class DisplayNeed { ContainerWindow, Demo };
// Why there is none: no display named, the offscreen platform chosen, or the X display that
// DISPLAY names cannot be opened.
enum class DisplayLack { NoneNamed, Offscreen, CannotOpen };

// The host's words for it: what lacks a display and why, then what can be done without one
// (the commands that run headless; for a display that cannot be opened, opening it or removing
// DISPLAY first).
QString displayMissingText(DisplayNeed need, DisplayLack lack);

// The host's word when a script runs without the display DISPLAY names, which cannot be opened.
QString scriptHeadlessText();

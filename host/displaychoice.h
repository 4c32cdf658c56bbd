#pragma once

#include <QByteArray>
#include <QString>

// Where the host's windows go, and what the host says when they have nowhere to go.

// Whether DISPLAY or WAYLAND_DISPLAY names a display.
bool displayNamed();

// The platforms the toolkit is asked for in place of its own choice: when the windows are to go
// to a display (X or Wayland: no platform chosen in QT_QPA_PLATFORM and a display named, or
// only such platforms chosen), those platforms in the toolkit's order and, when none of them
// can open its display, the offscreen platform, so that the host learns of it and tells it
// rather than the toolkit ending the program. Empty otherwise.
QByteArray platformWithFallback();

// While one lives, the toolkit's own complaints that a display cannot be opened (or that a
// platform it tries is not installed) are dropped: the host tells it in its own words. Every
// other message goes on to the handler before it.
class QuietDisplayProbe {
public:
    QuietDisplayProbe();
    ~QuietDisplayProbe();
    QuietDisplayProbe(const QuietDisplayProbe &) = delete;
    QuietDisplayProbe &operator=(const QuietDisplayProbe &) = delete;
};

// What lacks a display: the container window or the attended demo.
enum class DisplayNeed { ContainerWindow, Demo };
// Why there is none: no display named, the offscreen platform chosen, or none of the displays
// the platforms of platformWithFallback() were to open can be opened.
enum class DisplayLack { NoneNamed, Offscreen, CannotOpen };

// The host's words for it: what lacks a display and why, then what can be done without one
// (the commands that run headless; for a display that cannot be opened, opening it or removing
// the variables that name it and the platform chosen first).
QString displayMissingText(DisplayNeed need, DisplayLack lack);

// The host's word when a script runs headless because no display the platforms were to open can
// be opened.
QString scriptHeadlessText();

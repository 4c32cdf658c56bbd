/*
 * Packs Qt's button and modifier flags into the bit codes that the controls' mouse and key events
 * pass.
 */
#include "mousecodes.h"

namespace ctl {

short mouseButtonCode(Qt::MouseButtons buttons)
{
    short code = 0;
    // The bits add up, so Left with Middle gives 1|4 = 5, and any other button adds nothing.
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

short shiftCode(Qt::KeyboardModifiers modifiers)
{
    short code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

} // namespace ctl

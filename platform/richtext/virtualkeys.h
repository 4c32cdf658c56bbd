#pragma once

namespace ctl {

// Key codes as the box's key events carry them (Windows virtual-key codes), from and to Qt keys.
class VirtualKeys {
public:
    // The virtual-key code of a Qt key (`keypad`: the key is on the numeric keypad); 0 for a
    // key that has none.
    static int fromQt(int qtKey, bool keypad = false);
    // The Qt key of a virtual-key code; 0 for a code that has none.
    static int toQt(int virtualKey);
};

} // namespace ctl

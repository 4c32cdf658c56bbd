/*
 * Handles one key-down at a time: Tab's code is set to 0 before the Alt check, and a pending Alt
 * stays set until `altDelivered` is called.
 */
#include "keydownrules.h"

KeyDownRules::Step KeyDownRules::keyDown(short &keyCode)
{
    Step step;
    if (keyCode == kTab) {
        step.typeTab = true;
        keyCode = 0;
    }
    if (keyCode == kAlt) {
        m_altPending = true;
        step.route = Route::Held;
    } else if (m_altPending) {
        step.route = Route::KeyDownAlt;
    }
    return step;
}

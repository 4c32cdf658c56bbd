#pragma once

#include <functional>

#include "core/automationerror.h"

// The number of the automation error `f` raises, or 0 when it raises none.
inline int errorNumber(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ctl::AutomationError &e) {
        return e.number();
    }
    return 0;
}

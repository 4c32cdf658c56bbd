#pragma once

#include <exception>

// Runs one step of a sequence that goes on whatever happens to its steps: a step that fails
// leaves what it would have set as it was, and the error goes no further.
template <class Step> void skipOnFailure(Step step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

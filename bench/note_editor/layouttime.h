#pragma once

#include <chrono>

#include "richtext/box/richtextbox.h"
#include "richtext/boxlines.h"

// How long `run` takes, in milliseconds, with the layout the screen then needs.
template <typename Run> double millisecondsOf(ctl::RichTextBox *box, Run run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    ctl::BoxLines::ensureLayout(box->document());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

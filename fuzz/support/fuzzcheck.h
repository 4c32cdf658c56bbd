#pragma once

#include <cstdio>
#include <cstdlib>

// How a fuzz target reports a broken property: the reason on the error stream, then an abort
// that libFuzzer keeps the input of.
namespace fuzzsupport {

[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

inline void check(bool ok, const char *what)
{
    if (!ok)
        fail(what);
}

} // namespace fuzzsupport

#pragma once

#include <cstdint>

// The two functions of the checksum control's support library: the running value, the first
// byte of a buffer and its length in bytes, returning the new running value.
using ChecksumFunction = std::int32_t (*)(std::int32_t running, const unsigned char *bytes,
                                          std::int32_t length);

struct SupportFunctions {
    ChecksumFunction crc32 = nullptr;
    ChecksumFunction adler32 = nullptr;
};

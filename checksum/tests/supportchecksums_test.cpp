// The support library's CRC-32 and Adler-32 against zlib's: every short length at every
// alignment, long random runs, and running values carried across calls of any size.

#include <gtest/gtest.h>
#include <limits>
#include <random>

#include "loadedsupport.h"
#include "zlibfunctions.h"

namespace {

struct Checksum {
    const char *name;
    ChecksumFunction SupportFunctions::*ours;
    ChecksumFunction zlib;
    quint32 start;
};

// Both checksums from their usual start and from a running value with high bits set (an Adler-32
// value's two halves stay below 65,521, as every running value does).
const Checksum kChecksums[] = {
    {"crc32 from 0", &SupportFunctions::crc32, &zlibCrc32, 0},
    {"crc32 carried on", &SupportFunctions::crc32, &zlibCrc32, 0xDEADBEEF},
    {"adler32 from 1", &SupportFunctions::adler32, &zlibAdler32, 1},
    {"adler32 carried on", &SupportFunctions::adler32, &zlibAdler32, 0xFFEFABCD},
};

quint32 call(ChecksumFunction f, quint32 running, const QByteArray &bytes, qsizetype from,
             qsizetype n)
{
    return quint32(f(std::int32_t(running),
                     reinterpret_cast<const unsigned char *>(bytes.constData()) + from,
                     std::int32_t(n)));
}

const SupportFunctions &support()
{
    const SupportFunctions *functions = loadedSupport();
    if (!functions)
        throw std::runtime_error("the support library cannot be loaded");
    return *functions;
}

} // namespace

// Every length from 0 to 4,096, each from another alignment of the first byte, so that every
// tail after the vector blocks and every lead-in before an aligned address is met.
TEST(SupportChecksums, EveryShortLengthAtEveryAlignment)
{
    const SupportFunctions &s = support();
    const QByteArray bytes = sampleBytes(4096 + 64, 3);
    for (const Checksum &c : kChecksums) {
        for (qsizetype n = 0; n <= 4096; ++n) {
            const qsizetype from = n % 61;
            ASSERT_EQ(call(s.*c.ours, c.start, bytes, from, n),
                      call(c.zlib, c.start, bytes, from, n))
                << c.name << ", " << n << " bytes from offset " << from;
        }
    }
}

// Long runs up to 64 MiB of random lengths and offsets; the whole 64 MiB once.
TEST(SupportChecksums, RandomLengthsUpTo64MiB)
{
    const SupportFunctions &s = support();
    constexpr qsizetype kMax = qsizetype(64) << 20;
    const QByteArray bytes = sampleBytes(kMax + 64, 5);
    std::mt19937 random(26);
    std::uniform_int_distribution<qsizetype> length(4097, kMax);
    std::uniform_int_distribution<qsizetype> offset(0, 63);
    for (int i = 0; i < 12; ++i) {
        const qsizetype n = i == 0 ? kMax : length(random);
        const qsizetype from = i == 0 ? 0 : offset(random);
        for (const Checksum &c : kChecksums)
            ASSERT_EQ(call(s.*c.ours, c.start, bytes, from, n),
                      call(c.zlib, c.start, bytes, from, n))
                << c.name << ", " << n << " bytes from offset " << from;
    }
}

// A buffer taken in calls of odd sizes, the running value carried from one to the next: each
// step equals zlib's running value at the same point, and the end equals zlib's in one call.
TEST(SupportChecksums, RunningValueAcrossChunksOfAnySize)
{
    const SupportFunctions &s = support();
    const QByteArray bytes = sampleBytes((qsizetype(3) << 20) + 17, 7);
    std::mt19937 random(29);
    struct Plan {
        const char *name;
        std::uniform_int_distribution<qsizetype> size;
    };
    Plan plans[] = {
        {"single bytes and empty calls", std::uniform_int_distribution<qsizetype>(0, 3)},
        {"short odd runs", std::uniform_int_distribution<qsizetype>(1, 97)},
        {"around a vector block", std::uniform_int_distribution<qsizetype>(31, 257)},
        {"around the file chunk", std::uniform_int_distribution<qsizetype>(8000, 8400)},
        {"long runs", std::uniform_int_distribution<qsizetype>(1, 1 << 20)},
    };
    for (Plan &plan : plans) {
        // The byte-sized plan walks a shorter stretch: one call per byte.
        const qsizetype end = plan.size.max() < 8 ? 70000 : bytes.size();
        for (const Checksum &c : kChecksums) {
            quint32 ours = c.start;
            quint32 zlib = c.start;
            for (qsizetype at = 0; at < end;) {
                const qsizetype n = std::min(plan.size(random), end - at);
                ours = call(s.*c.ours, ours, bytes, at, n);
                zlib = call(c.zlib, zlib, bytes, at, n);
                ASSERT_EQ(ours, zlib) << c.name << ", " << plan.name << ", " << n << " at " << at;
                at += n;
            }
            EXPECT_EQ(ours, call(c.zlib, c.start, bytes, 0, end)) << c.name << ", " << plan.name;
        }
    }
}

// Nothing to read (no bytes, or a length below zero) gives back the running value untouched,
// without reading the pointer.
TEST(SupportChecksums, NothingToReadKeepsTheRunningValue)
{
    const SupportFunctions &s = support();
    const std::int32_t lengths[] = {0, -1, std::numeric_limits<std::int32_t>::min()};
    const std::int32_t runnings[] = {0, 1, std::int32_t(0x80000000u), -1};
    for (const Checksum &c : kChecksums)
        for (std::int32_t n : lengths)
            for (std::int32_t running : runnings)
                EXPECT_EQ((s.*c.ours)(running, nullptr, n), running) << c.name << ", length " << n;
}

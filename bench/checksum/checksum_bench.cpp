// CRC32FileCheck and Adler32FileCheck on a 256 MiB file, beside zlib's crc32 and adler32 on the
// same bytes in memory, in the same run. The file is written just before, so it comes from the
// page cache: the figures are the methods' own cost, not the disk's. The same bytes are written a
// second time in pieces of 8,192 bytes, as most programs write a file: the page cache then holds
// them in small pages, and the file methods are measured on that file too, beside a plain loop
// of 1 MiB reads into one buffer with zlib's crc32 or adler32 over the same file, what a script
// would do. Two more benchmarks per file show what a mapping of it costs against reading it:
// touching one byte of each page of mappings of 64 MiB, and reading it 1 MiB at a time. A plain
// memchr over the mapped file, for a byte value the file lacks, is the machine's memory read
// rate: the ceiling of any checksum of the file.
//
// At the end the file methods' rates are given as a multiple of zlib's, and their times as a
// share of the read loop's, against the targets: on the file written in one go, CRC-32 at least
// twice zlib's in-memory rate and Adler-32 at least one and a half times; on the file written in
// small pieces, each at most 0.7 times the time of the read loop with zlib's checksum.
//
//     checksum_bench --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
//
// With repetitions, the "min" rows hold the best time (their rate column holds the lowest rate,
// the statistic applying to every column alike); the closing comparison takes the rates from the
// median and from the best time.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <zlib.h>

#include "benchreport.h"
#include "filechecksum.h"
#include "forms/unattended.h"
#include "jxcrc.h"

namespace {

constexpr qsizetype kFileSize = qsizetype(256) << 20;
constexpr std::size_t kReadBlock = std::size_t(1) << 20;
constexpr std::size_t kMapWindow = std::size_t(64) << 20;
constexpr std::size_t kPageSize = 4096;
// The one byte value the file lacks, which memchr looks for through the whole file.
constexpr unsigned char kAbsentByte = 0xFF;

struct Fixture {
    QByteArray bytes;
    QString path;
    QString smallPiecesPath; // the same bytes, written 8,192 at a time
    JxCRC *control = nullptr;
    QString crc32;
    QString adler32;
};

Fixture *g_fixture = nullptr;

QByteArray makeBytes(qsizetype n)
{
    QByteArray out(n, Qt::Uninitialized);
    quint64 x = 0x9E3779B97F4A7C15ull;
    for (qsizetype i = 0; i < n; i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::memcpy(out.data() + i, &x, size_t(std::min<qsizetype>(8, n - i)));
    }
    std::replace(out.begin(), out.end(), char(kAbsentByte), char(kAbsentByte - 1));
    return out;
}

QString hexText(uLong value)
{
    return QString::number(quint32(value), 16).toUpper();
}

const Bytef *data()
{
    return reinterpret_cast<const Bytef *>(g_fixture->bytes.constData());
}

void fileMethod(benchmark::State &state, QString (JxCRC::*method)(const QString &),
                const QString &expected, const QString &path = g_fixture->path)
{
    for (auto _ : state) {
        const QString result = (g_fixture->control->*method)(path);
        if (result != expected) {
            state.SkipWithError("the file's checksum differs from zlib's on the same bytes");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

void BM_CRC32FileCheck(benchmark::State &state)
{
    fileMethod(state, &JxCRC::CRC32FileCheck, g_fixture->crc32);
}

void BM_Adler32FileCheck(benchmark::State &state)
{
    fileMethod(state, &JxCRC::Adler32FileCheck, g_fixture->adler32);
}

void BM_CRC32FileCheckSmallPieces(benchmark::State &state)
{
    fileMethod(state, &JxCRC::CRC32FileCheck, g_fixture->crc32, g_fixture->smallPiecesPath);
}

void BM_Adler32FileCheckSmallPieces(benchmark::State &state)
{
    fileMethod(state, &JxCRC::Adler32FileCheck, g_fixture->adler32, g_fixture->smallPiecesPath);
}

void BM_ZlibCrc32InMemory(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32_z(0, data(), z_size_t(kFileSize)));
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

void BM_ZlibAdler32InMemory(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(adler32_z(1, data(), z_size_t(kFileSize)));
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

// zlib on the same bytes in memory, called per 8,192-byte chunk as the file methods call it.
void BM_ZlibCrc32InMemoryChunks(benchmark::State &state)
{
    for (auto _ : state) {
        uLong crc = 0;
        for (qsizetype i = 0; i < kFileSize; i += 8192)
            crc = crc32_z(crc, data() + i, 8192);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

void BM_ZlibAdler32InMemoryChunks(benchmark::State &state)
{
    for (auto _ : state) {
        uLong adler = 1;
        for (qsizetype i = 0; i < kFileSize; i += 8192)
            adler = adler32_z(adler, data() + i, 8192);
        benchmark::DoNotOptimize(adler);
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

// A plain loop of 1 MiB reads into one buffer, with zlib's checksum of each block when given one.
using ZlibChecksum = uLong (*)(uLong, const Bytef *, z_size_t);

void readLoop(benchmark::State &state, const QString &path, ZlibChecksum checksum, uLong start,
              const QString &expected)
{
    std::vector<Bytef> buffer(kReadBlock);
    for (auto _ : state) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("the file cannot be opened");
            break;
        }
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        uLong value = start;
        qsizetype total = 0;
        ssize_t n;
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
            total += n;
            if (checksum)
                value = checksum(value, buffer.data(), z_size_t(n));
        }
        ::close(fd);
        if (total != kFileSize || (checksum && hexText(value) != expected)) {
            state.SkipWithError("the loop did not read the file's bytes");
            break;
        }
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

// One byte of every page touched through mappings of 64 MiB, each with its pages entered at
// once: what a mapping costs before any checksum is computed.
void mappingTouch(benchmark::State &state, const QString &path)
{
    const FileChecksum::ReadOnlyFile file(path);
    for (auto _ : state) {
        unsigned sum = 0;
        for (quint64 offset = 0; offset < file.size(); offset += kMapWindow) {
            const std::size_t length =
                std::size_t(std::min<quint64>(kMapWindow, file.size() - offset));
            void *map = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                               file.descriptor(), off_t(offset));
            if (map == MAP_FAILED) {
                state.SkipWithError("the file cannot be mapped");
                return;
            }
            const auto *bytes = static_cast<const volatile unsigned char *>(map);
            for (std::size_t at = 0; at < length; at += kPageSize)
                sum += bytes[at];
            ::munmap(map, length);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

void BM_ZlibCrc32ReadLoop(benchmark::State &state)
{
    readLoop(state, g_fixture->path, &crc32_z, 0, g_fixture->crc32);
}

void BM_ZlibCrc32ReadLoopSmallPieces(benchmark::State &state)
{
    readLoop(state, g_fixture->smallPiecesPath, &crc32_z, 0, g_fixture->crc32);
}

void BM_ZlibAdler32ReadLoop(benchmark::State &state)
{
    readLoop(state, g_fixture->path, &adler32_z, 1, g_fixture->adler32);
}

void BM_ZlibAdler32ReadLoopSmallPieces(benchmark::State &state)
{
    readLoop(state, g_fixture->smallPiecesPath, &adler32_z, 1, g_fixture->adler32);
}

void BM_ReadLoop(benchmark::State &state)
{
    readLoop(state, g_fixture->path, nullptr, 0, {});
}

void BM_ReadLoopSmallPieces(benchmark::State &state)
{
    readLoop(state, g_fixture->smallPiecesPath, nullptr, 0, {});
}

void BM_MappingTouch(benchmark::State &state)
{
    mappingTouch(state, g_fixture->path);
}

void BM_MappingTouchSmallPieces(benchmark::State &state)
{
    mappingTouch(state, g_fixture->smallPiecesPath);
}

// The memory read rate: memchr over the whole mapped file, which never finds its byte.
void BM_MemchrMappedFile(benchmark::State &state)
{
    const FileChecksum::ReadOnlyFile file(g_fixture->path);
    void *map = ::mmap(nullptr, file.size(), PROT_READ, MAP_PRIVATE, file.descriptor(), 0);
    if (map == MAP_FAILED) {
        state.SkipWithError("the file cannot be mapped");
        return;
    }
    for (auto _ : state) {
        const void *found = std::memchr(map, kAbsentByte, file.size());
        if (found) {
            state.SkipWithError("the byte looked for is in the file");
            break;
        }
        benchmark::DoNotOptimize(found);
    }
    ::munmap(map, file.size());
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

// Interleaved, so that a busy moment of the machine weighs on every figure alike.
void registerAll()
{
    const std::pair<const char *, void (*)(benchmark::State &)> benchmarks[] = {
        {"CRC32FileCheck", BM_CRC32FileCheck},
        {"CRC32FileCheck_small_pieces", BM_CRC32FileCheckSmallPieces},
        {"zlib_crc32_in_memory", BM_ZlibCrc32InMemory},
        {"zlib_crc32_in_memory_8192_chunks", BM_ZlibCrc32InMemoryChunks},
        {"zlib_crc32_read_loop_1MiB", BM_ZlibCrc32ReadLoop},
        {"zlib_crc32_read_loop_1MiB_small_pieces", BM_ZlibCrc32ReadLoopSmallPieces},
        {"Adler32FileCheck", BM_Adler32FileCheck},
        {"Adler32FileCheck_small_pieces", BM_Adler32FileCheckSmallPieces},
        {"zlib_adler32_in_memory", BM_ZlibAdler32InMemory},
        {"zlib_adler32_in_memory_8192_chunks", BM_ZlibAdler32InMemoryChunks},
        {"zlib_adler32_read_loop_1MiB", BM_ZlibAdler32ReadLoop},
        {"zlib_adler32_read_loop_1MiB_small_pieces", BM_ZlibAdler32ReadLoopSmallPieces},
        {"mapping_touch_each_page", BM_MappingTouch},
        {"mapping_touch_each_page_small_pieces", BM_MappingTouchSmallPieces},
        {"read_loop_1MiB", BM_ReadLoop},
        {"read_loop_1MiB_small_pieces", BM_ReadLoopSmallPieces},
        {"memchr_mapped_file", BM_MemchrMappedFile},
    };
    for (const auto &[name, function] : benchmarks)
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->ComputeStatistics("min", [](const std::vector<double> &v) {
                return *std::min_element(v.begin(), v.end());
            });
}

// Writes the bytes to a new file, `piece` bytes a write.
bool writeInPieces(const QString &path, const QByteArray &bytes, qsizetype piece)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        const qsizetype size = std::min(piece, bytes.size() - at);
        if (file.write(bytes.constData() + at, size) != size)
            return false;
    }
    return true;
}

// Keeps each benchmark's rate for the closing comparison: from its median time, and from its
// best time, the one least disturbed by the rest of a busy machine.
class RateReporter : public benchmark::ConsoleReporter {
public:
    explicit RateReporter(qsizetype bytes) : m_bytes(double(bytes)) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (seconds <= 0)
                continue;
            const std::string &name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration) {
                median[name] = best[name] = m_bytes / seconds;
            } else if (run.aggregate_name == "median") {
                median[name] = m_bytes / seconds;
            } else if (run.aggregate_name == "min") {
                best[name] = m_bytes / seconds;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> median;
    std::map<std::string, double> best;

private:
    double m_bytes;
};

} // namespace

int main(int argc, char **argv)
{
    ctlbench::useOffscreenUnlessSet();
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // The support library and the file go into a folder of the benchmark's own.
    qputenv("CONTROLRT_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    ctl::Unattended::setEnabled(true);
    benchmark::Initialize(&argc, argv);

    Fixture fixture;
    fixture.bytes = makeBytes(kFileSize);
    fixture.path = home.filePath(QStringLiteral("256MiB.bin"));
    // The second file as most programs write one: one small write after another.
    fixture.smallPiecesPath = home.filePath(QStringLiteral("256MiB-small-pieces.bin"));
    for (const auto &[path, piece] : {std::pair{fixture.path, kFileSize},
                                      std::pair{fixture.smallPiecesPath, qsizetype(8192)}}) {
        if (!writeInPieces(path, fixture.bytes, piece)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    JxCRC control;
    control.InitProperties();
    fixture.control = &control;
    g_fixture = &fixture;
    fixture.crc32 = hexText(crc32_z(0, data(), z_size_t(kFileSize)));
    fixture.adler32 = hexText(adler32_z(1, data(), z_size_t(kFileSize)));

    registerAll();
    RateReporter reporter(kFileSize);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // A target is the least multiple of the reference's rate, or the most of its time.
    enum class Target { RateAtLeast, TimeAtMost };
    struct Comparison {
        const char *method;
        const char *reference;
        Target kind;
        double target; // 0 when only shown
    };
    const Comparison comparisons[] = {
        {"CRC32FileCheck", "zlib_crc32_in_memory", Target::RateAtLeast, 2.0},
        {"CRC32FileCheck_small_pieces", "zlib_crc32_read_loop_1MiB_small_pieces",
         Target::TimeAtMost, 0.7},
        {"CRC32FileCheck", "zlib_crc32_read_loop_1MiB", Target::TimeAtMost, 0},
        {"CRC32FileCheck_small_pieces", "zlib_crc32_in_memory", Target::RateAtLeast, 0},
        {"CRC32FileCheck", "zlib_crc32_in_memory_8192_chunks", Target::RateAtLeast, 0},
        {"CRC32FileCheck", "memchr_mapped_file", Target::RateAtLeast, 0},
        {"Adler32FileCheck", "zlib_adler32_in_memory", Target::RateAtLeast, 1.5},
        {"Adler32FileCheck_small_pieces", "zlib_adler32_read_loop_1MiB_small_pieces",
         Target::TimeAtMost, 0.7},
        {"Adler32FileCheck", "zlib_adler32_read_loop_1MiB", Target::TimeAtMost, 0},
        {"Adler32FileCheck_small_pieces", "zlib_adler32_in_memory", Target::RateAtLeast, 0},
        {"Adler32FileCheck", "zlib_adler32_in_memory_8192_chunks", Target::RateAtLeast, 0},
        {"Adler32FileCheck", "memchr_mapped_file", Target::RateAtLeast, 0},
        {"zlib_crc32_in_memory", "memchr_mapped_file", Target::RateAtLeast, 0},
        {"zlib_adler32_in_memory", "memchr_mapped_file", Target::RateAtLeast, 0},
        // What a mapping costs against a plain read, on each file.
        {"mapping_touch_each_page", "read_loop_1MiB", Target::TimeAtMost, 0},
        {"mapping_touch_each_page_small_pieces", "read_loop_1MiB_small_pieces", Target::TimeAtMost,
         0},
    };
    const std::pair<const char *, const std::map<std::string, double> *> kinds[] = {
        {"median", &reporter.median}, {"best", &reporter.best}};
    for (const auto &[kind, rates] : kinds) {
        std::printf("\nRates from the %s time:\n", kind);
        for (const Comparison &c : comparisons) {
            const auto m = rates->find(c.method);
            const auto r = rates->find(c.reference);
            if (m == rates->end() || r == rates->end())
                continue;
            const bool byTime = c.kind == Target::TimeAtMost;
            // Times are inverse to rates over the same bytes.
            const double ratio = byTime ? r->second / m->second : m->second / r->second;
            std::printf("  %-36s %6.0f MB/s = %5.2f x %s %s (%.0f MB/s)", c.method, m->second / 1e6,
                        ratio, byTime ? "the time of" : "the rate of", c.reference,
                        r->second / 1e6);
            if (c.target > 0) {
                const bool met = byTime ? ratio <= c.target : ratio >= c.target;
                std::printf("  target %s %.1f x: %s", byTime ? "at most" : "at least", c.target,
                            met ? "met" : "MISSED");
            }
            std::printf("\n");
        }
    }
    g_fixture = nullptr;
    benchmark::Shutdown();
    return 0;
}

// CRC32FileCheck and Adler32FileCheck on a 256 MiB file, beside zlib's crc32 and adler32 on the
// same bytes in memory, in the same run; the file methods take the file in 8,192-byte chunks
// from a mapping of it, and one more benchmark reads the chunks into a buffer instead. The file
// is written just before, so it comes from the page cache: the figures are the methods' own
// cost, not the disk's. The same bytes are written a second time in pieces of 8,192 bytes, as
// `head -c` writes them: the page cache then holds them in small pages, which cost more to map,
// and the file methods are measured on that file too. A plain memchr over the mapped file, for a
// byte value the file lacks, is the machine's memory read rate: the ceiling of any checksum of the
// file.
//
// At the end the file methods' rates are given as a multiple of zlib's, against the targets
// (CRC-32 at least twice zlib's in-memory rate, whichever way the file was written; Adler-32 at
// least one and a half times), and as a share of the memchr ceiling.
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
#include <map>
#include <string>
#include <sys/mman.h>
#include <utility>
#include <zlib.h>

#include "benchreport.h"
#include "filechecksum.h"
#include "forms/unattended.h"
#include "jxcrc.h"

namespace {

constexpr qsizetype kFileSize = qsizetype(256) << 20;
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

// The file read into one 8,192-byte buffer chunk by chunk, the way taken when a file cannot be
// mapped: the copy of every chunk out of the page cache is what the mapping spares.
std::int32_t zlibCrc32(std::int32_t running, const unsigned char *bytes, std::int32_t n)
{
    return std::int32_t(crc32_z(uLong(quint32(running)), bytes, z_size_t(n)));
}

void BM_Crc32ByReading(benchmark::State &state)
{
    for (auto _ : state) {
        const FileChecksum::ReadOnlyFile file(g_fixture->path);
        const auto crc = FileChecksum::byReading(&zlibCrc32, file.descriptor(), file.size(), 0);
        if (!crc || hexText(*crc) != g_fixture->crc32) {
            state.SkipWithError("the file's checksum differs from zlib's on the same bytes");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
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
        {"crc32_reading_8192_chunks", BM_Crc32ByReading},
        {"Adler32FileCheck", BM_Adler32FileCheck},
        {"Adler32FileCheck_small_pieces", BM_Adler32FileCheckSmallPieces},
        {"zlib_adler32_in_memory", BM_ZlibAdler32InMemory},
        {"zlib_adler32_in_memory_8192_chunks", BM_ZlibAdler32InMemoryChunks},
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
    // The second file as `head -c` writes: one small write after another.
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

    struct Comparison {
        const char *method;
        const char *reference;
        double target; // the least multiple of the reference's rate; 0 when only shown
    };
    const Comparison comparisons[] = {
        {"CRC32FileCheck", "zlib_crc32_in_memory", 2.0},
        {"CRC32FileCheck_small_pieces", "zlib_crc32_in_memory", 2.0},
        {"CRC32FileCheck", "zlib_crc32_in_memory_8192_chunks", 0},
        {"CRC32FileCheck", "memchr_mapped_file", 0},
        {"crc32_reading_8192_chunks", "zlib_crc32_in_memory", 0},
        {"Adler32FileCheck", "zlib_adler32_in_memory", 1.5},
        {"Adler32FileCheck_small_pieces", "zlib_adler32_in_memory", 1.5},
        {"Adler32FileCheck", "zlib_adler32_in_memory_8192_chunks", 0},
        {"Adler32FileCheck", "memchr_mapped_file", 0},
        {"zlib_crc32_in_memory", "memchr_mapped_file", 0},
        {"zlib_adler32_in_memory", "memchr_mapped_file", 0},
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
            const double ratio = m->second / r->second;
            std::printf("  %-30s %6.0f MB/s = %5.2f x %s (%.0f MB/s)", c.method, m->second / 1e6,
                        ratio, c.reference, r->second / 1e6);
            if (c.target > 0)
                std::printf("  target %.1f x: %s", c.target, ratio >= c.target ? "met" : "MISSED");
            std::printf("\n");
        }
    }
    g_fixture = nullptr;
    benchmark::Shutdown();
    return 0;
}

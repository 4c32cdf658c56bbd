#include "filechecksum.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fifowriter.h"
#include "loadedsupport.h"
#include "zlibfunctions.h"

using namespace FileChecksum;

namespace {

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

enum class Way { Whole, Windows, Mapping, Reading };

std::optional<quint32> checksum(Way way, ChecksumFunction function, const QString &path,
                                quint32 start)
{
    ReadOnlyFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    switch (way) {
    case Way::Whole:
        return ofOpenFile(function, file.descriptor(), file.size(), start);
    case Way::Windows: // mapped two chunks at a time
        return ofOpenFile(function, file.descriptor(), file.size(), start, 2 * kChunkSize);
    case Way::Reading:
        return byReading(function, file.descriptor(), file.size(), start);
    case Way::Mapping: {
        void *map = ::mmap(nullptr, file.size(), PROT_READ, MAP_PRIVATE, file.descriptor(), 0);
        if (map == MAP_FAILED)
            return std::nullopt;
        const auto result =
            ofMapping(function, static_cast<const unsigned char *>(map), file.size(), start);
        ::munmap(map, file.size());
        return result;
    }
    }
    return std::nullopt;
}

// Set by a checksum function that cuts its file short on its first call.
QString g_cutShort;

std::int32_t cutShortOnFirstCall(std::int32_t running, const unsigned char *bytes, std::int32_t n)
{
    if (!g_cutShort.isEmpty()) {
        ::truncate(QFile::encodeName(g_cutShort).constData(), 0);
        g_cutShort.clear();
    }
    return zlibCrc32(running, bytes, n);
}

} // namespace

// Every way gives the checksum of the whole content in one pass, across the chunk and window
// boundaries.
TEST(FileChecksum, ChunksGiveTheWholeChecksum)
{
    QTemporaryDir dir;
    const qsizetype sizes[] = {1, 255, 8191, 8192, 8193, 16384, 16385, 3 * 8192 + 5, 5 * 8192};
    const Way ways[] = {Way::Whole, Way::Windows, Way::Mapping, Way::Reading};
    for (qsizetype n : sizes) {
        const QByteArray bytes = sampleBytes(n, unsigned(n));
        const QString path = writeFile(dir, QString::number(n), bytes);
        ASSERT_FALSE(path.isEmpty());
        for (Way way : ways) {
            const int w = int(way);
            EXPECT_EQ(checksum(way, &zlibCrc32, path, 0), crc32Of(bytes)) << n << " way " << w;
            EXPECT_EQ(checksum(way, &zlibAdler32, path, 1), adler32Of(bytes)) << n << " way " << w;
            // Carried on from another start value.
            EXPECT_EQ(checksum(way, &zlibCrc32, path, 0x12345678), crc32Of(bytes, 0x12345678))
                << n << " way " << w;
        }
    }
}

TEST(FileChecksum, FileCutShortUnderTheMappingFails)
{
    QTemporaryDir dir;
    const QByteArray bytes = sampleBytes(4 * 8192);
    const QString path = writeFile(dir, QStringLiteral("cut"), bytes);
    for (Way way : {Way::Whole, Way::Windows}) {
        writeFile(dir, QStringLiteral("cut"), bytes);
        g_cutShort = path;
        EXPECT_EQ(checksum(way, &cutShortOnFirstCall, path, 0), std::nullopt) << int(way);
    }
    // The next file is read normally.
    const QString other = writeFile(dir, QStringLiteral("other"), bytes);
    EXPECT_EQ(checksum(Way::Whole, &zlibCrc32, other, 0), crc32Of(bytes));
}

TEST(FileChecksum, FileShorterThanItsSizeFailsWhenRead)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("short"), sampleBytes(8192 + 10));
    ReadOnlyFile file(path);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(byReading(&zlibCrc32, file.descriptor(), file.size() + 1, 0), std::nullopt);
}

TEST(FileChecksum, OnlyRegularFilesOpen)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(ReadOnlyFile(fifo).isOpen()) << "a pipe with no writer, without waiting for one";
    {
        FifoWriter writer(QFile::encodeName(fifo).toStdString());
        ASSERT_TRUE(writer.waiting());
        EXPECT_FALSE(ReadOnlyFile(fifo).isOpen());
        EXPECT_FALSE(writer.opened()) << "a pipe a writer waits on is not opened";
    }
    EXPECT_FALSE(ReadOnlyFile(dir.path()).isOpen());
    EXPECT_FALSE(ReadOnlyFile(dir.filePath(QStringLiteral("missing"))).isOpen());
    const QString data = writeFile(dir, QStringLiteral("data"), "abc");
    ReadOnlyFile file(data);
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), 3u);
}

// Sizes and positions past 2 GiB: a sparse file of zeros with bytes at its end, checksummed by
// zlib and by the support library.
TEST(FileChecksum, FilesOverTwoGigabytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large"));
    const qint64 zeros = (qint64(1) << 31) + 8191;
    const QByteArray tail = sampleBytes(8193);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(zeros));
        ASSERT_TRUE(f.seek(zeros));
        ASSERT_EQ(f.write(tail), tail.size());
    }
    // The expected values combine those of the zeros, built by doubling, and of the tail.
    uLong crcZeros = 0;
    uLong adlerZeros = 1;
    uLong crcRun = crc32Of(QByteArray(1, '\0'));
    uLong adlerRun = adler32Of(QByteArray(1, '\0'));
    for (qint64 rest = zeros, run = 1; rest != 0; rest >>= 1, run *= 2) {
        if (rest & 1) {
            crcZeros = crc32_combine(crcZeros, crcRun, run);
            adlerZeros = adler32_combine(adlerZeros, adlerRun, run);
        }
        crcRun = crc32_combine(crcRun, crcRun, run);
        adlerRun = adler32_combine(adlerRun, adlerRun, run);
    }
    const quint32 crcExpected = quint32(crc32_combine(crcZeros, crc32Of(tail), tail.size()));
    const quint32 adlerExpected =
        quint32(adler32_combine(adlerZeros, adler32Of(tail), tail.size()));
    const SupportFunctions *support = loadedSupport();
    ASSERT_NE(support, nullptr);
    const std::pair<const char *, SupportFunctions> computers[] = {
        {"zlib", {&zlibCrc32, &zlibAdler32}},
        {"the support library", *support},
    };
    for (const auto &[name, functions] : computers) {
        EXPECT_EQ(checksum(Way::Whole, functions.crc32, path, 0), crcExpected) << name;
        EXPECT_EQ(checksum(Way::Whole, functions.adler32, path, 1), adlerExpected) << name;
    }
}

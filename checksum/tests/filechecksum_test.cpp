#include "filechecksum.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Blocks of the usual size, of two chunks, of one chunk.
const quint64 kBlocks[] = {kBlockSize, 2 * kChunkSize, kChunkSize};

std::optional<quint32> checksum(ChecksumFunction function, const QString &path, quint32 start,
                                quint64 block = kBlockSize)
{
    ReadOnlyFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    return ofOpenFile(function, file.descriptor(), file.size(), start, block);
}

// The lengths a checksum function was called with.
std::vector<std::int32_t> g_lengths;

std::int32_t recordingCrc32(std::int32_t running, const unsigned char *bytes, std::int32_t n)
{
    g_lengths.push_back(n);
    return zlibCrc32(running, bytes, n);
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

// Every block size gives the checksum of the whole content in one pass, across the chunk and
// block boundaries.
TEST(FileChecksum, ChunksGiveTheWholeChecksum)
{
    QTemporaryDir dir;
    const qsizetype oneBlock = qsizetype(kBlockSize);
    const qsizetype sizes[] = {1,
                               255,
                               8191,
                               8192,
                               8193,
                               16384,
                               16385,
                               3 * 8192 + 5,
                               5 * 8192,
                               oneBlock - 1,
                               oneBlock,
                               oneBlock + 1,
                               2 * oneBlock + 8193};
    for (qsizetype n : sizes) {
        const QByteArray bytes = sampleBytes(n, unsigned(n));
        const QString path = writeFile(dir, QString::number(n), bytes);
        ASSERT_FALSE(path.isEmpty());
        for (quint64 block : kBlocks) {
            EXPECT_EQ(checksum(&zlibCrc32, path, 0, block), crc32Of(bytes)) << n << " " << block;
            EXPECT_EQ(checksum(&zlibAdler32, path, 1, block), adler32Of(bytes))
                << n << " " << block;
            // Carried on from another start value.
            EXPECT_EQ(checksum(&zlibCrc32, path, 0x12345678, block), crc32Of(bytes, 0x12345678))
                << n << " " << block;
        }
    }
}

// The checksum function gets the file in chunks of 8,192 bytes and the rest, whatever the size
// of the blocks read; a short file in one call.
TEST(FileChecksum, FunctionGetsChunksOf8192Bytes)
{
    QTemporaryDir dir;
    struct Case {
        qsizetype size;
        std::vector<std::int32_t> lengths;
    };
    const qsizetype chunks = qsizetype(kBlockSize / kChunkSize) + 3;
    std::vector<std::int32_t> chunked(std::size_t(chunks), 8192);
    chunked.push_back(10);
    const Case cases[] = {
        {1, {1}},
        {8192, {8192}},
        {8193, {8192, 1}},
        {16384, {8192, 8192}},
        {chunks * 8192 + 10, chunked},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = sampleBytes(c.size);
        const QString path = writeFile(dir, QString::number(c.size), bytes);
        for (quint64 block : kBlocks) {
            g_lengths.clear();
            EXPECT_EQ(checksum(&recordingCrc32, path, 0, block), crc32Of(bytes));
            EXPECT_EQ(g_lengths, c.lengths) << c.size << " " << block;
        }
    }
}

// The same bytes written 8,192 at a time, as most programs write a file, and in one write: the
// page cache holds them differently, the checksums are the same.
TEST(FileChecksum, FileWrittenInSmallPiecesGivesTheSameChecksum)
{
    QTemporaryDir dir;
    const QByteArray bytes = sampleBytes(qsizetype(3 * kBlockSize + 4097), 7);
    const QString whole = writeFile(dir, QStringLiteral("whole"), bytes);
    const QString pieces = dir.filePath(QStringLiteral("pieces"));
    {
        QFile f(pieces);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        for (qsizetype at = 0; at < bytes.size(); at += 8192)
            ASSERT_GT(f.write(bytes.mid(at, 8192)), 0);
    }
    const SupportFunctions *support = loadedSupport();
    ASSERT_NE(support, nullptr);
    const quint32 crc = crc32Of(bytes);
    const quint32 adler = adler32Of(bytes);
    for (const QString &path : {whole, pieces}) {
        EXPECT_EQ(checksum(support->crc32, path, 0), crc) << path.toStdString();
        EXPECT_EQ(checksum(support->adler32, path, 1), adler) << path.toStdString();
    }
}

// A file cut short while it is read fails; so does one shorter than the size asked for.
TEST(FileChecksum, FileCutShortWhileReadFails)
{
    QTemporaryDir dir;
    const QByteArray bytes = sampleBytes(qsizetype(2 * kBlockSize));
    const QString path = dir.filePath(QStringLiteral("cut"));
    for (quint64 block : kBlocks) {
        writeFile(dir, QStringLiteral("cut"), bytes);
        g_cutShort = path;
        EXPECT_EQ(checksum(&cutShortOnFirstCall, path, 0, block), std::nullopt) << block;
    }
    // The next file is read normally.
    const QString other = writeFile(dir, QStringLiteral("other"), bytes);
    EXPECT_EQ(checksum(&zlibCrc32, other, 0), crc32Of(bytes));

    const QString shorter = writeFile(dir, QStringLiteral("short"), sampleBytes(8192 + 10));
    for (quint64 block : kBlocks) {
        ReadOnlyFile file(shorter);
        ASSERT_TRUE(file.isOpen());
        EXPECT_EQ(ofOpenFile(&zlibCrc32, file.descriptor(), file.size() + 1, 0, block),
                  std::nullopt)
            << block;
    }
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

// Sizes and positions past 4 GiB: a sparse file of zeros with bytes at its end, checksummed by
// zlib and by the support library.
TEST(FileChecksum, FilesOverFourGigabytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large"));
    const qint64 zeros = (qint64(1) << 32) + 8191;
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
        EXPECT_EQ(checksum(functions.crc32, path, 0), crcExpected) << name;
        EXPECT_EQ(checksum(functions.adler32, path, 1), adlerExpected) << name;
    }
}

#include "filechecksum.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "buserrortrap.h"
#include "system/filefaults.h"

namespace FileChecksum {

namespace {

quint32 checksumChunks(ChecksumFunction function, const unsigned char *bytes, quint64 size,
                       quint32 start)
{
    quint32 running = start;
    for (quint64 offset = 0; offset < size; offset += kChunkSize) {
        const auto length = std::int32_t(std::min(kChunkSize, size - offset));
        running = quint32(function(std::int32_t(running), bytes + offset, length));
    }
    return running;
}

// Reads exactly `length` bytes; false at an early end or an error.
bool readFully(int fd, unsigned char *buffer, std::size_t length)
{
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::read(fd, buffer + got, length - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += std::size_t(n);
    }
    return true;
}

} // namespace

ReadOnlyFile::ReadOnlyFile(const QString &path)
{
    // A named pipe or a device is never opened: no writer waits on it, no driver runs.
    struct stat st {};
    m_fd = ctl::FileLayer::openRegularFile(path, true, &st);
    if (m_fd < 0)
        return;
    m_size = quint64(st.st_size);
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<quint32> ofMapping(ChecksumFunction function, const unsigned char *bytes,
                                 quint64 size, quint32 start)
{
    BusErrorTrap trap;
    if (sigsetjmp(trap.jump, 1) != 0)
        return std::nullopt;
    return checksumChunks(function, bytes, size, start);
}

std::optional<quint32> byReading(ChecksumFunction function, int fd, quint64 size, quint32 start)
{
    std::array<unsigned char, kChunkSize> buffer;
    quint32 running = start;
    for (quint64 offset = 0; offset < size; offset += kChunkSize) {
        const std::size_t length = std::min(kChunkSize, size - offset);
        if (!readFully(fd, buffer.data(), length))
            return std::nullopt;
        running = quint32(function(std::int32_t(running), buffer.data(), std::int32_t(length)));
    }
    return running;
}

std::optional<quint32> ofOpenFile(ChecksumFunction function, int fd, quint64 size, quint32 start,
                                  quint64 window)
{
    // The kernel reads ahead of a sequential reader when the file is not in memory yet.
    ::posix_fadvise(fd, 0, off_t(size), POSIX_FADV_SEQUENTIAL);
    // A mapping spares the copy into a buffer that reading makes of every chunk.
    quint32 running = start;
    for (quint64 offset = 0; offset < size; offset += window) {
        const std::size_t length = std::size_t(std::min(window, size - offset));
        void *mapping =
            ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, off_t(offset));
        if (mapping == MAP_FAILED)
            return byReading(function, fd, size, start); // nothing read yet: from the start

        const auto result =
            ofMapping(function, static_cast<const unsigned char *>(mapping), length, running);
        ::munmap(mapping, length);
        if (!result)
            return std::nullopt;
        running = *result;
    }
    return running;
}

} // namespace FileChecksum

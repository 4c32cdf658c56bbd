#include "filechecksum.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "system/filelayer.h"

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

std::optional<quint32> ofOpenFile(ChecksumFunction function, int fd, quint64 size, quint32 start,
                                  quint64 block)
{
    // The kernel reads ahead of a sequential reader when the file is not in memory yet.
    ::posix_fadvise(fd, 0, off_t(size), POSIX_FADV_SEQUENTIAL);
    // One buffer for every block; a file shorter than a block needs no more than its size.
    const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(std::min(block, size));
    quint32 running = start;
    for (quint64 offset = 0; offset < size; offset += block) {
        const std::size_t length = std::size_t(std::min(block, size - offset));
        if (!readFully(fd, buffer.get(), length))
            return std::nullopt;
        running = checksumChunks(function, buffer.get(), length, running);
    }
    return running;
}

} // namespace FileChecksum

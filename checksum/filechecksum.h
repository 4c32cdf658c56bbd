#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

#include "supportfunctions.h"

// The running checksum of a file's bytes, carried from chunk to chunk of 8,192 bytes, so that
// one pass gives the checksum of the whole file. Sizes and positions are 64-bit.
namespace FileChecksum {

constexpr quint64 kChunkSize = 8192;
// A file is read a block at a time into one buffer, and each block checksummed chunk by chunk.
// A plain read costs the same however the page cache holds the file; a mapping does not: each
// small cached page (a file written in small pieces) is entered into it on its own, which costs
// several times the read of the whole file.
constexpr quint64 kBlockSize = quint64(1) << 20;

// A regular file opened for reading; closed when it goes.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString &path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // False for a missing or unreadable path, and for anything that is not a regular file.
    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    quint64 size() const { return m_size; }

private:
    int m_fd = -1;
    quint64 m_size = 0;
};

// The checksum of the next `size` bytes of an open file, read `block` bytes at a time (a whole
// number of chunks) into one buffer. Nothing when the file ends early or cannot be read.
std::optional<quint32> ofOpenFile(ChecksumFunction function, int fd, quint64 size, quint32 start,
                                  quint64 block = kBlockSize);

} // namespace FileChecksum

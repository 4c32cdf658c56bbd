#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

#include "supportfunctions.h"

// The running checksum of a file's bytes, carried from chunk to chunk of 8,192 bytes, so that
// one pass gives the checksum of the whole file. Sizes and positions are 64-bit.
namespace FileChecksum {

constexpr quint64 kChunkSize = 8192;
// A file is mapped a window at a time, each window's pages entered into the mapping at once:
// faulting them in one by one costs more than the checksum itself when the file's cached pages
// are small (a file written in small pieces), and a window keeps what is mapped bounded.
constexpr quint64 kWindowSize = quint64(64) << 20;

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

// The checksum of the first `size` bytes of an open file: through mappings of `window` bytes
// (a whole number of chunks), or by reading when the file cannot be mapped. Nothing when the
// file ends early or cannot be read.
std::optional<quint32> ofOpenFile(ChecksumFunction function, int fd, quint64 size, quint32 start,
                                  quint64 window = kWindowSize);

// The two ways: chunks of a mapping of the file (a file cut short under the mapping fails
// instead of ending the process), and chunks read into one buffer of a chunk's size.
std::optional<quint32> ofMapping(ChecksumFunction function, const unsigned char *bytes,
                                 quint64 size, quint32 start);
std::optional<quint32> byReading(ChecksumFunction function, int fd, quint64 size, quint32 start);

} // namespace FileChecksum

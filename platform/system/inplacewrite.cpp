#include "inplacewrite.h"

#include <cerrno>
#include <unistd.h>

namespace ctl {

namespace {

constexpr qint64 kPieceSize = qint64(1) << 20;

// Writes `length` bytes at `offset`: 0, or the error number.
int writeAt(int fd, const char *data, qint64 length, off_t offset)
{
    while (length > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(length), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        data += n;
        length -= n;
        offset += n;
    }
    return 0;
}

// Copies the whole of `from` over the start of `to` and cuts `to` after it: 0, or the error
// number.
int copyWhole(int from, int to)
{
    QByteArray piece(kPieceSize, Qt::Uninitialized);
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(from, piece.data(), size_t(piece.size()), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        if (const int error = writeAt(to, piece.constData(), n, offset); error != 0)
            return error;
        offset += n;
    }
    return ::ftruncate(to, offset) == 0 ? 0 : errno;
}

int synced(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

InPlaceResult writeInPlace(int fd, const QByteArray &bytes, int copy,
                           const std::function<bool()> &failPartWay)
{
    // The old bytes, safe in the copy before the file is touched.
    if (int error = copyWhole(fd, copy); error != 0 || (error = synced(copy)) != 0)
        return {error, true};
    int error = writeAt(fd, bytes.constData(), bytes.size(), 0);
    if (error == 0 && failPartWay())
        error = kInPlaceFaulted;
    if (error == 0 && ::ftruncate(fd, off_t(bytes.size())) != 0)
        error = errno;
    if (error == 0)
        error = synced(fd);
    if (error == 0)
        return {};
    return {error, copyWhole(copy, fd) == 0 && synced(fd) == 0};
}

} // namespace ctl

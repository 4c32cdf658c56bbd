#include "inplacewrite.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filelayerfaults.h"
#include "filelayertemporaries.h"
#include "folders.h"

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

// A private copy of a file's bytes while it is written in place: beside it, or in the user's
// own temporary folder where the saver may not write the file's folder.
int createCopy(const QString &target, QByteArray *name)
{
    const int fd = filelayer::createTemporary(target, name);
    if (fd >= 0)
        return fd;
    return filelayer::createTemporary(
        joinPath(folderPath(Folder::Temporary), QFileInfo(target).fileName()), name);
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

// Writes `bytes` into the existing file `target` itself (`old` its status): owner, group, mode,
// access list, attributes and names stay as they are. The old bytes are put back when the
// write fails; the copy of them is kept, and named in the reason, only when they cannot be.
bool writeIntoFile(const QString &target, const struct stat &old, const QByteArray &bytes,
                   QString *error)
{
    const int fd = ::open(QFile::encodeName(target).constData(),
                          O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return filelayer::failWith(error, errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != old.st_dev || opened.st_ino != old.st_ino) {
        ::close(fd);
        return filelayer::failWith(error, EAGAIN); // replaced since it was looked at
    }
    QByteArray copyName;
    const int copy = createCopy(target, &copyName);
    if (copy < 0) {
        const int reason = errno;
        ::close(fd);
        return filelayer::failWith(error, reason);
    }
    QString faultReason;
    InPlaceResult result = writeInPlace(fd, bytes, copy, [&] {
        return filelayer::faulted(FileLayer::Operation::InPlace, target, &faultReason);
    });
    ::close(copy);
    if (::close(fd) != 0 && result.error == 0)
        result.error = errno;
    if (result.restored)
        ::unlink(copyName.constData());
    if (result.error == 0)
        return true;
    QString reason =
        result.error == kInPlaceFaulted ? faultReason : FileLayer::systemReason(result.error);
    if (!result.restored)
        reason = QStringLiteral("%1 ; l'ancien contenu est gardé dans %2")
                     .arg(reason, QFile::decodeName(copyName));
    filelayer::setError(error, reason);
    return false;
}

} // namespace ctl

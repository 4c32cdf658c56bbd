#include "filelayer.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ctl {

namespace {

// Opens the entry at `path` for reading by its name, without following a link there, waiting or
// becoming a controlling terminal; with `followLink` the links on the way to it are resolved
// first. The descriptor, or -1 with errno.
int openByName(const QString &path, bool followLink)
{
    QByteArray name = QFile::encodeName(path);
    if (followLink) {
        char *resolved = ::realpath(name.constData(), nullptr);
        if (!resolved)
            return -1;
        name = resolved;
        ::free(resolved);
    }
    return ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

} // namespace

int FileLayer::openRegularFile(const QString &path, bool followLink, struct stat *status)
{
    struct stat local {};
    struct stat &st = status ? *status : local;
    st = {};
    // Looked at through a descriptor that opens nothing (no driver runs, no FIFO writer wakes).
    const int entry = ::open(QFile::encodeName(path).constData(),
                             O_PATH | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (entry < 0)
        return -1;
    if (::fstat(entry, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int reason = st.st_mode == 0       ? errno
                           : S_ISDIR(st.st_mode) ? EISDIR
                           : S_ISLNK(st.st_mode) ? ELOOP
                                                 : ENXIO;
        ::close(entry);
        errno = reason;
        return -1;
    }
    // The very entry looked at is opened: no name is looked up again.
    const QByteArray byDescriptor = "/proc/self/fd/" + QByteArray::number(entry);
    int fd = ::open(byDescriptor.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    int reason = errno;
    ::close(entry);
    if (fd < 0 && (reason == ENOENT || reason == ENOTDIR || reason == EACCES)) {
        // Without /proc (a minimal container, a chroot), or where it refuses access to the
        // process's descriptors, the entry is opened by its name once more, its links resolved
        // first and none followed then; what is opened is read only when it is the file looked
        // at. A file the caller may not read refuses that open too.
        fd = openByName(path, followLink);
        reason = errno == ELOOP ? ENXIO : errno;
    }
    if (fd < 0) {
        errno = reason;
        return -1;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino ||
        !S_ISREG(opened.st_mode)) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    st = opened;
    return fd;
}
} // namespace ctl

#include "filelayernewfiles.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filelayertemporaries.h"

namespace ctl::filelayer {

// Creates the file that becomes `target`, a new file: the system gives it what it gives any
// file created with mode 0666 (the umask, or the folder's default access list), noted in
// `given`, and it stays readable and writable by the saver alone until it is complete. Where
// the system can, it has no name until then (`unnamed`; `name` then reaches it through the
// process's descriptors); else it is a temporary beside `target`, as where an entry (a link)
// is to be replaced.
int createNewFile(const QString &target, bool entryThere, QByteArray *name, bool *unnamed,
                  Permissions *given)
{
    int fd = -1;
    *unnamed = false;
    if (!entryThere) {
        fd = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                    O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // It is named later through the process's descriptors, where /proc shows them (not
            // in a minimal container or a chroot without it).
            *name = "/proc/self/fd/" + QByteArray::number(fd);
            struct stat entry {};
            *unnamed = ::fstatat(AT_FDCWD, name->constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
            if (!*unnamed) {
                ::close(fd);
                fd = -1;
            }
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return -1;
        }
    }
    if (fd < 0)
        fd = createTemporary(target, name, 0666);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        given->mode = st.st_mode & 07777;
        given->list = accessListOf(fd);
        if ((given->list || noneKept(errno)) && ::fchmod(fd, 0600) == 0)
            return fd;
    }
    const int reason = errno;
    ::close(fd);
    if (!*unnamed)
        ::unlink(name->constData());
    errno = reason;
    return -1;
}

} // namespace ctl::filelayer

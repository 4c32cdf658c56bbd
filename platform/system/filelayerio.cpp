/*
 * Loops pwrite and pread until the whole length is moved, retrying on EINTR and advancing after
 * each partial transfer.
 */
#include "filelayerio.h"

#include <cerrno>
#include <unistd.h>

namespace ctl::filelayer {

int writeAt(int fd, const char *data, qint64 length, off_t offset)
{
    while (length > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(length), offset);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write makes no progress, so it is reported as ENOSPC instead of looping
        // forever.
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        data += n;
        length -= n;
        offset += n;
    }
    return 0;
}

qint64 readAt(int fd, char *into, qint64 length, off_t offset)
{
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, into + done, size_t(length - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        // A zero read is the file's end, so the shorter count is returned.
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

} // namespace ctl::filelayer

#pragma once

#include <QString>
#include <chrono>
#include <sys/types.h>

#include "controlrt_export.h"

namespace ctl {

// An edit's lock: the advisory lock (`flock`) a writer that changes part of a file (an INI key,
// a style, a store's entry) holds from its read to its write, so that writers in several
// processes take turns and none loses what another wrote. The file layer's own lock of a file
// (`filelayer::ReadWriteLock`) is another matter: each write into the file and each read take it
// for themselves; an edit lock on a file stands for it for the thread that holds it. A lock another
// process holds is waited on for at most `waitLimit()`: then the lock is not taken and `error()`
// says that the file is in use. Released when the object goes.
class CONTROLRT_EXPORT EditLock {
public:
    // Locks a file that writes replace by renaming a new file over it (INI, style, look files).
    // The lock is on the file itself, so it leaves nothing beside it and excludes every process
    // that takes it, whoever runs it. Only a regular file is opened (`FileLayer::openRegularFile`,
    // links followed; never a device or FIFO swapped in meanwhile). Once held, the path must still
    // name the locked file: a save that renamed a new file over it meanwhile makes the lock start
    // again on the new one. When nothing is at the path, the lock is on its folder, held while the
    // path still names nothing, so the first writers take turns without a file of their own.
    // Nothing is locked where nothing can be (a folder or a special file at the path, which the
    // writer refuses itself; a folder that cannot be opened for reading, where only two writers
    // creating the same new file at once could meet).
    static EditLock onFile(const QString &path);
    // Locks the lock file of a store, "NAME.lock" beside it (created 0600 when missing, never
    // through a link), which every writer of the store takes.
    static EditLock forStore(const QString &path);

    // How long a lock held elsewhere is waited on: 5 s, unless a test set another limit.
    static std::chrono::milliseconds waitLimit();
    static void setWaitLimit(std::chrono::milliseconds limit);

    EditLock(EditLock &&other) noexcept;
    EditLock &operator=(EditLock &&other) = delete;
    EditLock(const EditLock &) = delete;
    EditLock &operator=(const EditLock &) = delete;
    ~EditLock();

    // False when the lock could not be taken; `error()` then says why.
    bool isHeld() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

private:
    EditLock() = default;

    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_noted = false; // the file layer knows this thread holds the file's lock
    QString m_error;
};

} // namespace ctl

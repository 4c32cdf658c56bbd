#pragma once

#include <QString>
#include <chrono>
#include <sys/stat.h>
#include <sys/types.h>

// The file layer's read and write lock of a file (an edit's lock across its read and its write
// is `EditLock`), which the file layer's writers into the file itself and its readers take on the
// file (`flock`): a writer holds it exclusive from the copy of the old bytes to the end of its
// write, the put-back included, and a reader holds it shared while it reads, so that writers take
// turns and no reader sees a write half done. A writer first announces itself (a lock of its own
// kind on a byte far past any file's end, `F_OFD_SETLK`): readers then let it go first. Within one
// process, a thread that holds a file's lock (through the layer or `EditLock::onFile`) holds it for
// all it does with that file: a second lock of the same file by the same thread, on another
// descriptor, never waits on the first.
namespace ctl::filelayer {

using Clock = std::chrono::steady_clock;

// Takes the lock `operation` (LOCK_SH or LOCK_EX) of the open file `fd` once it is free, until
// `deadline`: 0, EWOULDBLOCK when the time ran out, or the system's error.
int flockBefore(int fd, int operation, Clock::time_point deadline);

// Why a file could not be locked: `path` is in use by another program since the wait limit, or
// the system's reason. `writing` tells whether a write or a read gave up.
QString lockFailure(const QString &path, int errorNumber, bool writing);

class ReadWriteLock {
public:
    enum class Kind { Shared, Exclusive };

    ReadWriteLock() = default;
    ReadWriteLock(ReadWriteLock &&other) noexcept;
    ReadWriteLock &operator=(ReadWriteLock &&other) noexcept;
    ReadWriteLock(const ReadWriteLock &) = delete;
    ReadWriteLock &operator=(const ReadWriteLock &) = delete;
    ~ReadWriteLock() { release(); }

    // Takes the lock of the open file `fd` once free, until `deadline` (another of the same
    // file held first is released): 0, EWOULDBLOCK when the time ran out, or the system's error.
    // A lock the calling thread already holds on the file is taken at once; its exclusive lock
    // stands for a shared one, and a shared one cannot become exclusive (EDEADLK). Where the
    // file system keeps no such lock, nothing is locked and 0 is returned.
    //
    // A writer announces itself before it waits: readers that come after it wait for it, and
    // those reading see it (`writerWaiting`), so that loads that keep coming never starve it.
    int take(int fd, Kind kind, Clock::time_point deadline);
    void release();
    bool isHeld() const { return m_fd >= 0 || m_nested; }
    // True while a writer of another open file waits for this shared lock: a reader lets it go
    // first (releases the lock and reads again once the write is done).
    bool writerWaiting() const;
    // True while the lock is held on the file of status `file`.
    bool holds(const struct stat &file) const
    {
        return isHeld() && m_device == file.st_dev && m_inode == file.st_ino;
    }

private:
    int m_fd = -1; // our own descriptor of the file, which holds the lock
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_nested = false;    // held through the thread's own lock of the file
    bool m_announced = false; // a writer's announcement held on m_fd
};

// Notes that the calling thread holds the exclusive lock of the file `(device, inode)` by other
// means (`EditLock::onFile`), until `forgetHeld`.
void noteHeld(dev_t device, ino_t inode);
void forgetHeld(dev_t device, ino_t inode);

} // namespace ctl::filelayer

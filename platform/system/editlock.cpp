#include "editlock.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "filelayer.h"
#include "filelayerreadwritelock.h"

namespace ctl {

namespace {

using filelayer::Clock;

std::atomic<std::chrono::milliseconds::rep> waitMilliseconds{5000};

// How often a file replaced between its look and its open is looked at again.
constexpr std::chrono::milliseconds kRetry{2};

int lockBefore(int fd, Clock::time_point deadline)
{
    return filelayer::flockBefore(fd, LOCK_EX, deadline);
}

QString failure(const QString &path, int errorNumber)
{
    return filelayer::lockFailure(path, errorNumber, true);
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

std::chrono::milliseconds EditLock::waitLimit()
{
    return std::chrono::milliseconds(waitMilliseconds.load());
}

void EditLock::setWaitLimit(std::chrono::milliseconds limit)
{
    waitMilliseconds.store(limit.count());
}

EditLock::EditLock(EditLock &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_device(other.m_device), m_inode(other.m_inode),
      m_noted(std::exchange(other.m_noted, false)), m_error(std::move(other.m_error))
{}

EditLock::~EditLock()
{
    if (m_noted)
        filelayer::forgetHeld(m_device, m_inode);
    if (m_fd >= 0)
        ::close(m_fd);
}

EditLock EditLock::forStore(const QString &path)
{
    EditLock lock;
    const QString lockPath = path + QStringLiteral(".lock");
    const int fd = ::open(QFile::encodeName(lockPath).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        lock.m_error = failure(lockPath, errno);
        return lock;
    }
    if (const int error = lockBefore(fd, Clock::now() + waitLimit()); error != 0) {
        ::close(fd);
        lock.m_error = failure(error == EWOULDBLOCK ? path : lockPath, error);
        return lock;
    }
    lock.m_fd = fd;
    return lock;
}

EditLock EditLock::onFile(const QString &path)
{
    EditLock lock;
    const QByteArray name = QFile::encodeName(path);
    const Clock::time_point deadline = Clock::now() + waitLimit();
    for (;;) {
        struct stat named {};
        const bool missing = ::stat(name.constData(), &named) != 0;
        if (missing ? errno != ENOENT : !S_ISREG(named.st_mode))
            return lock; // nothing to lock: the writer refuses what is there
        // The file the path names, its links followed (only a regular file is ever opened); or
        // the folder that will hold it.
        const int fd = missing
                           ? ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                                    O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                           : FileLayer::openRegularFile(path, true);
        if (fd < 0) {
            const int reason = errno;
            if (missing || reason == ENXIO || reason == EISDIR)
                return lock; // nothing to lock, or a folder that cannot be read: the write tells
            if (reason != ENOENT) {
                lock.m_error = failure(path, reason);
                return lock;
            }
            // Replaced between the look and the open: look again.
            std::this_thread::sleep_for(kRetry);
        } else if (const int error = lockBefore(fd, deadline); error != 0) {
            ::close(fd);
            lock.m_error = failure(path, error);
            return lock;
        } else {
            // Held: the path must still name what was locked.
            struct stat held {};
            struct stat now {};
            const bool gone = ::stat(name.constData(), &now) != 0;
            const bool same = missing ? gone && errno == ENOENT
                                      : !gone && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
                                            sameFile(held, now);
            if (same) {
                // The file layer's own reads and writes of the file by this thread go on under
                // this lock, instead of waiting on it.
                lock.m_fd = fd;
                lock.m_device = held.st_dev;
                lock.m_inode = held.st_ino;
                lock.m_noted = !missing;
                if (lock.m_noted)
                    filelayer::noteHeld(held.st_dev, held.st_ino);
                return lock;
            }
            ::close(fd);
        }
        if (Clock::now() >= deadline) {
            lock.m_error = failure(path, EWOULDBLOCK);
            return lock;
        }
    }
}

} // namespace ctl

#include "filelayerreadwritelock.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>

#include "editlock.h"
#include "filelayer.h"

namespace ctl::filelayer {

namespace {

// How often a held lock is tried again.
constexpr std::chrono::milliseconds kRetry{2};

// The locks the threads of this process hold, by file and thread: how many times, and of which
// kind. Only the thread's first lock of a file is the system's.
struct Holder {
    dev_t device;
    ino_t inode;
    std::thread::id thread;
    bool operator==(const Holder &other) const
    {
        return std::tie(device, inode, thread) == std::tie(other.device, other.inode, other.thread);
    }
};
size_t qHash(const Holder &h, size_t seed)
{
    return qHashMulti(seed, quint64(h.device), quint64(h.inode),
                      std::hash<std::thread::id>()(h.thread));
}
struct Holding {
    int depth = 0;
    bool exclusive = false;
};
QMutex heldMutex;
QHash<Holder, Holding> &held()
{
    static QHash<Holder, Holding> h;
    return h;
}

// True when a thread of this process holds the lock of the file at `path`.
bool heldHere(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    QMutexLocker lock(&heldMutex);
    for (auto it = held().cbegin(); it != held().cend(); ++it)
        if (it.key().device == st.st_dev && it.key().inode == st.st_ino)
            return true;
    return false;
}

// Where a writer announces itself: one byte far past the end of any file, locked for reading
// (which a descriptor open for reading only may do) by every writer waiting for or holding the
// file's lock. A reader asks whether anyone holds it (`F_OFD_GETLK` for writing).
constexpr off_t kAnnouncedAt = off_t(1) << 62;

struct flock announcement(short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kAnnouncedAt;
    range.l_len = 1;
    return range;
}

// Network file systems lock a byte range and the whole file with one kind of lock, so that an
// announcement would stand in the way of its own writer: none is made there.
bool announcesWriters(int fd)
{
    constexpr long kNfs = 0x6969;
    constexpr long kSmb = 0x517b;
    constexpr long kCifs = long(0xff534d42);
    constexpr long kSmb2 = long(0xfe534d42);
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    const long type = long(fs.f_type);
    return type != kNfs && type != kSmb && type != kCifs && type != kSmb2;
}

bool announce(int fd)
{
    struct flock range = announcement(F_RDLCK);
    return announcesWriters(fd) && ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

void withdraw(int fd)
{
    struct flock range = announcement(F_UNLCK);
    ::fcntl(fd, F_OFD_SETLK, &range);
}

bool announced(int fd)
{
    struct flock range = announcement(F_WRLCK);
    // Only a writer's announcement: another program's lock of the whole file is not one.
    return ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type == F_RDLCK &&
           range.l_start == kAnnouncedAt && range.l_len == 1 && range.l_pid == -1;
}

} // namespace

int flockBefore(int fd, int operation, Clock::time_point deadline)
{
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return errno;
        if (Clock::now() >= deadline)
            return EWOULDBLOCK;
        std::this_thread::sleep_for(kRetry);
    }
}

QString lockFailure(const QString &path, int errorNumber, bool writing)
{
    if (errorNumber != EWOULDBLOCK)
        return QStringLiteral("%1 : %2").arg(path, FileLayer::systemReason(errorNumber));
    return QStringLiteral("Le fichier %1 est en cours d'utilisation : %2 le tient verrouillé "
                          "depuis plus de %3 s ; %4")
        .arg(path,
             heldHere(path) ? QStringLiteral("une autre tâche de ce programme")
                            : QStringLiteral("un autre programme"),
             QString::number(double(EditLock::waitLimit().count()) / 1000.0),
             writing ? QStringLiteral("rien n'a été écrit") : QStringLiteral("rien n'a été lu"));
}

ReadWriteLock::ReadWriteLock(ReadWriteLock &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_device(other.m_device), m_inode(other.m_inode),
      m_nested(std::exchange(other.m_nested, false)),
      m_announced(std::exchange(other.m_announced, false))
{}

ReadWriteLock &ReadWriteLock::operator=(ReadWriteLock &&other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_device = other.m_device;
        m_inode = other.m_inode;
        m_nested = std::exchange(other.m_nested, false);
        m_announced = std::exchange(other.m_announced, false);
    }
    return *this;
}

int ReadWriteLock::take(int fd, Kind kind, Clock::time_point deadline)
{
    release();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    const Holder me{st.st_dev, st.st_ino, std::this_thread::get_id()};
    {
        QMutexLocker lock(&heldMutex);
        const auto it = held().find(me);
        if (it != held().end()) {
            if (!it->exclusive && kind == Kind::Exclusive)
                return EDEADLK;
            ++it->depth;
            m_device = st.st_dev;
            m_inode = st.st_ino;
            m_nested = true;
            return 0;
        }
    }
    // A descriptor of our own: the lock is the open file's, whoever closes the caller's.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return errno;
    // A writer says it waits; a reader lets a writer that waits go first.
    const bool announcing = kind == Kind::Exclusive && announce(own);
    if (kind == Kind::Shared)
        while (announced(own)) {
            if (Clock::now() >= deadline) {
                ::close(own);
                return EWOULDBLOCK;
            }
            std::this_thread::sleep_for(kRetry);
        }
    if (const int error = flockBefore(own, kind == Kind::Exclusive ? LOCK_EX : LOCK_SH, deadline);
        error != 0) {
        if (announcing)
            withdraw(own);
        ::close(own);
        // A file system that keeps no such locks (or, as NFS, none of this kind on a file open
        // for reading only) leaves the file unlocked, as it leaves every program that locks it.
        return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == EBADF ? 0
                                                                                           : error;
    }
    QMutexLocker lock(&heldMutex);
    held().insert(me, {1, kind == Kind::Exclusive});
    m_fd = own;
    m_announced = announcing;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    return 0;
}

void ReadWriteLock::release()
{
    if (!isHeld())
        return;
    const Holder me{m_device, m_inode, std::this_thread::get_id()};
    {
        QMutexLocker lock(&heldMutex);
        const auto it = held().find(me);
        if (it != held().end() && --it->depth == 0)
            held().erase(it);
    }
    if (m_fd >= 0) {
        if (m_announced)
            withdraw(m_fd);
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
    m_fd = -1;
    m_nested = false;
    m_announced = false;
}

bool ReadWriteLock::writerWaiting() const
{
    return m_fd >= 0 && !m_announced && announced(m_fd);
}

void noteHeld(dev_t device, ino_t inode)
{
    QMutexLocker lock(&heldMutex);
    Holding &h = held()[{device, inode, std::this_thread::get_id()}];
    ++h.depth;
    h.exclusive = true;
}

void forgetHeld(dev_t device, ino_t inode)
{
    QMutexLocker lock(&heldMutex);
    const auto it = held().find({device, inode, std::this_thread::get_id()});
    if (it != held().end() && --it->depth == 0)
        held().erase(it);
}

} // namespace ctl::filelayer

#include "filelayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editlock.h"
#include "filelayerfaults.h"
#include "filelayerjournal.h"
#include "filelayernewfiles.h"
#include "filelayerpermissions.h"
#include "filelayerreadwritelock.h"
#include "filelayertemporaries.h"
#include "folders.h"
#include "inplacewrite.h"

namespace ctl {

using namespace filelayer;

namespace {

// As many links in a row as the system follows.
constexpr int kMaxLinks = 40;

QString folderOf(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absolutePath());
}

// A link in the run time's own folders is replaced, never followed: those folders are where
// another user could have planted one before they were closed.
bool inOwnFolder(const QString &path)
{
    const QString folder = folderOf(path);
    for (Folder own : {Folder::System, Folder::Temporary})
        if (folder == QDir::cleanPath(QDir::fromNativeSeparators(folderPath(own))))
            return true;
    return false;
}

// The file a write of `path` replaces: a document's link is written through to its target, link
// by link, each followed only where it may be; the target's folder is then named as the system
// finds it, without links, so that the temporary is made beside the target.
bool writeTarget(const QString &path, QString *target, QString *error)
{
    *target = path;
    if (inOwnFolder(path))
        return true;
    QByteArray current = QFile::encodeName(path);
    int links = 0;
    for (;; ++links) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        if (links == kMaxLinks)
            return failWith(error, ELOOP);
        if (!notPlanted(current, st))
            return failWith(error, EACCES);
        QByteArray to(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(current.constData(), to.data(), size_t(to.size()));
        if (n < 0 || n == to.size())
            return failWith(error, n < 0 ? errno : ENAMETOOLONG);
        to.truncate(n);
        current = to.startsWith('/') ? to : folderPart(current) + '/' + to;
    }
    if (links == 0)
        return true;
    if (char *folder = ::realpath(folderPart(current).constData(), nullptr)) {
        current = QByteArray(folder) + current.mid(current.lastIndexOf('/'));
        ::free(folder);
    }
    *target = QFile::decodeName(current);
    return true;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

// True when a new file renamed over `old` could not keep its owner or its other names: the
// saver is neither the superuser nor its owner, or it has other names (hard links).
bool renameWouldChange(const struct stat &old)
{
    const uid_t saver = ::geteuid();
    return old.st_nlink > 1 || (saver != 0 && saver != old.st_uid);
}

// How one attempt at a write ended.
enum class Attempt { Done, Failed, Raced };

// Takes the exclusive lock of the regular file at `target` (`old` its status, brought up to
// date) for a write, and puts back the old bytes of a write into it that was cut short. `Raced`
// when the path names another file by then.
Attempt lockToWrite(const QByteArray &target, struct stat *old, ReadWriteLock *lock, QString *error)
{
    const QString path = QFile::decodeName(target);
    // The lock needs the file open; one the saver may write but not read is opened to write.
    struct stat opened {};
    int fd = FileLayer::openRegularFile(path, false, &opened);
    if (fd < 0 && errno == EACCES) {
        fd = ::open(target.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0 && ::fstat(fd, &opened) != 0)
            opened = {};
    }
    if (fd < 0) {
        const int reason = errno;
        failWith(error, reason);
        return reason == ENOENT || reason == ENXIO || reason == ELOOP ? Attempt::Raced
                                                                      : Attempt::Failed;
    }
    const bool same = opened.st_dev == old->st_dev && opened.st_ino == old->st_ino;
    const int locked =
        same ? lock->take(fd, ReadWriteLock::Kind::Exclusive, Clock::now() + EditLock::waitLimit())
             : 0;
    ::close(fd);
    if (!same)
        return Attempt::Raced;
    if (locked != 0) {
        setError(error, lockFailure(path, locked, true));
        return Attempt::Failed;
    }
    // Held: the path must still name the file locked.
    struct stat now {};
    if (::lstat(target.constData(), &now) != 0 || now.st_dev != old->st_dev ||
        now.st_ino != old->st_ino) {
        lock->release();
        return Attempt::Raced;
    }
    if (const Recovery recovery = recoverInterrupted(target, *lock, true, error);
        recovery == Recovery::Refused || recovery == Recovery::Lost)
        return Attempt::Failed;
    // The write goes into the file locked, as the old bytes put back may have left it.
    if (::lstat(target.constData(), old) != 0 || !lock->holds(*old)) {
        lock->release();
        return Attempt::Raced;
    }
    return Attempt::Done;
}

// Puts `bytes` in place of the entry at `target` (a link there included) by renaming a new
// temporary over it, or by naming a new file; into the file itself where a rename would change
// its owner, group or names. `Raced` when a new file's name was taken meanwhile.
Attempt writeOnce(const QString &target, const QByteArray &bytes, QString *error)
{
    const auto fail = [&](int reason) {
        failWith(error, reason);
        return Attempt::Failed;
    };
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    const bool entryThere = ::lstat(targetName.constData(), &old) == 0;
    if (entryThere && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
        setError(error,
                 S_ISDIR(old.st_mode) ? FileLayer::systemReason(EISDIR) : notRegularReason());
        return Attempt::Failed;
    }
    const bool replacing = entryThere && S_ISREG(old.st_mode);
    if (replacing)
        if (const int refused = refusalToWrite(targetName, old); refused != 0)
            return fail(refused);
    // One writer at a time into the file itself: the file's own lock, held to the end of the
    // write. A new file renamed over the old one needs none (readers keep the file they opened),
    // but where the old file bears the mark of a write into it cut short, the old bytes are put
    // back first, as any writer of the file does.
    ReadWriteLock lock;
    if (replacing && (renameWouldChange(old) || isMarked(targetName)))
        if (const Attempt locked = lockToWrite(targetName, &old, &lock, error);
            locked != Attempt::Done)
            return locked;

    FileLayer::removeLeftovers(target);
    const auto inPlace = [&] {
        return writeIntoFile(target, old, bytes, error) ? Attempt::Done : Attempt::Failed;
    };
    if (replacing && renameWouldChange(old))
        return inPlace();
    QByteArray temporary;
    bool unnamed = false;
    Permissions given;
    const int fd = replacing ? createTemporary(target, &temporary)
                             : createNewFile(target, entryThere, &temporary, &unnamed, &given);
    if (fd < 0)
        return fail(errno);
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int reason = errno;
    QString faultReason;
    if (ok && faulted(FileLayer::Operation::Commit, QFile::decodeName(temporary), &faultReason))
        ok = false;
    // Only now, complete, does the new file get the owner, group and permissions of the one it
    // replaces, or those the system gave it. Where it cannot have the old owner and group, the
    // bytes go into the old file itself.
    if (ok && replacing && !keepOwner(fd, old)) {
        ::close(fd);
        ::unlink(temporary.constData());
        // Into the file itself, as any such write: with its lock held.
        if (!lock.isHeld())
            if (const Attempt locked = lockToWrite(targetName, &old, &lock, error);
                locked != Attempt::Done)
                return locked;
        return inPlace();
    }
    if (ok && !(replacing ? ::fchmod(fd, old.st_mode & 07777) == 0 &&
                                keepAccessList(fd, targetName) && keepUserAttributes(fd, targetName)
                          : giveBack(fd, given))) {
        ok = false;
        reason = errno;
    }
    if (ok && unnamed &&
        ::linkat(AT_FDCWD, temporary.constData(), AT_FDCWD, targetName.constData(),
                 AT_SYMLINK_FOLLOW) != 0) {
        ok = false;
        reason = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (ok && !unnamed && ::rename(temporary.constData(), targetName.constData()) != 0) {
        ok = false;
        reason = errno;
    }
    if (ok)
        return Attempt::Done;
    if (!unnamed)
        ::unlink(temporary.constData());
    if (!faultReason.isEmpty()) {
        setError(error, faultReason);
        return Attempt::Failed;
    }
    return unnamed && reason == EEXIST ? Attempt::Raced : fail(reason);
}

// A new file whose name another program took meanwhile is written again as the file now there.
bool atomicWrite(const QString &target, const QByteArray &bytes, QString *error)
{
    constexpr int kAttempts = 10;
    for (int attempt = 1;; ++attempt) {
        const Attempt result = writeOnce(target, bytes, error);
        if (result != Attempt::Raced)
            return result == Attempt::Done;
        if (attempt == kAttempts)
            return failWith(error, EEXIST);
    }
}

} // namespace

bool FileLayer::writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    if (faulted(Operation::Write, path, error))
        return false;
    QString target;
    return writeTarget(path, &target, error) && atomicWrite(target, bytes, error);
}

bool FileLayer::replaceFile(const QString &path, const QByteArray &bytes, QString *error)
{
    if (faulted(Operation::Write, path, error))
        return false;
    return atomicWrite(path, bytes, error);
}

bool FileLayer::removeFile(const QString &path, bool force, QString *error)
{
    if (faulted(Operation::Remove, path, error))
        return false;
    if (!force && isReadOnly(path))
        return failWith(error, EACCES);
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return failWith(error, errno);
    return true;
}
bool FileLayer::isReadOnly(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return !hasWriteBit(st.st_mode);
}

bool FileLayer::setReadOnly(const QString &path, bool readOnly)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::stat(p.constData(), &st) != 0)
        return false;
    mode_t mode = st.st_mode & 07777;
    mode = readOnly ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    return ::chmod(p.constData(), mode) == 0;
}

} // namespace ctl

#include "filelayerpermissions.h"

#include <QList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "filelayerjournal.h"

namespace ctl::filelayer {

namespace {

// One extended attribute of `path` (not through a link at it), or nothing with errno set
// (ENODATA when it has none, ENOTSUP where the file system keeps none).
std::optional<QByteArray> attributeOf(const QByteArray &path, const char *name)
{
    for (;;) {
        const ssize_t size = ::lgetxattr(path.constData(), name, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(qsizetype(size), Qt::Uninitialized);
        const ssize_t got = ::lgetxattr(path.constData(), name, value.data(), size_t(size));
        if (got >= 0) {
            value.truncate(qsizetype(got));
            return value;
        }
        if (errno != ERANGE) // ERANGE: it grew meanwhile
            return std::nullopt;
    }
}

constexpr char kAccessList[] = "system.posix_acl_access";

} // namespace

bool hasWriteBit(mode_t mode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// The folder part of a path as the system reads it: ".." stays for the system to resolve.
QByteArray folderPart(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// The kernel's rules for protected links and regular files, whatever the system's own setting:
// in a sticky folder everyone may write to, anyone could have planted a link or a file, so only
// one of the user's own or of the folder owner's is followed or written.
bool notPlanted(const QByteArray &entry, const struct stat &entryStatus)
{
    struct stat folder {};
    if (::stat(folderPart(entry).constData(), &folder) != 0)
        return false;
    constexpr mode_t open = S_ISVTX | S_IWOTH;
    return (folder.st_mode & open) != open || entryStatus.st_uid == ::geteuid() ||
           entryStatus.st_uid == folder.st_uid;
}

// Gives the new file the owner and group of the one it replaces, which the superuser may, and
// the owner when they belong to the group; false when the new file cannot have them.
bool keepOwner(int fd, const struct stat &old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    return (now.st_uid == old.st_uid && now.st_gid == old.st_gid) ||
           ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

bool noneKept(int errorNumber)
{
    return errorNumber == ENODATA || errorNumber == ENOTSUP;
}

// Gives the new file the access list of the one it replaces, after its mode (which rewrites the
// list's mask). An old file without one leaves the new one without any, also none taken from its
// folder's default list: nobody may read the new file who could not read the old one.
bool keepAccessList(int fd, const QByteArray &old)
{
    if (const std::optional<QByteArray> list = attributeOf(old, kAccessList))
        return ::fsetxattr(fd, kAccessList, list->constData(), size_t(list->size()), 0) == 0;
    if (!noneKept(errno))
        return false;
    return ::fremovexattr(fd, kAccessList) == 0 || noneKept(errno);
}

// Gives the new file the user's own extended attributes of the one it replaces (those named
// "user."; the system's and the superuser's stay its own).
bool keepUserAttributes(int fd, const QByteArray &old)
{
    QByteArray names;
    for (;;) {
        const ssize_t size = ::llistxattr(old.constData(), nullptr, 0);
        if (size < 0)
            return noneKept(errno);
        names.resize(qsizetype(size));
        const ssize_t got = ::llistxattr(old.constData(), names.data(), size_t(size));
        if (got >= 0) {
            names.truncate(qsizetype(got));
            break;
        }
        if (errno != ERANGE)
            return false;
    }
    for (const QByteArray &name : names.split('\0')) {
        if (!name.startsWith("user.") || isMarkAttribute(name))
            continue;
        const std::optional<QByteArray> value = attributeOf(old, name.constData());
        if (!value) {
            if (errno == ENODATA) // removed meanwhile
                continue;
            return false;
        }
        if (::fsetxattr(fd, name.constData(), value->constData(), size_t(value->size()), 0) != 0)
            return false;
    }
    return true;
}

// The access list of an open file, or nothing with errno set (ENODATA when it has none).
std::optional<QByteArray> accessListOf(int fd)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, kAccessList, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray list(qsizetype(size), Qt::Uninitialized);
        const ssize_t got = ::fgetxattr(fd, kAccessList, list.data(), size_t(size));
        if (got >= 0) {
            list.truncate(qsizetype(got));
            return list;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// Gives a complete new file the permissions the system gave it, the list after the mode.
bool giveBack(int fd, const Permissions &given)
{
    return ::fchmod(fd, given.mode) == 0 &&
           (!given.list || ::fsetxattr(fd, kAccessList, given.list->constData(),
                                       size_t(given.list->size()), 0) == 0);
}

int refusalToWrite(const QByteArray &target, const struct stat &old)
{
    // A file without a write bit is read-only for everyone, the superuser included.
    if (!hasWriteBit(old.st_mode))
        return EACCES;
    if (!notPlanted(target, old))
        return EACCES;
    // The saver's own right to write it, as the system checks it for an open to write: its
    // access list included, and nothing about the file changed.
    return ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

bool mayRemove(const QByteArray &entry, const struct stat &status)
{
    const QByteArray folder = folderPart(entry);
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0 ||
        ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    const uid_t me = ::geteuid();
    return (st.st_mode & S_ISVTX) == 0 || me == 0 || status.st_uid == me || st.st_uid == me;
}

bool giveReadersOf(int fd, int fileFd, const struct stat &file)
{
    struct stat own {};
    if (::fstat(fd, &own) != 0)
        return false;
    const bool sameGroup = own.st_gid == file.st_gid || ::fchown(fd, uid_t(-1), file.st_gid) == 0;
    const mode_t mode =
        S_IRUSR | S_IWUSR | (sameGroup ? file.st_mode & S_IRGRP : 0) | (file.st_mode & S_IROTH);
    std::optional<QByteArray> list = accessListOf(fileFd);
    if (!list) {
        if (!noneKept(errno))
            return false;
        // None on the file: none on the copy either, also none from its folder's default list.
        return (::fremovexattr(fd, kAccessList) == 0 || noneKept(errno)) && ::fchmod(fd, mode) == 0;
    }
    // The file's list, with read rights at most, the owner's entry the caller's own, and no
    // rights for the owning group where the copy's group is another.
    constexpr qsizetype kHeader = 4;
    constexpr qsizetype kEntry = 8;
    constexpr quint16 kUserObject = 0x01;
    constexpr quint16 kGroupObject = 0x04;
    for (qsizetype at = kHeader; at + kEntry <= list->size(); at += kEntry) {
        quint16 tag = 0;
        quint16 rights = 0;
        std::memcpy(&tag, list->constData() + at, sizeof tag);
        std::memcpy(&rights, list->constData() + at + 2, sizeof rights);
        rights = tag == kUserObject                  ? quint16(S_IROTH | S_IWOTH)
                 : tag == kGroupObject && !sameGroup ? quint16(0)
                                                     : quint16(rights & S_IROTH);
        std::memcpy(list->data() + at + 2, &rights, sizeof rights);
    }
    return ::fchmod(fd, mode) == 0 &&
           ::fsetxattr(fd, kAccessList, list->constData(), size_t(list->size()), 0) == 0;
}

} // namespace ctl::filelayer

#include "filelayerpermissions.h"

#include <QList>
#include <QtEndian>
#include <cerrno>
#include <fcntl.h>
#include <map>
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

// An access list as the system keeps it: rights are the bits 4 (read), 2 (write) and 1 (run).
struct AccessList {
    quint16 owner = 0;
    std::map<quint32, quint16> users;
    quint16 group = 0;
    std::map<quint32, quint16> groups;
    std::optional<quint16> mask;
    quint16 other = 0;

    // Only owner, group and other: what mode bits alone say.
    bool minimal() const { return users.empty() && groups.empty(); }
    mode_t mode() const
    {
        return mode_t(owner) << 6 | mode_t(mask.value_or(group)) << 3 | mode_t(other);
    }
    // What the mask leaves of the rights of a named entry or of the owning group.
    quint16 masked(quint16 rights) const { return rights & mask.value_or(7); }
};

constexpr quint16 kRead = 4;
constexpr quint16 kWrite = 2;

// The layout of `system.posix_acl_access`: a version, then entries of a tag, rights and an id,
// little-endian, in the order of their tags and ids.
constexpr quint32 kListVersion = 2;
constexpr qsizetype kListHeader = 4;
constexpr qsizetype kListEntry = 8;
constexpr quint16 kUserObject = 0x01;
constexpr quint16 kUser = 0x02;
constexpr quint16 kGroupObject = 0x04;
constexpr quint16 kGroup = 0x08;
constexpr quint16 kMask = 0x10;
constexpr quint16 kOther = 0x20;
constexpr quint32 kNoId = 0xffffffff;

// The list a file's mode bits alone give it.
AccessList impliedBy(mode_t mode)
{
    AccessList list;
    list.owner = quint16((mode >> 6) & 7);
    list.group = quint16((mode >> 3) & 7);
    list.other = quint16(mode & 7);
    return list;
}

std::optional<AccessList> parsed(const QByteArray &value)
{
    if (value.size() < kListHeader || (value.size() - kListHeader) % kListEntry != 0 ||
        qFromLittleEndian<quint32>(value.constData()) != kListVersion)
        return std::nullopt;
    AccessList list;
    for (qsizetype at = kListHeader; at < value.size(); at += kListEntry) {
        const char *entry = value.constData() + at;
        const auto tag = qFromLittleEndian<quint16>(entry);
        const auto rights = quint16(qFromLittleEndian<quint16>(entry + 2) & 7);
        const auto id = qFromLittleEndian<quint32>(entry + 4);
        switch (tag) {
        case kUserObject:
            list.owner = rights;
            break;
        case kUser:
            list.users[id] = rights;
            break;
        case kGroupObject:
            list.group = rights;
            break;
        case kGroup:
            list.groups[id] = rights;
            break;
        case kMask:
            list.mask = rights;
            break;
        case kOther:
            list.other = rights;
            break;
        default:
            return std::nullopt;
        }
    }
    return list;
}

QByteArray encoded(const AccessList &list)
{
    QByteArray value;
    const auto put = [&](auto number) {
        char bytes[sizeof number];
        qToLittleEndian(number, bytes);
        value.append(bytes, sizeof bytes);
    };
    const auto entry = [&](quint16 tag, quint16 rights, quint32 id) {
        put(tag);
        put(rights);
        put(id);
    };
    put(kListVersion);
    entry(kUserObject, list.owner, kNoId);
    for (const auto &[user, rights] : list.users)
        entry(kUser, rights, user);
    entry(kGroupObject, list.group, kNoId);
    for (const auto &[group, rights] : list.groups)
        entry(kGroup, rights, group);
    if (list.mask)
        entry(kMask, *list.mask, kNoId);
    entry(kOther, list.other, kNoId);
    return value;
}

// The list of a copy of the file `status` whose list is `file`, owned by `saver`, that lets each
// of the file's readers read it through the entry that matches them on the file, and nobody else:
// the saver reads and writes it; the file's owner, unless the saver, has a named entry with the
// owner's read right; named entries keep their read right, the file's mask applied; the file's
// group, where the copy's group is another, has a named entry with its own read right, and the
// copy's group none; others have the file's others' read right. Whoever falls among the copy's
// others thus falls among the file's others too.
AccessList readersOf(const AccessList &file, const struct stat &status, uid_t saver, bool sameGroup)
{
    AccessList readers;
    readers.owner = kRead | kWrite;
    for (const auto &[user, rights] : file.users) {
        // The file's owner and the copy's are matched by their own entries first.
        if (user != status.st_uid && user != saver)
            readers.users[user] = file.masked(rights) & kRead;
    }
    if (status.st_uid != saver)
        readers.users[status.st_uid] = file.owner & kRead;
    readers.group = sameGroup ? file.masked(file.group) & kRead : 0;
    for (const auto &[group, rights] : file.groups)
        readers.groups[group] = file.masked(rights) & kRead;
    if (!sameGroup)
        readers.groups[status.st_gid] |= file.masked(file.group) & kRead;
    readers.other = file.other & kRead;
    if (!readers.minimal()) {
        quint16 mask = readers.group;
        for (const auto &[user, rights] : readers.users)
            mask |= rights;
        for (const auto &[group, rights] : readers.groups)
            mask |= rights;
        readers.mask = mask;
    }
    return readers;
}

// Mode bits for a copy of a file whose list is `file` that no one may read who may not read the
// file, where no list can say who: group read only where the copy's group is the file's and the
// file's owner, its named users and its group may read it; others' read only where every entry
// of the file, others included, may read it.
mode_t narrowed(const AccessList &file, bool sameGroup)
{
    const auto reads = [](quint16 rights) { return (rights & kRead) != 0; };
    bool usersRead = reads(file.owner);
    for (const auto &[user, rights] : file.users)
        usersRead = usersRead && reads(file.masked(rights));
    bool groupsRead = reads(file.masked(file.group));
    for (const auto &[group, rights] : file.groups)
        groupsRead = groupsRead && reads(file.masked(rights));
    mode_t mode = S_IRUSR | S_IWUSR;
    if (sameGroup && usersRead && reads(file.masked(file.group)))
        mode |= S_IRGRP;
    if (usersRead && groupsRead && reads(file.other))
        mode |= S_IROTH;
    return mode;
}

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

bool mayRemoveIn(int folder, const struct stat &status)
{
    struct stat st {};
    if (::fstat(folder, &st) != 0 || ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0)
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
    std::optional<QByteArray> list = accessListOf(fileFd);
    if (!list && !noneKept(errno))
        return false;
    const std::optional<AccessList> fileList =
        list ? parsed(*list) : std::optional<AccessList>(impliedBy(file.st_mode));
    if (!fileList) {
        errno = EINVAL;
        return false;
    }
    const AccessList readers = readersOf(*fileList, file, own.st_uid, sameGroup);
    const QByteArray value = encoded(readers);
    if (::fsetxattr(fd, kAccessList, value.constData(), size_t(value.size()), 0) == 0)
        return true;
    if (errno != ENOTSUP)
        return false;
    // No lists on this file system: mode bits alone, no more than every reader they reach.
    return ::fchmod(fd, readers.minimal() ? readers.mode() : narrowed(*fileList, sameGroup)) == 0;
}

} // namespace ctl::filelayer

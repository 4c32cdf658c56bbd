#include "filefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <unistd.h>

#include "folders.h"
#include "inplacewrite.h"

namespace ctl {

namespace {

QMutex hookMutex;
FileLayer::FaultHook &hook()
{
    static FileLayer::FaultHook h;
    return h;
}
// The error number a fault reports; 0 for a simulated failure's own text.
int hookErrorNumber = 0;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool failWith(QString *error, int errorNumber)
{
    setError(error, FileLayer::systemReason(errorNumber));
    return false;
}

// Makes `op` on `path` fail when the fault hook asks for it, with the reason it was set with.
bool faulted(FileLayer::Operation op, const QString &path, QString *error)
{
    if (!FileLayer::faultFor(op, path))
        return false;
    int errorNumber = 0;
    {
        QMutexLocker lock(&hookMutex);
        errorNumber = hookErrorNumber;
    }
    setError(error, errorNumber != 0 ? FileLayer::systemReason(errorNumber)
                    : op == FileLayer::Operation::Remove
                        ? QStringLiteral("Erreur de suppression simulée")
                        : QStringLiteral("Erreur d'écriture simulée"));
    return true;
}

const QString kNotRegular = QStringLiteral("Ce n'est pas un fichier ordinaire");

// A temporary is named ".ctl~NAME.XXXXXX.tmp" beside the file it replaces: the fixed prefix and
// suffix are ours, so that the removal of leftovers never takes a user's "NAME.backup".
constexpr char kTemporaryPrefix[] = ".ctl~";
constexpr char kTemporarySuffix[] = ".tmp";
constexpr char kSuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kSuffixLength = 6;
// As many links in a row as the system follows.
constexpr int kMaxLinks = 40;
// How long a temporary stays untouched before it counts as left over.
constexpr qint64 kLeftoverAgeSeconds = 60;
// A temporary older than this process's first use of the file layer cannot be one of its own
// writes in progress.
const std::time_t kLayerStart = std::time(nullptr);

// The part of a temporary's name before its six letters: the file's name, shortened so that the
// whole name stays within the system's limit.
QByteArray temporaryStem(const QByteArray &fileName)
{
    constexpr qsizetype room = NAME_MAX - (sizeof kTemporaryPrefix - 1) - 1 - kSuffixLength -
                               (sizeof kTemporarySuffix - 1);
    return kTemporaryPrefix + fileName.left(room) + '.';
}

bool isTemporaryOf(const QByteArray &entry, const QByteArray &stem)
{
    constexpr qsizetype suffixLength = sizeof kTemporarySuffix - 1;
    if (entry.size() != stem.size() + kSuffixLength + suffixLength || !entry.startsWith(stem) ||
        !entry.endsWith(kTemporarySuffix))
        return false;
    const QByteArray letters = entry.mid(stem.size(), kSuffixLength);
    return std::all_of(letters.begin(), letters.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

bool hasWriteBit(mode_t mode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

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

// Creates a new temporary beside `target`, never through an existing entry, open for reading
// and writing, with `mode` (readable and writable by its owner only until it is complete). Its
// letters come from the system's generator: a forked process never repeats its parent's names.
int createTemporary(const QString &target, QByteArray *name, mode_t mode = 0600)
{
    const QFileInfo info(target);
    const QByteArray base = QFile::encodeName(info.absolutePath()) + '/' +
                            temporaryStem(QFile::encodeName(info.fileName()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = base;
        for (int i = 0; i < kSuffixLength; ++i)
            candidate +=
                kSuffixLetters[QRandomGenerator::system()->bounded(int(sizeof kSuffixLetters) - 1)];
        candidate += kTemporarySuffix;
        const int fd =
            ::open(candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            *name = candidate;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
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

bool noneKept(int errorNumber)
{
    return errorNumber == ENODATA || errorNumber == ENOTSUP;
}

constexpr char kAccessList[] = "system.posix_acl_access";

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
        if (!name.startsWith("user."))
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

// Why the saver may not write the existing regular file `target` in place, or 0 when they may.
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

// True when a new file renamed over `old` could not keep its owner or its other names: the
// saver is neither the superuser nor its owner, or it has other names (hard links).
bool renameWouldChange(const struct stat &old)
{
    const uid_t saver = ::geteuid();
    return old.st_nlink > 1 || (saver != 0 && saver != old.st_uid);
}

// A private copy of a file's bytes while it is written in place: beside it, or in the user's
// own temporary folder where the saver may not write the file's folder.
int createCopy(const QString &target, QByteArray *name)
{
    const int fd = createTemporary(target, name);
    if (fd >= 0)
        return fd;
    return createTemporary(joinPath(folderPath(Folder::Temporary), QFileInfo(target).fileName()),
                           name);
}

// Writes `bytes` into the existing file `target` itself (`old` its status): owner, group, mode,
// access list, attributes and names stay as they are. The old bytes are put back when the
// write fails; the copy of them is kept, and named in the reason, only when they cannot be.
bool writeIntoFile(const QString &target, const struct stat &old, const QByteArray &bytes,
                   QString *error)
{
    const int fd = ::open(QFile::encodeName(target).constData(),
                          O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failWith(error, errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != old.st_dev || opened.st_ino != old.st_ino) {
        ::close(fd);
        return failWith(error, EAGAIN); // replaced since it was looked at
    }
    QByteArray copyName;
    const int copy = createCopy(target, &copyName);
    if (copy < 0) {
        const int reason = errno;
        ::close(fd);
        return failWith(error, reason);
    }
    QString faultReason;
    InPlaceResult result = writeInPlace(fd, bytes, copy, [&] {
        return faulted(FileLayer::Operation::InPlace, target, &faultReason);
    });
    ::close(copy);
    if (::close(fd) != 0 && result.error == 0)
        result.error = errno;
    if (result.restored)
        ::unlink(copyName.constData());
    if (result.error == 0)
        return true;
    QString reason =
        result.error == kInPlaceFaulted ? faultReason : FileLayer::systemReason(result.error);
    if (!result.restored)
        reason = QStringLiteral("%1 ; l'ancien contenu est gardé dans %2")
                     .arg(reason, QFile::decodeName(copyName));
    setError(error, reason);
    return false;
}

// The permissions the system gave a new file: its mode and its access list, if any.
struct Permissions {
    mode_t mode = 0;
    std::optional<QByteArray> list;
};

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

// Gives a complete new file the permissions the system gave it, the list after the mode.
bool giveBack(int fd, const Permissions &given)
{
    return ::fchmod(fd, given.mode) == 0 &&
           (!given.list || ::fsetxattr(fd, kAccessList, given.list->constData(),
                                       size_t(given.list->size()), 0) == 0);
}

// How one attempt at a write ended.
enum class Attempt { Done, Failed, Raced };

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
        setError(error, S_ISDIR(old.st_mode) ? FileLayer::systemReason(EISDIR) : kNotRegular);
        return Attempt::Failed;
    }
    const bool replacing = entryThere && S_ISREG(old.st_mode);
    if (replacing)
        if (const int refused = refusalToWrite(targetName, old); refused != 0)
            return fail(refused);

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
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        const Attempt result = writeOnce(target, bytes, error);
        if (result != Attempt::Raced)
            return result == Attempt::Done;
        if (attempt == kAttempts)
            return failWith(error, EEXIST);
    }
}

} // namespace

QString FileLayer::systemReason(int errorNumber)
{
    return QString::fromLocal8Bit(std::generic_category().message(errorNumber));
}

void FileLayer::setFaultHook(FaultHook h, int errorNumber)
{
    QMutexLocker lock(&hookMutex);
    hook() = std::move(h);
    hookErrorNumber = errorNumber;
}

bool FileLayer::faultFor(Operation op, const QString &path)
{
    QMutexLocker lock(&hookMutex);
    return hook() && hook()(op, path);
}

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

namespace {

// A file open for reading, closed with its scope.
struct OpenFile {
    int fd = -1;
    struct stat status {};
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Opens a regular file of at most `limit` bytes. A folder, FIFO, device or socket is refused
// without opening it, a larger file before anything is read.
FileLayer::ReadResult openForReading(const QString &path, qint64 limit, OpenFile *file,
                                     QString *error)
{
    file->fd = FileLayer::openRegularFile(path, true, &file->status);
    if (file->fd < 0) {
        setError(error, errno == ENXIO && file->status.st_mode != 0
                            ? kNotRegular
                            : FileLayer::systemReason(errno));
        return FileLayer::ReadResult::Unreadable;
    }
    if (file->status.st_size > limit) {
        failWith(error, EFBIG);
        return FileLayer::ReadResult::TooLarge;
    }
    return FileLayer::ReadResult::Read;
}

// Reads up to `length` bytes; the count read (0 at the end), or -1 with errno.
ssize_t readSome(int fd, char *into, qint64 length)
{
    for (;;) {
        const ssize_t n = ::read(fd, into, size_t(length));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Reads `length` bytes, fewer only at the end of the file; the count read, or -1 with errno.
qint64 readPiece(int fd, char *into, qint64 length)
{
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = readSome(fd, into + done, length - done);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// Every read reads pieces of this size, whatever the size of the file: a file that grows while it
// is read is seen to at the first piece past the size it had, and read in whole pieces meanwhile.
constexpr qint64 kPieceSize = qint64(1) << 20;
// How many times a file that changes while it is read is read again from the start.
constexpr int kReadAttempts = 3;
const QString kChangedWhileRead = QStringLiteral("Le fichier a changé pendant sa lecture");

// True while the file open has the size and the times it had when opened: nobody wrote to it.
bool unchanged(const OpenFile &file)
{
    struct stat now {};
    const struct stat &then = file.status;
    return ::fstat(file.fd, &now) == 0 && now.st_size == then.st_size &&
           now.st_mtim.tv_sec == then.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == then.st_mtim.tv_nsec &&
           now.st_ctim.tv_sec == then.st_ctim.tv_sec && now.st_ctim.tv_nsec == then.st_ctim.tv_nsec;
}

// What one reading of a file gave: `Changed` when it was written over meanwhile.
enum class Reading { Read, Unreadable, Changed };

// Reads an open file with `once` until a reading finds it unchanged, at most kReadAttempts
// times. Before each reading after the first, `startOver` drops what the last one gave and the
// file is looked at anew: one grown past `limit` meanwhile is refused before it is read again.
FileLayer::ReadResult readUnchanged(OpenFile &file, qint64 limit,
                                    const std::function<Reading()> &once,
                                    const std::function<void()> &startOver, QString *error)
{
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        if (attempt > 0) {
            startOver();
            if (::fstat(file.fd, &file.status) != 0) {
                failWith(error, errno);
                return FileLayer::ReadResult::Unreadable;
            }
            if (file.status.st_size > limit) {
                failWith(error, EFBIG);
                return FileLayer::ReadResult::TooLarge;
            }
        }
        switch (once()) {
        case Reading::Read:
            return FileLayer::ReadResult::Read;
        case Reading::Unreadable:
            return FileLayer::ReadResult::Unreadable;
        case Reading::Changed:
            break;
        }
    }
    setError(error, kChangedWhileRead);
    return FileLayer::ReadResult::Unreadable;
}

// Reads an open file `passes` times over, piece by piece. Each piece of a later pass is checked
// against the same piece of the first (its length and a hash of its bytes) before it is taken,
// and the file's size and times before each pass and at the end: a file written over meanwhile
// never gives a mixture of its old and new bytes. A file that grows past the size it had when
// it was looked at has changed too, at the first piece past that size.
Reading readInPasses(const QString &path, OpenFile &file, int passes,
                     const std::function<void(int pass, QByteArrayView piece)> &take,
                     QByteArray &buffer, QString *error)
{
    struct Piece {
        qint64 length;
        size_t hash;
    };
    QList<Piece> firstPass;
    for (int pass = 0; pass < passes; ++pass) {
        if (!unchanged(file))
            return Reading::Changed;
        if (::lseek(file.fd, 0, SEEK_SET) != 0) {
            failWith(error, errno);
            return Reading::Unreadable;
        }
        qint64 done = 0;
        for (qsizetype index = 0; pass == 0 || index < firstPass.size(); ++index) {
            if (faulted(FileLayer::Operation::Read, path, error))
                return Reading::Unreadable;
            const qint64 n = readPiece(file.fd, buffer.data(), buffer.size());
            if (n < 0) {
                failWith(error, errno);
                return Reading::Unreadable;
            }
            const QByteArrayView piece(buffer.constData(), qsizetype(n));
            if (pass == 0) {
                if (n == 0)
                    break;
                done += n;
                if (done > file.status.st_size)
                    return Reading::Changed;
                firstPass.append({n, qHash(piece)});
            } else if (n != firstPass[index].length || qHash(piece) != firstPass[index].hash) {
                return Reading::Changed;
            }
            take(pass, piece);
            if (n < buffer.size())
                break;
        }
    }
    return unchanged(file) ? Reading::Read : Reading::Changed;
}

// Reads an open file whole into `out`, straight into one buffer of the file's size and a byte
// more, which tells its end: the file costs its size once. Read in pieces, each after the
// fault hook's `Read`; a byte past the size it had when looked at means it has changed.
Reading readWhole(const QString &path, OpenFile &file, QByteArray &out, QString *error)
{
    out.resize(qsizetype(file.status.st_size + 1));
    if (::lseek(file.fd, 0, SEEK_SET) != 0) {
        failWith(error, errno);
        return Reading::Unreadable;
    }
    qint64 used = 0;
    while (used < out.size()) {
        if (faulted(FileLayer::Operation::Read, path, error))
            return Reading::Unreadable;
        const qint64 wanted = std::min<qint64>(kPieceSize, out.size() - used);
        const qint64 n = readPiece(file.fd, out.data() + used, wanted);
        if (n < 0) {
            failWith(error, errno);
            return Reading::Unreadable;
        }
        used += n;
        if (n < wanted)
            break;
    }
    if (used > file.status.st_size || !unchanged(file))
        return Reading::Changed;
    out.truncate(qsizetype(used));
    return Reading::Read;
}

} // namespace

FileLayer::ReadResult FileLayer::readBounded(const QString &path, QByteArray *bytes, qint64 limit,
                                             QString *error)
{
    OpenFile file;
    if (const ReadResult opened = openForReading(path, limit, &file, error);
        opened != ReadResult::Read)
        return opened;
    QByteArray out;
    const ReadResult read = readUnchanged(
        file, limit, [&] { return readWhole(path, file, out, error); }, [&] { out.clear(); },
        error);
    if (read == ReadResult::Read)
        *bytes = std::move(out);
    return read;
}

FileLayer::ReadResult
FileLayer::readPieces(const QString &path, qint64 limit, int passes,
                      const std::function<void(int pass, QByteArrayView piece)> &take,
                      QString *error)
{
    OpenFile file;
    if (const ReadResult opened = openForReading(path, limit, &file, error);
        opened != ReadResult::Read)
        return opened;
    QByteArray buffer(qsizetype(kPieceSize), Qt::Uninitialized);
    return readUnchanged(
        file, limit, [&] { return readInPasses(path, file, passes, take, buffer, error); },
        [&] { take(kStartOver, {}); }, error);
}

bool FileLayer::readFile(const QString &path, QByteArray *bytes, QString *error)
{
    return readBounded(path, bytes, kDocumentSizeLimit, error) == ReadResult::Read;
}

bool FileLayer::isRegularFile(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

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
    if (fd < 0 && (reason == ENOENT || reason == ENOTDIR)) {
        // Without /proc (a minimal container, a chroot), the entry is opened by its name once
        // more, its links resolved first and none followed then; what is opened is read only when
        // it is the file looked at.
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

void FileLayer::removeLeftovers(const QString &path)
{
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray stem = temporaryStem(QFile::encodeName(info.fileName()));
    const std::time_t before =
        std::min<std::time_t>(kLayerStart, std::time(nullptr) - kLeftoverAgeSeconds);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (!isTemporaryOf(QByteArray(entry->d_name), stem))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_mtime < before)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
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

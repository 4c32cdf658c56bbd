#include "filefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "folders.h"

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

// The mask the process creates files with, read without changing it (other threads may be
// creating files meanwhile).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
    return 022;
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

// The file a write of `path` replaces: a document's link is written through to its target.
QString writeTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink() || inOwnFolder(path))
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// Creates a new temporary beside `target`, never through an existing entry, readable and
// writable by its owner only until it is complete. Its letters come from the system's
// generator: a forked process never repeats its parent's names.
int createTemporary(const QString &target, QByteArray *name)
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
        const int fd = ::open(candidate.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) {
            *name = candidate;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Gives the new file the owner and group of the one it replaces: both when the saver may (the
// superuser), else the group alone when the saver belongs to it; otherwise the saver's stay.
void keepOwner(int fd, const struct stat &old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid))
        return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), old.st_gid);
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

// Puts `bytes` in place of the entry at `target` (a link there included) by renaming a new
// temporary over it.
bool atomicWrite(const QString &target, const QByteArray &bytes, QString *error)
{
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    const bool replacing = ::lstat(targetName.constData(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
        setError(error, S_ISDIR(old.st_mode) ? FileLayer::systemReason(EISDIR) : kNotRegular);
        return false;
    }
    // A file without a write bit is read-only for everyone, the superuser included.
    if (replacing && S_ISREG(old.st_mode) && !hasWriteBit(old.st_mode))
        return failWith(error, EACCES);

    FileLayer::removeLeftovers(target);
    QByteArray temporary;
    const int fd = createTemporary(target, &temporary);
    if (fd < 0)
        return failWith(error, errno);
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int reason = errno;
    QString faultReason;
    if (ok && faulted(FileLayer::Operation::Commit, QFile::decodeName(temporary), &faultReason))
        ok = false;
    // Only now, complete, does the new file get the permissions of the one it replaces (or of
    // a new file), and its owner and group where the saver may give them.
    if (ok && replacing && S_ISREG(old.st_mode))
        keepOwner(fd, old);
    const mode_t mode =
        replacing && S_ISREG(old.st_mode) ? old.st_mode & 07777 : 0666 & ~currentUmask();
    if (ok && ::fchmod(fd, mode) != 0) {
        ok = false;
        reason = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (ok && ::rename(temporary.constData(), targetName.constData()) != 0) {
        ok = false;
        reason = errno;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        if (!faultReason.isEmpty()) {
            setError(error, faultReason);
            return false;
        }
        return failWith(error, reason);
    }
    return true;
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
    return atomicWrite(writeTarget(path), bytes, error);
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
    qint64 size = 0;
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Opens a regular file of at most `limit` bytes. A folder, FIFO, device or socket is refused
// without waiting on it, a larger file before anything is read.
FileLayer::ReadResult openForReading(const QString &path, qint64 limit, OpenFile *file,
                                     QString *error)
{
    // Opening without blocking: a FIFO with no writer must not hold the caller.
    file->fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file->fd < 0) {
        failWith(error, errno);
        return FileLayer::ReadResult::Unreadable;
    }
    struct stat st {};
    if (::fstat(file->fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        setError(error, S_ISDIR(st.st_mode)   ? FileLayer::systemReason(EISDIR)
                        : S_ISREG(st.st_mode) ? FileLayer::systemReason(errno)
                                              : kNotRegular);
        return FileLayer::ReadResult::Unreadable;
    }
    if (st.st_size > limit) {
        failWith(error, EFBIG);
        return FileLayer::ReadResult::TooLarge;
    }
    file->size = st.st_size;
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

constexpr qint64 kPieceSize = qint64(1) << 20;

} // namespace

FileLayer::ReadResult FileLayer::readBounded(const QString &path, QByteArray *bytes, qint64 limit,
                                             QString *error)
{
    OpenFile file;
    if (const ReadResult opened = openForReading(path, limit, &file, error);
        opened != ReadResult::Read)
        return opened;
    // Read straight into one buffer of the file's size and a byte more, which tells its end: the
    // file costs its size once. A file that grows meanwhile is read on up to the limit, and a
    // byte past it refuses the file.
    QByteArray out(qsizetype(file.size + 1), Qt::Uninitialized);
    qint64 used = 0;
    for (;;) {
        if (used == out.size()) {
            if (used > limit)
                break;
            out.resize(qsizetype(std::min(limit + 1, std::max<qint64>(used * 2, 65536))));
        }
        const ssize_t n = readSome(file.fd, out.data() + used, out.size() - used);
        if (n < 0) {
            failWith(error, errno);
            return ReadResult::Unreadable;
        }
        if (n == 0)
            break;
        used += n;
    }
    if (used > limit) {
        failWith(error, EFBIG);
        return ReadResult::TooLarge;
    }
    out.truncate(qsizetype(used));
    *bytes = std::move(out);
    return ReadResult::Read;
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
    QByteArray buffer(qsizetype(std::min(kPieceSize, std::max<qint64>(file.size, 1))),
                      Qt::Uninitialized);
    qint64 length = -1; // what the first pass read, which every later pass reads again
    for (int pass = 0; pass < passes; ++pass) {
        if (pass > 0 && ::lseek(file.fd, 0, SEEK_SET) != 0) {
            failWith(error, errno);
            return ReadResult::Unreadable;
        }
        qint64 done = 0;
        for (;;) {
            const qint64 want =
                length < 0 ? buffer.size() : std::min<qint64>(buffer.size(), length - done);
            const ssize_t n = want > 0 ? readSome(file.fd, buffer.data(), want) : 0;
            if (n < 0) {
                failWith(error, errno);
                return ReadResult::Unreadable;
            }
            if (n == 0)
                break;
            done += n;
            if (done > limit) {
                failWith(error, EFBIG);
                return ReadResult::TooLarge;
            }
            take(pass, QByteArrayView(buffer.constData(), qsizetype(n)));
        }
        if (length < 0)
            length = done;
    }
    return ReadResult::Read;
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

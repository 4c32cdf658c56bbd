#include "filefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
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

const QString kNotRegular = QStringLiteral("Ce n'est pas un fichier ordinaire");
// Letters of a temporary's six-letter suffix, as the atomic writes name them.
constexpr char kSuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kSuffixLength = 6;
// How long a temporary stays untouched before it counts as left over.
constexpr qint64 kLeftoverAgeSeconds = 60;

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

// Creates a new temporary beside `target` ("NAME.XXXXXX"), never through an existing entry.
int createTemporary(const QString &target, QByteArray *name)
{
    const QByteArray base = QFile::encodeName(target) + '.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = base;
        for (int i = 0; i < kSuffixLength; ++i)
            candidate +=
                kSuffixLetters[QRandomGenerator::global()->bounded(int(sizeof kSuffixLetters) - 1)];
        const int fd = ::open(candidate.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            *name = candidate;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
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

    QByteArray temporary;
    const int fd = createTemporary(target, &temporary);
    if (fd < 0)
        return failWith(error, errno);
    // The new file keeps the permissions of the one it replaces.
    bool ok = !replacing || !S_ISREG(old.st_mode) || ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int reason = errno;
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
        return failWith(error, reason);
    }
    return true;
}

} // namespace

QString FileLayer::systemReason(int errorNumber)
{
    return QString::fromLocal8Bit(std::generic_category().message(errorNumber));
}

void FileLayer::setFaultHook(FaultHook h)
{
    QMutexLocker lock(&hookMutex);
    hook() = std::move(h);
}

bool FileLayer::faultFor(Operation op, const QString &path)
{
    QMutexLocker lock(&hookMutex);
    return hook() && hook()(op, path);
}

bool FileLayer::writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    if (faultFor(Operation::Write, path)) {
        setError(error, QStringLiteral("Erreur d'écriture simulée"));
        return false;
    }
    return atomicWrite(writeTarget(path), bytes, error);
}

bool FileLayer::replaceFile(const QString &path, const QByteArray &bytes, QString *error)
{
    if (faultFor(Operation::Write, path)) {
        setError(error, QStringLiteral("Erreur d'écriture simulée"));
        return false;
    }
    return atomicWrite(path, bytes, error);
}

bool FileLayer::removeFile(const QString &path, bool force, QString *error)
{
    if (faultFor(Operation::Remove, path)) {
        setError(error, QStringLiteral("Erreur de suppression simulée"));
        return false;
    }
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
    const QString prefix = info.fileName() + QLatin1Char('.');
    const QDir folder(info.absolutePath());
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!name.startsWith(prefix) || name.size() != prefix.size() + kSuffixLength)
            continue;
        const QStringView suffix = QStringView(name).mid(prefix.size());
        if (!std::all_of(suffix.begin(), suffix.end(),
                         [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; }))
            continue;
        const QByteArray entry = QFile::encodeName(folder.filePath(name));
        struct stat st {};
        if (::lstat(entry.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid() && now - st.st_mtime >= kLeftoverAgeSeconds)
            ::unlink(entry.constData());
    }
}

bool FileLayer::isReadOnly(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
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

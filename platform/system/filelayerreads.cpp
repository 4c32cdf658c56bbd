#include "filelayer.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "editlock.h"
#include "filelayerfaults.h"
#include "filelayerjournal.h"
#include "filelayerreadwritelock.h"

namespace ctl {

using namespace filelayer;

namespace {

// A file open for reading, with its lock held, closed with its scope.
struct OpenFile {
    int fd = -1;
    struct stat status {};
    ReadWriteLock lock;
    // A file the system reports as empty while it may give bytes (/proc/self/status): its
    // bytes are made as it is read, so it is read to its end as it comes, once.
    bool sizeUnknown() const { return status.st_size == 0; }
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Waits for the lock of the file open for reading (a writer's, bounded by the lock's wait
// limit) and takes it shared. A journal's mark on the file then tells of a write into it cut
// short: its old bytes are put back first, with the lock taken exclusive, or the read is refused
// (Interrupted) where this reader cannot put them back.
FileLayer::ReadResult lockToRead(const QString &path, OpenFile *file, QString *error)
{
    QByteArray target = QFile::encodeName(path);
    if (char *resolved = ::realpath(target.constData(), nullptr)) {
        target = resolved;
        ::free(resolved);
    }
    const Clock::time_point deadline = Clock::now() + EditLock::waitLimit();
    ReadWriteLock::Kind kind = ReadWriteLock::Kind::Shared;
    for (;;) {
        if (const int reason = file->lock.take(file->fd, kind, deadline); reason != 0) {
            setError(error, lockFailure(path, reason, false));
            return reason == EWOULDBLOCK ? FileLayer::ReadResult::Busy
                                         : FileLayer::ReadResult::Unreadable;
        }
        if (!isMarked(file->fd))
            return FileLayer::ReadResult::Read;
        if (kind == ReadWriteLock::Kind::Exclusive) {
            if (const Recovery recovery = recoverInterrupted(target, file->lock, false, error);
                recovery == Recovery::Refused || recovery == Recovery::Lost)
                return FileLayer::ReadResult::Interrupted;
            // Still marked: the path names another file by now, and the file held is torn.
            if (isMarked(file->fd)) {
                setError(error, QStringLiteral("L'écriture du fichier %1 a été interrompue, et "
                                               "il a été remplacé pendant sa lecture : rien n'a "
                                               "été lu")
                                    .arg(path));
                return FileLayer::ReadResult::Interrupted;
            }
            return FileLayer::ReadResult::Read;
        }
        kind = ReadWriteLock::Kind::Exclusive;
    }
}

// Opens a regular file of at most `limit` bytes, its lock held. A folder, FIFO, device or socket
// is refused without opening it, a larger file before anything is read.
FileLayer::ReadResult openForReading(const QString &path, qint64 limit, OpenFile *file,
                                     QString *error)
{
    file->fd = FileLayer::openRegularFile(path, true, &file->status);
    if (file->fd < 0) {
        setError(error, errno == ENXIO && file->status.st_mode != 0
                            ? notRegularReason()
                            : FileLayer::systemReason(errno));
        return FileLayer::ReadResult::Unreadable;
    }
    if (const FileLayer::ReadResult locked = lockToRead(path, file, error);
        locked != FileLayer::ReadResult::Read)
        return locked;
    if (::fstat(file->fd, &file->status) != 0) {
        failWith(error, errno);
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

// What one reading of a file gave: `Changed` when it was written over meanwhile, `Endless` when a
// file whose size is unknown went past kUnsizedLimit, `Yield` when a writer into the file waits
// for this reader, which lets it go first.
enum class Reading { Read, Unreadable, Changed, TooLarge, Endless, Yield };

// What comes before each piece a reading reads: the fault hook's `Read`, and a writer into the
// file that waits for the reader's lock (Yield). Read to go on.
Reading beforePiece(const QString &path, const OpenFile &file, QString *error)
{
    if (faulted(FileLayer::Operation::Read, path, error))
        return Reading::Unreadable;
    return file.lock.writerWaiting() ? Reading::Yield : Reading::Read;
}

// How many times a reader lets writers go first before it gives up.
constexpr int kYields = 100;

// Reads an open file with `once` until a reading finds it unchanged, at most kReadAttempts
// times. Before each reading after the first, `startOver` drops what the last one gave and the
// file is looked at anew: one grown past `limit` meanwhile is refused before it is read again. A
// reading that lets a writer go first (Yield) releases the lock, takes it again once the write is
// done, and starts over: that does not count as an attempt.
FileLayer::ReadResult readUnchanged(const QString &path, OpenFile &file, qint64 limit,
                                    const std::function<Reading()> &once,
                                    const std::function<void()> &startOver, QString *error)
{
    int yields = 0;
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
        case Reading::TooLarge:
            failWith(error, EFBIG);
            return FileLayer::ReadResult::TooLarge;
        case Reading::Endless:
            return FileLayer::ReadResult::Endless;
        case Reading::Changed:
            break;
        case Reading::Yield:
            if (yields++ >= kYields)
                break; // as a file that keeps changing
            file.lock.release();
            if (const FileLayer::ReadResult locked = lockToRead(path, &file, error);
                locked != FileLayer::ReadResult::Read)
                return locked;
            --attempt;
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
            if (const Reading next = beforePiece(path, file, error); next != Reading::Read)
                return next;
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

// The most a file whose size is unknown (what /proc and /sys hold) is read to: the largest of
// those that end (/proc/kallsyms, a process's maps) hold a few megabytes, while some never end
// (/proc/self/pagemap gives eight bytes for every page a process could map).
constexpr qint64 kUnsizedLimit = qint64(16) << 20;

// Reads a file whose size is unknown (reported as 0) whole into `out`, to its end as it comes:
// TooLarge past `limit`, Endless (with the reason) past kUnsizedLimit when that is less. It has
// changed when its size or times are no longer those it had when looked at: a regular file
// written meanwhile (cut to nothing, then written), never a file whose bytes the system makes as
// it is read.
Reading readToEnd(const QString &path, OpenFile &file, qint64 limit, QByteArray &out,
                  QString *error)
{
    const qint64 bound = std::min(limit, kUnsizedLimit);
    out.clear();
    for (;;) {
        if (const Reading next = beforePiece(path, file, error); next != Reading::Read)
            return next;
        const qsizetype used = out.size();
        out.resize(used + qsizetype(kPieceSize));
        const qint64 n = readPiece(file.fd, out.data() + used, kPieceSize);
        if (n < 0) {
            failWith(error, errno);
            return Reading::Unreadable;
        }
        out.truncate(used + qsizetype(n));
        if (out.size() > bound) {
            if (bound == limit)
                return Reading::TooLarge;
            if (!unchanged(file))
                return Reading::Changed; // an empty file written meanwhile: read anew
            setError(error, QStringLiteral("Ce fichier, dont le système ne donne pas la taille, "
                                           "dépasse %1 Mo sans finir : il n'est pas lu")
                                .arg(kUnsizedLimit >> 20));
            return Reading::Endless;
        }
        if (n < kPieceSize)
            return unchanged(file) ? Reading::Read : Reading::Changed;
    }
}

// Reads the open file again, piece by piece, and compares it with `out`, what the last reading
// gave: a writer that takes no lock and keeps the file's size and time stamp (one long write
// into the file itself, dated at its start) shows in the bytes.
Reading readsTheSame(const QString &path, OpenFile &file, const QByteArray &out, QString *error)
{
    if (::lseek(file.fd, 0, SEEK_SET) != 0) {
        failWith(error, errno);
        return Reading::Unreadable;
    }
    QByteArray piece(qsizetype(std::min<qint64>(kPieceSize, out.size() + 1)), Qt::Uninitialized);
    qsizetype at = 0;
    for (;;) {
        if (const Reading next = beforePiece(path, file, error); next != Reading::Read)
            return next;
        const qint64 n = readPiece(file.fd, piece.data(), piece.size());
        if (n < 0) {
            failWith(error, errno);
            return Reading::Unreadable;
        }
        if (n > out.size() - at || QByteArrayView(piece.constData(), qsizetype(n)) !=
                                       QByteArrayView(out).sliced(at, qsizetype(n)))
            return Reading::Changed;
        at += qsizetype(n);
        if (n < piece.size())
            break;
    }
    return at == out.size() && unchanged(file) ? Reading::Read : Reading::Changed;
}

// Reads an open file whole into `out`, straight into one buffer of the file's size and a byte
// more, which tells its end: the file costs its size once. Read in pieces, each after the
// fault hook's `Read`; a byte past the size it had when looked at means it has changed, and so
// does a second reading that finds other bytes.
Reading readWhole(const QString &path, OpenFile &file, qint64 limit, QByteArray &out,
                  QString *error)
{
    if (::lseek(file.fd, 0, SEEK_SET) != 0) {
        failWith(error, errno);
        return Reading::Unreadable;
    }
    if (file.sizeUnknown())
        return readToEnd(path, file, limit, out, error);
    out.resize(qsizetype(file.status.st_size + 1));
    qint64 used = 0;
    while (used < out.size()) {
        if (const Reading next = beforePiece(path, file, error); next != Reading::Read)
            return next;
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
    return readsTheSame(path, file, out, error);
}

// Reads a file whose size is unknown once, to its end, and gives it `passes` times over in
// pieces, as `readInPasses` gives a file.
Reading readUnknownInPasses(const QString &path, OpenFile &file, qint64 limit, int passes,
                            const std::function<void(int pass, QByteArrayView piece)> &take,
                            QString *error)
{
    QByteArray whole;
    if (const Reading read = readToEnd(path, file, limit, whole, error); read != Reading::Read)
        return read;
    for (int pass = 0; pass < passes; ++pass)
        for (qsizetype at = 0; at < whole.size(); at += qsizetype(kPieceSize))
            take(pass, QByteArrayView(whole).sliced(
                           at, std::min(qsizetype(kPieceSize), whole.size() - at)));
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
        path, file, limit, [&] { return readWhole(path, file, limit, out, error); },
        [&] { out.clear(); }, error);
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
    QByteArray buffer;
    return readUnchanged(
        path, file, limit,
        [&] {
            if (file.sizeUnknown())
                return readUnknownInPasses(path, file, limit, passes, take, error);
            buffer.resize(qsizetype(kPieceSize));
            return readInPasses(path, file, passes, take, buffer, error);
        },
        [&] { take(kStartOver, {}); }, error);
}

QString FileLayer::loadFailure(ReadResult result, const QString &reason)
{
    return result == ReadResult::Busy || result == ReadResult::Interrupted ||
                   result == ReadResult::Endless
               ? reason
               : QString();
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

} // namespace ctl

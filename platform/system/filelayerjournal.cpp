#include "filelayerjournal.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "filelayer.h"
#include "filelayerio.h"
#include "filelayerparts.h"
#include "filelayerpermissions.h"
#include "filelayertemporaries.h"

namespace ctl::filelayer {

namespace {

constexpr char kMagic[8] = {'c', 't', 'l', '-', 'j', 'r', 'n', 'l'};
constexpr quint32 kVersion = 2;
constexpr qsizetype kTokenSize = 16;

// What a journal starts with; the old bytes follow, then the digest of each part of the new ones.
struct Header {
    char magic[8];
    quint32 version;
    quint32 complete; // 1 once the old bytes are all in and synced
    quint64 device;   // the file the old bytes are of
    quint64 inode;
    quint64 size;    // how many old bytes follow
    quint64 newSize; // how many bytes the save writes
    char token[kTokenSize];
};
static_assert(sizeof(Header) == 64);
constexpr off_t kHeaderSize = sizeof(Header);
constexpr off_t kCompleteAt = offsetof(Header, complete);
constexpr qint64 kPieceSize = qint64(1) << 20;

// The mark on the file: which journal holds its old bytes. Only a writer of the file may set an
// extended attribute of the "user." kind, so nobody else can point to a journal of theirs.
constexpr char kMarkName[] = "user.ctl.journal";
constexpr char kMarkMagic[8] = {'c', 't', 'l', '-', 'm', 'a', 'r', 'k'};
struct MarkHead {
    char magic[8];
    char token[kTokenSize];
    quint64 device; // the journal's
    quint64 inode;
    quint32 owner;
    quint32 unused;
};
static_assert(sizeof(MarkHead) == 48);
struct Mark {
    MarkHead head;
    QByteArray path; // the journal's, as its writer named it
};

// Copies the bytes of `from` from `fromOffset` on (at most `length`, or to its end when
// negative) to `to` at `toOffset`. The count copied, or -1 with errno.
qint64 copyBytes(int from, off_t fromOffset, int to, off_t toOffset, qint64 length)
{
    QByteArray piece(kPieceSize, Qt::Uninitialized);
    qint64 done = 0;
    while (length < 0 || done < length) {
        const qint64 wanted = length < 0 ? kPieceSize : std::min(kPieceSize, length - done);
        const qint64 n = readAt(from, piece.data(), wanted, fromOffset + off_t(done));
        if (n < 0)
            return -1;
        if (n > 0)
            if (const int error = writeAt(to, piece.constData(), n, toOffset + off_t(done));
                error != 0) {
                errno = error;
                return -1;
            }
        done += n;
        if (n < wanted)
            break;
    }
    return done;
}

int syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return error;
}

int setComplete(int fd, quint32 complete)
{
    if (const int error =
            writeAt(fd, reinterpret_cast<const char *>(&complete), sizeof complete, kCompleteAt);
        error != 0)
        return error;
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

QString decoded(const QByteArray &path)
{
    return QFile::decodeName(path);
}

// A user's name, or their number where the system knows no name for it.
QString userName(uid_t uid)
{
    struct passwd entry {};
    struct passwd *found = nullptr;
    QByteArray buffer(16384, Qt::Uninitialized);
    if (::getpwuid_r(uid, &entry, buffer.data(), size_t(buffer.size()), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

// A journal's header, when `fd` holds one of ours.
bool readHeader(int fd, Header *header)
{
    const ssize_t n = ::pread(fd, header, sizeof *header, 0);
    return n == ssize_t(sizeof *header) && std::memcmp(header->magic, kMagic, sizeof kMagic) == 0 &&
           header->version == kVersion;
}

// The mark of the file at `target`, when it bears one; errno tells why not otherwise (ENODATA
// when it bears none; ENOTSUP where the file system keeps no such attribute).
std::optional<Mark> markOf(const QByteArray &target)
{
    QByteArray value(qsizetype(sizeof(MarkHead)) + PATH_MAX, Qt::Uninitialized);
    const ssize_t n =
        ::lgetxattr(target.constData(), kMarkName, value.data(), size_t(value.size()));
    if (n < 0)
        return std::nullopt;
    Mark mark{};
    if (n < ssize_t(sizeof(MarkHead)) ||
        std::memcmp(value.constData(), kMarkMagic, sizeof kMarkMagic) != 0) {
        // Only a writer of the file could have set it: a mark of another build of ours, whose
        // journal is not one this build reads.
        mark.path.clear();
        std::memset(&mark.head, 0, sizeof mark.head);
        return mark;
    }
    std::memcpy(&mark.head, value.constData(), sizeof mark.head);
    mark.path = value.mid(qsizetype(sizeof(MarkHead)), qsizetype(n) - qsizetype(sizeof(MarkHead)));
    return mark;
}

int clearMark(int fd)
{
    if (::fremovexattr(fd, kMarkName) != 0 && errno != ENODATA)
        return errno;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// The journal a mark names, found: its folder and itself open, so that what is removed or moved
// aside is the journal looked at, whatever links along its path are changed meanwhile.
struct FoundJournal {
    int folder = -1;
    int fd = -1;
    QByteArray name;
    QByteArray path;
    struct stat status {};
    Header header{};
    FoundJournal() = default;
    FoundJournal(const FoundJournal &) = delete;
    FoundJournal &operator=(const FoundJournal &) = delete;
    ~FoundJournal()
    {
        if (fd >= 0)
            ::close(fd);
        if (folder >= 0)
            ::close(folder);
    }
    // Removes the journal's name, or gives it `newName`, where this user may and the name is still
    // the journal's.
    bool unlinkOrRename(const QByteArray &newName = {}) const
    {
        struct stat now {};
        if (!mayRemoveIn(folder, status) ||
            ::fstatat(folder, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            now.st_dev != status.st_dev || now.st_ino != status.st_ino)
            return false;
        return newName.isEmpty()
                   ? ::unlinkat(folder, name.constData(), 0) == 0
                   : ::renameat(folder, name.constData(), folder, newName.constData()) == 0;
    }
};

// Finds the journal a mark names, when it is there and is that one: made by the writer who
// marked the file (its owner, device and inode), of this file, complete. False with errno ENOENT
// when it is not; `found->path` tells where it was looked for last.
bool openMarkedJournal(const QByteArray &target, const struct stat &file, const Mark &mark,
                       FoundJournal *found)
{
    // Where its writer made it; else beside the name the file is reached by, should the folder
    // have moved since.
    const QByteArray name = mark.path.mid(mark.path.lastIndexOf('/') + 1);
    int refusal = ENOENT;
    for (const QByteArray &folder : {folderPart(mark.path), folderPart(target)}) {
        if (name.isEmpty())
            break;
        found->path = folder + '/' + name;
        if (found->folder >= 0)
            ::close(found->folder);
        found->folder = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (found->folder < 0)
            continue;
        const int fd = ::openat(found->folder, name.constData(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            if (errno != ENOENT && errno != ELOOP)
                refusal = errno;
            continue;
        }
        struct stat &st = found->status;
        Header &header = found->header;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            quint64(st.st_dev) == mark.head.device && quint64(st.st_ino) == mark.head.inode &&
            st.st_uid == mark.head.owner && readHeader(fd, &header) && header.complete == 1 &&
            std::memcmp(header.token, mark.head.token, kTokenSize) == 0 &&
            header.device == quint64(file.st_dev) && header.inode == quint64(file.st_ino)) {
            found->fd = fd;
            found->name = name;
            return true;
        }
        ::close(fd);
    }
    errno = refusal;
    return false;
}

// Where a journal whose file was written since is set aside: beside it, under a name no
// leftover removal takes.
QByteArray asideName(const QByteArray &journal)
{
    QByteArray stem = journal;
    if (stem.endsWith(kJournalSuffix))
        stem.chop(qsizetype(sizeof kJournalSuffix - 1));
    return stem + ".ecarte";
}

} // namespace

RollbackJournal::~RollbackJournal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RollbackJournal::begin(const QByteArray &target, int fd, const struct stat &file,
                            const QByteArray &bytes, QString *error)
{
    m_folder = folderPart(target);
    if (char *resolved = ::realpath(m_folder.constData(), nullptr)) {
        m_folder = resolved;
        ::free(resolved);
    }
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    const auto refuse = [&](const QString &what, int reason) {
        if (error)
            *error = QStringLiteral("Le journal %1, où l'ancien contenu du fichier est gardé "
                                    "pendant son écriture, ne peut pas être %2 dans le "
                                    "dossier %3 : %4 ; le fichier n'a pas été modifié")
                         .arg(decoded(m_path.isEmpty()
                                          ? m_folder + "/.ctl~" + name + ".XXXXXX" + kJournalSuffix
                                          : m_path),
                              what, decoded(m_folder), FileLayer::systemReason(reason));
        return false;
    };
    m_fd = createTemporary(decoded(m_folder + '/' + name), &m_path, 0600, kJournalSuffix);
    if (m_fd < 0) {
        const int reason = errno;
        m_path.clear();
        return refuse(QStringLiteral("écrit"), reason);
    }
    const auto fail = [&](const QString &what, int reason) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(m_path.constData());
        return refuse(what, reason);
    };
    const QString written = QStringLiteral("écrit");
    if (!giveReadersOf(m_fd, fd, file))
        return fail(written, errno);
    struct stat own {};
    if (::fstat(m_fd, &own) != 0)
        return fail(written, errno);
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.device = quint64(file.st_dev);
    header.inode = quint64(file.st_ino);
    header.newSize = quint64(bytes.size());
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(header.token),
                                          kTokenSize / qsizetype(sizeof(quint32)));
    if (const int reason = writeAt(m_fd, reinterpret_cast<const char *>(&header), kHeaderSize, 0);
        reason != 0)
        return fail(written, reason);
    m_size = copyBytes(fd, 0, m_fd, kHeaderSize, -1);
    if (m_size < 0)
        return fail(written, errno);
    const QByteArray digests = partDigests(bytes, m_size);
    if (const int reason =
            writeAt(m_fd, digests.constData(), digests.size(), kHeaderSize + off_t(m_size));
        reason != 0)
        return fail(written, reason);
    header.size = quint64(m_size);
    if (const int reason = writeAt(m_fd, reinterpret_cast<const char *>(&header), kHeaderSize, 0);
        reason != 0)
        return fail(written, reason);
    // Whole and durable, its name included, before it says so; and that before the file changes.
    if (::fsync(m_fd) != 0)
        return fail(written, errno);
    if (const int reason = syncFolder(m_folder); reason != 0)
        return fail(written, reason);
    if (const int reason = setComplete(m_fd, 1); reason != 0)
        return fail(written, reason);
    // The mark makes it count, and only it: set by a writer of the file, on the file.
    MarkHead mark{};
    std::memcpy(mark.magic, kMarkMagic, sizeof kMarkMagic);
    std::memcpy(mark.token, header.token, kTokenSize);
    mark.device = quint64(own.st_dev);
    mark.inode = quint64(own.st_ino);
    mark.owner = quint32(own.st_uid);
    const QByteArray value =
        QByteArray(reinterpret_cast<const char *>(&mark), qsizetype(sizeof mark)) + m_path;
    if (::fsetxattr(fd, kMarkName, value.constData(), size_t(value.size()), 0) != 0)
        return fail(QStringLiteral("désigné sur le fichier (un attribut étendu)"), errno);
    if (::fsync(fd) != 0) {
        const int reason = errno;
        ::fremovexattr(fd, kMarkName);
        return fail(QStringLiteral("désigné sur le fichier (un attribut étendu)"), reason);
    }
    return true;
}

int RollbackJournal::putBack(int fd) const
{
    errno = 0;
    if (copyBytes(m_fd, kHeaderSize, fd, 0, m_size) != m_size)
        return errno != 0 ? errno : EIO;
    if (::ftruncate(fd, off_t(m_size)) != 0 || ::fsync(fd) != 0)
        return errno;
    return 0;
}

int RollbackJournal::end(int fd)
{
    // The mark first: a journal no mark names counts for nobody, even were its removal lost.
    if (const int reason = clearMark(fd); reason != 0)
        return reason;
    setComplete(m_fd, 0);
    ::close(m_fd);
    m_fd = -1;
    if (::unlink(m_path.constData()) == 0)
        syncFolder(m_folder);
    return 0;
}

bool isMarked(const QByteArray &target)
{
    const ssize_t n = ::lgetxattr(target.constData(), kMarkName, nullptr, 0);
    return n >= 0;
}

bool isMarked(int fd)
{
    return ::fgetxattr(fd, kMarkName, nullptr, 0) >= 0;
}

bool isMarkAttribute(const QByteArray &name)
{
    return name == kMarkName;
}

Recovery recoverInterrupted(const QByteArray &target, const ReadWriteLock &lock, bool writing,
                            QString *error)
{
    const std::optional<Mark> mark = markOf(target);
    if (!mark)
        return Recovery::Nothing;
    QByteArray path = mark->path;
    QString owner = userName(uid_t(mark->head.owner));
    const auto refuse = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("L'écriture du fichier %1 a été interrompue : son ancien "
                                    "contenu est dans le journal %2, de l'utilisateur %3, %4")
                         .arg(decoded(target), decoded(path), owner, why);
        return Recovery::Refused;
    };
    if (!lock.isHeld())
        return refuse(QStringLiteral("et le fichier ne peut pas être verrouillé ici pour savoir "
                                     "si son écriture est finie"));
    // The mark is the locked file's only while the path names that file.
    struct stat file {};
    if (::lstat(target.constData(), &file) != 0 || !lock.holds(file))
        return Recovery::Nothing;
    FoundJournal found;
    const bool there = openMarkedJournal(target, file, *mark, &found);
    if (!found.path.isEmpty())
        path = found.path;
    if (!there && errno != ENOENT)
        return refuse(
            QStringLiteral("qui ne peut pas être lu : %1").arg(FileLayer::systemReason(errno)));
    const int mayWrite = refusalToWrite(target, file);
    if (!there) {
        // Marked, and its journal is not there: nothing can tell whether the file is whole.
        if (writing && mayWrite == 0) {
            const int fd =
                ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            struct stat opened {};
            if (fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == file.st_dev &&
                opened.st_ino == file.st_ino && clearMark(fd) == 0) {
                ::close(fd);
                return Recovery::Nothing;
            }
            if (fd >= 0)
                ::close(fd);
        }
        if (error)
            *error = QStringLiteral("L'écriture du fichier %1 a été interrompue, et le journal "
                                    "%2 qui gardait son ancien contenu n'est plus là : le "
                                    "fichier n'est peut-être pas entier ; rien n'a été lu")
                         .arg(decoded(target), decoded(path));
        return Recovery::Lost;
    }
    const int journal = found.fd;
    const Header &header = found.header;
    if (mayWrite != 0)
        return refuse(QStringLiteral("qui ne peut être remis en place que par qui peut écrire le "
                                     "fichier : %1")
                          .arg(FileLayer::systemReason(mayWrite)));
    const int fd =
        ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return refuse(QStringLiteral("qui n'a pas pu être remis en place : %1")
                          .arg(FileLayer::systemReason(errno)));
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != file.st_dev || opened.st_ino != file.st_ino)
        return Recovery::Nothing; // replaced since it was looked at: the new file's own turn
    const qint64 size = qint64(header.size);
    errno = 0;
    const PartCheck check = holdsOnlySaveParts(fd, journal, kHeaderSize, size,
                                               qint64(header.newSize), kHeaderSize + off_t(size));
    if (check == PartCheck::Unreadable)
        return refuse(QStringLiteral("qui n'a pas pu être comparé au fichier : %1")
                          .arg(FileLayer::systemReason(errno != 0 ? errno : EIO)));
    if (check == PartCheck::WrittenSince) {
        // Someone wrote the file since the save stopped: theirs stands. The journal goes aside,
        // named, where it may be moved; it counts no longer once the mark is gone.
        if (const int reason = clearMark(fd); reason != 0)
            return refuse(QStringLiteral("et le fichier, écrit depuis, n'a pas pu être libéré de "
                                         "son journal : %1")
                              .arg(FileLayer::systemReason(reason)));
        QByteArray aside = path;
        if (found.unlinkOrRename(asideName(found.name)))
            aside = asideName(path);
        qWarning().noquote() << QStringLiteral(
                                    "Le fichier %1 a été écrit depuis une écriture interrompue : "
                                    "il est gardé tel quel, et l'ancien contenu de cette écriture "
                                    "est mis de côté dans %2")
                                    .arg(decoded(target), decoded(aside));
        return Recovery::Nothing;
    }
    errno = 0;
    int reason = 0;
    if (copyBytes(journal, kHeaderSize, fd, 0, size) != size)
        reason = errno != 0 ? errno : EIO;
    else if (::ftruncate(fd, off_t(size)) != 0 || ::fsync(fd) != 0)
        reason = errno;
    else
        reason = clearMark(fd);
    if (reason != 0)
        return refuse(QStringLiteral("qui n'a pas pu être remis en place : %1")
                          .arg(FileLayer::systemReason(reason)));
    // Unmarked, the journal counts no longer: removed where this user may, else left to its owner.
    if (found.unlinkOrRename())
        syncFolder(folderPart(path));
    return Recovery::PutBack;
}

void removeJournalLeftovers(const QByteArray &target, time_t before)
{
    const QByteArray folder = folderPart(target);
    const QByteArray stem = temporaryStem(target.mid(target.lastIndexOf('/') + 1), kJournalSuffix);
    struct stat file {};
    const bool fileThere = ::lstat(target.constData(), &file) == 0;
    const std::optional<Mark> mark = markOf(target);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (!isTemporaryOf(QByteArray(entry->d_name), stem, kJournalSuffix))
            continue;
        const int fd = ::openat(::dirfd(dir), entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        Header header{};
        // A complete journal may be the only copy of a file's old bytes: only one that never
        // was, or was ended, goes, and one of this very file that its mark no longer names
        // (someone else put its bytes back, or the saver stopped before or after the mark).
        const bool complete = readHeader(fd, &header) && header.complete == 1;
        const bool ofThisFile = complete && fileThere && header.device == quint64(file.st_dev) &&
                                header.inode == quint64(file.st_ino);
        const bool named = ::fstat(fd, &st) == 0 && mark &&
                           mark->head.device == quint64(st.st_dev) &&
                           mark->head.inode == quint64(st.st_ino);
        const bool leftover = S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                              st.st_mtime < before && (!complete || (ofThisFile && !named));
        ::close(fd);
        if (leftover)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace ctl::filelayer

#include "filelayerjournal.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "filelayer.h"
#include "filelayerpermissions.h"

namespace ctl::filelayer {

namespace {

constexpr char kJournalPrefix[] = ".ctl~";
constexpr char kJournalSuffix[] = ".journal";
constexpr char kMagic[8] = {'c', 't', 'l', '-', 'j', 'r', 'n', 'l'};
constexpr quint32 kVersion = 1;

// What a journal starts with; the old bytes follow.
struct Header {
    char magic[8];
    quint32 version;
    quint32 complete; // 1 once the old bytes are all in and synced
    quint64 device;   // the file the old bytes are of
    quint64 inode;
    quint64 size; // how many old bytes follow
    char unused[24];
};
static_assert(sizeof(Header) == 64);
constexpr off_t kHeaderSize = sizeof(Header);
constexpr off_t kCompleteAt = offsetof(Header, complete);
constexpr qint64 kPieceSize = qint64(1) << 20;

// Copies the bytes of `from` from `fromOffset` on (at most `length`, or to its end when
// negative) to `to` at `toOffset`. The count copied, or -1 with errno.
qint64 copyBytes(int from, off_t fromOffset, int to, off_t toOffset, qint64 length)
{
    QByteArray piece(kPieceSize, Qt::Uninitialized);
    qint64 done = 0;
    while (length < 0 || done < length) {
        const qint64 wanted = length < 0 ? kPieceSize : std::min(kPieceSize, length - done);
        const ssize_t n = ::pread(from, piece.data(), size_t(wanted), fromOffset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        if (const int error = writeAt(to, piece.constData(), n, toOffset + done); error != 0) {
            errno = error;
            return -1;
        }
        done += n;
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

// A journal's header, when `fd` holds one of ours.
bool readHeader(int fd, Header *header)
{
    const ssize_t n = ::pread(fd, header, sizeof *header, 0);
    return n == ssize_t(sizeof *header) && std::memcmp(header->magic, kMagic, sizeof kMagic) == 0 &&
           header->version == kVersion;
}

} // namespace

int writeAt(int fd, const char *data, qint64 length, off_t offset)
{
    while (length > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(length), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        data += n;
        length -= n;
        offset += n;
    }
    return 0;
}

QByteArray journalPathOf(const QByteArray &file)
{
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : file.left(slash + 1);
    QByteArray name = file.mid(slash + 1);
    constexpr qsizetype room = NAME_MAX - (sizeof kJournalPrefix - 1) - (sizeof kJournalSuffix - 1);
    if (name.size() > room) {
        // A long name keeps its start and a digest of the whole, so that two long names that
        // start alike never share a journal.
        const QByteArray digest =
            QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(16);
        name = name.left(room - digest.size() - 1) + '~' + digest;
    }
    return folder + kJournalPrefix + name + kJournalSuffix;
}

RollbackJournal::~RollbackJournal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RollbackJournal::begin(const QByteArray &target, int fd, const struct stat &file,
                            QString *error)
{
    m_path = journalPathOf(target);
    m_folder = folderPart(target);
    const auto refuse = [&](int reason) {
        if (error)
            *error = QStringLiteral("Le journal %1, où l'ancien contenu du fichier est gardé "
                                    "pendant son écriture, ne peut pas être écrit dans le "
                                    "dossier %2 : %3 ; le fichier n'a pas été modifié")
                         .arg(decoded(m_path), decoded(m_folder), FileLayer::systemReason(reason));
        return false;
    };
    m_fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return refuse(errno);
    const auto fail = [&](int reason) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(m_path.constData());
        return refuse(reason);
    };
    if (!giveReadersOf(m_fd, fd, file))
        return fail(errno);
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.device = quint64(file.st_dev);
    header.inode = quint64(file.st_ino);
    if (const int error = writeAt(m_fd, reinterpret_cast<const char *>(&header), kHeaderSize, 0);
        error != 0)
        return fail(error);
    m_size = copyBytes(fd, 0, m_fd, kHeaderSize, -1);
    if (m_size < 0)
        return fail(errno);
    header.size = quint64(m_size);
    if (const int error = writeAt(m_fd, reinterpret_cast<const char *>(&header), kHeaderSize, 0);
        error != 0)
        return fail(error);
    // Whole and durable, its name included, before it says so; and that before the file changes.
    if (::fsync(m_fd) != 0)
        return fail(errno);
    if (const int error = syncFolder(m_folder); error != 0)
        return fail(error);
    if (const int error = setComplete(m_fd, 1); error != 0)
        return fail(error);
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

int RollbackJournal::end()
{
    // No longer complete before it goes: were its removal lost, in a crash or to a folder that
    // refuses it, it would never be taken for an interrupted write.
    const int unmarked = setComplete(m_fd, 0);
    ::close(m_fd);
    m_fd = -1;
    if (::unlink(m_path.constData()) != 0 && errno != ENOENT)
        return unmarked == 0 ? 0 : errno;
    syncFolder(m_folder);
    return 0;
}

bool hasJournal(const QByteArray &target)
{
    struct stat st {};
    return ::lstat(journalPathOf(target).constData(), &st) == 0;
}

Recovery recoverInterrupted(const QByteArray &target, const LayerLock &lock, QString *error)
{
    const QByteArray path = journalPathOf(target);
    const auto refuse = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("L'écriture du fichier %1 a été interrompue : son ancien "
                                    "contenu est dans le journal %2, %3")
                         .arg(decoded(target), decoded(path), why);
        return Recovery::Refused;
    };
    const int journal =
        ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (journal < 0) {
        if (errno == ENOENT)
            return Recovery::Nothing;
        return refuse(
            QStringLiteral("qui ne peut pas être lu : %1").arg(FileLayer::systemReason(errno)));
    }
    if (!lock.isHeld()) {
        ::close(journal);
        return refuse(QStringLiteral("et le fichier ne peut pas être verrouillé ici pour savoir "
                                     "si son écriture est finie"));
    }
    // The journal is the locked file's only while the path names that file.
    struct stat file {};
    if (::lstat(target.constData(), &file) != 0 || !lock.holds(file)) {
        ::close(journal);
        return Recovery::Nothing;
    }
    struct stat journalStatus {};
    Header header{};
    const bool ours = ::fstat(journal, &journalStatus) == 0 && S_ISREG(journalStatus.st_mode) &&
                      readHeader(journal, &header);
    if (!ours || header.complete != 1) {
        // Not one of ours, or the file was never touched: nothing to put back.
        if (ours && mayRemove(path, journalStatus))
            ::unlink(path.constData());
        ::close(journal);
        return Recovery::Nothing;
    }
    if (!S_ISREG(file.st_mode) || quint64(file.st_dev) != header.device ||
        quint64(file.st_ino) != header.inode) {
        ::close(journal);
        return refuse(QStringLiteral("et le fichier a été remplacé depuis ; rien n'a été remis"));
    }
    if (refusalToWrite(target, file) != 0 || !mayRemove(path, journalStatus)) {
        ::close(journal);
        return refuse(QStringLiteral("que seul qui peut écrire le fichier et son dossier peut "
                                     "remettre en place"));
    }
    const int fd =
        ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    int reason = fd < 0 ? errno : 0;
    const qint64 size = qint64(header.size);
    struct stat opened {};
    if (fd >= 0 &&
        (::fstat(fd, &opened) != 0 || opened.st_dev != file.st_dev || opened.st_ino != file.st_ino))
        reason = EAGAIN; // replaced since it was looked at
    if (fd >= 0 && reason == 0) {
        errno = 0;
        if (copyBytes(journal, kHeaderSize, fd, 0, size) != size)
            reason = errno != 0 ? errno : EIO;
        else if (::ftruncate(fd, off_t(size)) != 0 || ::fsync(fd) != 0)
            reason = errno;
    }
    if (fd >= 0)
        ::close(fd);
    ::close(journal);
    if (reason == 0 && ::unlink(path.constData()) != 0)
        reason = errno;
    if (reason != 0)
        return refuse(QStringLiteral("qui n'a pas pu être remis en place : %1")
                          .arg(FileLayer::systemReason(reason)));
    syncFolder(folderPart(target));
    return Recovery::PutBack;
}

} // namespace ctl::filelayer

/*
 * Examines the files an outside editor leaves behind, using POSIX stat calls and descriptors, with
 * lstat wherever a link must count as itself. Every time passes through nanoseconds(), so
 * writtenAt, timeNow and the date window of readHandedBackFile compare on one scale.
 * readHandedBackFile is what reads file contents here: ownFileDigest, and through it stampOf, rely
 * on its checks of ownership, file type and size. The remaining helpers tell whether two paths
 * name the same file and clear a program's own folder.
 */
#include "handofffiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "system/filelayer.h"

namespace {

// Seconds times 10^9 plus the nanoseconds: 2 s and 5 ns give 2000000005.
std::int64_t nanoseconds(const timespec &t)
{
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// lstat, so a link is described as itself and not by its target.
bool statEntry(const QString &path, struct stat *st)
{
    return ::lstat(QFile::encodeName(path).constData(), st) == 0;
}

} // namespace

std::int64_t writtenAt(const QString &path)
{
    struct stat st {};
    // An entry that is missing, or cannot be examined, gives 0.
    return statEntry(path, &st) ? nanoseconds(st.st_mtim) : 0;
}

std::int64_t timeNow()
{
    // CLOCK_REALTIME is the clock that file dates are set from.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

QStringList filesWithExtension(const QString &stem, const QString &extension)
{
    const QFileInfo stemInfo(stem);
    const QString name = stemInfo.fileName();
    const QDir folder = stemInfo.dir();
    QList<QPair<std::int64_t, QString>> found;
    // Links are left out of the listing.
    for (const QString &entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        // An entry matches when its length equals the stem's name plus the extension, it starts
        // with the name exactly (case counts there), and the rest equals the extension in any
        // case. For the stem "SavNotes." and "rtf", "SavNotes.RTF" matches and "savnotes.rtf" does
        // not.
        if (entry.size() != name.size() + extension.size() || !entry.startsWith(name) ||
            entry.mid(name.size()).compare(extension, Qt::CaseInsensitive) != 0)
            continue;
        const QString path = folder.filePath(entry);
        found.append({writtenAt(path), path});
    }
    // Newest first; the stable sort keeps the listing order among equal dates.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList paths;
    for (const auto &f : found)
        paths.append(f.second);
    return paths;
}

QString returnedFileLimitText()
{
    // The limit in mebibytes: 64 << 20 shifted back by 20 gives "64 Mo".
    return QStringLiteral("%1 Mo").arg(kReturnedFileLimit >> 20);
}

HandedBack readHandedBackFile(const QString &path, std::int64_t from, std::int64_t until,
                              QByteArray *bytes)
{
    // The checks are made on the file opened, so that nothing swapped in between is read.
    // Nothing but a regular file is opened (no device, FIFO or terminal).
    struct stat st {};
    const int fd = ctl::FileLayer::openRegularFile(path, false, &st);
    if (fd < 0)
        return HandedBack::NotTaken;
    const std::int64_t written = nanoseconds(st.st_mtim);
    // Both bounds are inclusive, so a file dated exactly `until` is still taken.
    HandedBack result = st.st_uid == ::geteuid() && written >= from && written <= until
                            ? HandedBack::Taken
                            : HandedBack::NotTaken;
    // A file larger than any note (a sparse file of a gigabyte costs nothing to make) is not read.
    if (result == HandedBack::Taken && st.st_size > kReturnedFileLimit)
        result = HandedBack::TooLarge;
    QByteArray content;
    char buffer[65536];
    // Reads in 64 KiB chunks while the result stays Taken. A file that grows past the limit during
    // the read becomes TooLarge rather than being taken.
    while (result == HandedBack::Taken) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            result = HandedBack::NotTaken;
        else if (content.size() + n > kReturnedFileLimit)
            result = HandedBack::TooLarge;
        else
            content.append(buffer, qsizetype(n));
    }
    ::close(fd);
    // `bytes` is written only on success, so any other outcome leaves the caller's buffer as it
    // was.
    if (result == HandedBack::Taken)
        *bytes = content;
    return result;
}

bool isOwnRegularFile(const QString &path)
{
    struct stat st {};
    // lstat, so a link never counts as a regular file, even when it points to one the user owns.
    return statEntry(path, &st) && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {
    }, sb{};
    // stat follows links, so a link and its target count as one file; a path that cannot be
    // examined makes the answer false.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

FileIdentity identityOf(const QString &path)
{
    struct stat st {};
    // A missing file gives the default identity (exists false), so two missing files compare
    // equal.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size),
            nanoseconds(st.st_mtim)};
}

EntryStamp stampOf(const QString &path)
{
    struct stat st {};
    if (!statEntry(path, &st))
        return {};
    // The digest is empty when the entry is not the user's own regular file or is too large, so
    // such stamps differ only by device, inode and change time.
    return {true, std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), nanoseconds(st.st_ctim),
            ownFileDigest(path)};
}

QByteArray ownFileDigest(const QString &path)
{
    QByteArray bytes;
    // The widest possible date window, so only ownership, file type and size decide whether a
    // digest is made.
    if (readHandedBackFile(path, std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max(), &bytes) != HandedBack::Taken)
        return {};
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

bool removeOwnFolder(const QString &folder, const QStringList &ownFiles)
{
    const QDir dir(folder);
    for (const QString &file : ownFiles) {
        struct stat st {};
        // Only entries that are not directories are removed, and a link is judged as itself.
        if (::lstat(QFile::encodeName(file).constData(), &st) == 0 && !S_ISDIR(st.st_mode))
            ctl::FileLayer::removeFile(file, true);
    }
    const QString profile = dir.filePath(QStringLiteral("profile"));
    struct stat st {};
    if (::lstat(QFile::encodeName(profile).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        QDir(profile).removeRecursively();
    // rmdir fails while anything is left; a folder that is already gone also counts as removed.
    return dir.rmdir(folder) || !dir.exists();
}

bool holdsOnly(const QString &folder, const QStringList &files)
{
    const QDir dir(folder);
    for (const QString &entry :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(entry);
        // Each entry's path, built from `folder`, must equal the absolute path of one of `files`.
        // An empty folder passes whatever the list holds.
        if (std::none_of(files.cbegin(), files.cend(),
                         [&](const QString &f) { return QFileInfo(f).absoluteFilePath() == path; }))
            return false;
    }
    return true;
}

#include "editorfolderclaim.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "system/filelayer.h"
#include "system/folders.h"

namespace {

// Whether `status` is of an entry nobody but this user can replace, plant or hold a lock in:
// the user's own, writable by nobody else.
bool isUsersOwn(const struct stat &status)
{
    return status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

EditorFolderClaim::EditorFolderClaim(EditorFolderClaim &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{}

EditorFolderClaim &EditorFolderClaim::operator=(EditorFolderClaim &&other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

EditorFolderClaim::~EditorFolderClaim()
{
    release();
}

bool EditorFolderClaim::claim(const QString &folder, QString *error)
{
    release();
    error->clear();
    // The folder itself, whatever path names it.
    struct stat target {};
    if (::stat(QFile::encodeName(folder).constData(), &target) != 0) {
        *error = folder + QStringLiteral("\r\n") + ctl::FileLayer::systemReason(errno);
        return false;
    }
    // Where someone else could write, a claim's file could be swapped for another or planted,
    // and another user's file could be held by that user for ever.
    const QString place = ctl::folderPath(ctl::Folder::State);
    struct stat placeStatus {};
    if (::lstat(QFile::encodeName(place).constData(), &placeStatus) != 0 ||
        !S_ISDIR(placeStatus.st_mode) || !isUsersOwn(placeStatus)) {
        *error =
            QStringLiteral("Le dossier %1 n'est pas un dossier privé de l'utilisateur.").arg(place);
        return false;
    }
    const QString lockFile = ctl::joinPath(place, QStringLiteral("editorfolder-%1-%2.lock")
                                                      .arg(quint64(target.st_dev))
                                                      .arg(quint64(target.st_ino)));
    const int fd = ::open(QFile::encodeName(lockFile).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = ctl::FileLayer::systemReason(errno);
        return false;
    }
    struct stat lockStatus {};
    if (::fstat(fd, &lockStatus) != 0 || !S_ISREG(lockStatus.st_mode) ||
        lockStatus.st_uid != ::geteuid() || (lockStatus.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::close(fd);
        *error = QStringLiteral("Le fichier %1 n'est pas un fichier privé de l'utilisateur.")
                     .arg(lockFile);
        return false;
    }
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        if (errno != EWOULDBLOCK)
            *error = ctl::FileLayer::systemReason(errno);
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void EditorFolderClaim::release()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

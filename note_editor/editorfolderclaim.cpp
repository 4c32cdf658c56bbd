#include "editorfolderclaim.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

#include "system/filelayer.h"
#include "system/folders.h"

namespace {

// One lock file per folder, whatever path names it (a link, "..", a trailing separator).
QString lockFileOf(const QString &folder)
{
    const QFileInfo info(folder);
    const QString real =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(real), QCryptographicHash::Sha256).toHex();
    return ctl::joinPath(ctl::folderPath(ctl::Folder::Temporary),
                         QStringLiteral("editorfolder-") + QString::fromLatin1(digest.left(32)) +
                             QStringLiteral(".lock"));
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
    // The temporary folder is the user's own (mode 0700): nobody else can plant or hold the file.
    const int fd = ::open(QFile::encodeName(lockFileOf(folder)).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = ctl::FileLayer::systemReason(errno);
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

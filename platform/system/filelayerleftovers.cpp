#include "filelayer.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filelayerjournal.h"
#include "filelayertemporaries.h"

namespace ctl {

using namespace filelayer;

namespace {

// How long a temporary stays untouched before it counts as left over.
constexpr qint64 kLeftoverAgeSeconds = 60;
// A temporary older than this process's first use of the file layer cannot be one of its own
// writes in progress.
const std::time_t kLayerStart = std::time(nullptr);

} // namespace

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
    removeJournalLeftovers(QFile::encodeName(path), before);
}

} // namespace ctl

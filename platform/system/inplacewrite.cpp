#include "inplacewrite.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "filelayer.h"
#include "filelayerfaults.h"
#include "filelayerio.h"
#include "filelayerjournal.h"

namespace ctl {

bool writeIntoFile(const QString &target, const struct stat &old, const QByteArray &bytes,
                   QString *error)
{
    const QByteArray name = QFile::encodeName(target);
    const int fd =
        ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return filelayer::failWith(error, errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != old.st_dev || opened.st_ino != old.st_ino) {
        ::close(fd);
        return filelayer::failWith(error, EAGAIN); // replaced since it was looked at
    }
    // The old bytes, safe in the journal before the file is touched.
    filelayer::RollbackJournal journal;
    if (!journal.begin(name, fd, opened, bytes, error)) {
        ::close(fd);
        return false;
    }
    QString faultReason;
    int result = filelayer::writeAt(fd, bytes.constData(), bytes.size(), 0);
    if (result == 0 && filelayer::faulted(FileLayer::Operation::InPlace, target, &faultReason))
        result = -1;
    if (result == 0 && ::ftruncate(fd, off_t(bytes.size())) != 0)
        result = errno;
    if (result == 0 && ::fsync(fd) != 0)
        result = errno;
    const bool restored = result == 0 || journal.putBack(fd) == 0;
    // Once the file is whole, old or new, its mark and the journal go; were they kept, the next
    // reader would put the old bytes back.
    const int ended = restored ? journal.end(fd) : 0;
    if (::close(fd) != 0 && result == 0)
        result = errno;
    if (result == 0 && ended == 0)
        return true;
    QString reason = result == -1  ? faultReason
                     : result != 0 ? FileLayer::systemReason(result)
                                   : FileLayer::systemReason(ended);
    if (!restored || ended != 0)
        reason = QStringLiteral("%1 ; l'ancien contenu est gardé dans %2, remis en place à la "
                                "prochaine lecture du fichier")
                     .arg(reason, QFile::decodeName(journal.path()));
    filelayer::setError(error, reason);
    return false;
}

} // namespace ctl

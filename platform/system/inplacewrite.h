#pragma once

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

namespace ctl {

// Writes `bytes` into the existing file `target` itself (`old` its status), as an editor writes
// a file it may not replace, with the file's exclusive lock held (`filelayer::ReadWriteLock`): the
// old bytes first go to the file's rollback journal (`filelayer::RollbackJournal`), then the new
// bytes are written from the start of the file, which is cut after them and synced, and the
// journal ends. The fault hook's `InPlace` comes between writing the new bytes and cutting the
// file. On a failure the old bytes are put back from the journal, which then ends; where they
// cannot be, the journal stays, named in the reason, for the next reader or writer of the file to
// put them back. Nothing but the file's bytes changes: owner, group, mode, access list,
// attributes and names are those of the file.
bool writeIntoFile(const QString &target, const struct stat &old, const QByteArray &bytes,
                   QString *error);

} // namespace ctl

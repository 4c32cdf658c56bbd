#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// The temporaries the file layer writes beside a file: named ".ctl~NAME.XXXXXX.tmp", a fixed
// prefix and suffix of its own, so that the removal of leftovers never takes a user's file.
namespace ctl::filelayer {

// The part of a temporary's name before its six letters: the file's name, shortened so that the
// whole name stays within the system's limit.
QByteArray temporaryStem(const QByteArray &fileName);
// True when `entry` is a temporary's name of the file whose stem is `stem`.
bool isTemporaryOf(const QByteArray &entry, const QByteArray &stem);
// Creates a new temporary beside `target`, never through an existing entry, open for reading
// and writing, with `mode`. Its path in `name`; the descriptor, or -1 with errno.
int createTemporary(const QString &target, QByteArray *name, mode_t mode = 0600);

} // namespace ctl::filelayer

#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// The files the file layer writes beside a file: a temporary, named ".ctl~NAME.XXXXXX.tmp", and
// the rollback journal of a write into the file itself, ".ctl~NAME.XXXXXX.journal": a fixed
// prefix and suffix of its own, so that the removal of leftovers never takes a user's file, and
// six letters of the system's generator, so that no name another user made beforehand is ever
// taken for one of ours.
namespace ctl::filelayer {

constexpr char kTemporarySuffix[] = ".tmp";
constexpr char kJournalSuffix[] = ".journal";

// The part of the name before its six letters: the file's name, shortened so that the whole
// name, `suffix` included, stays within the system's limit.
QByteArray temporaryStem(const QByteArray &fileName, const char *suffix = kTemporarySuffix);
// True when `entry` is a name of the file whose stem is `stem`, ending in `suffix`.
bool isTemporaryOf(const QByteArray &entry, const QByteArray &stem,
                   const char *suffix = kTemporarySuffix);
// Creates a new file beside `target` named after it with `suffix`, never through an existing
// entry, open for reading and writing, with `mode`. Its path in `name`; the descriptor, or -1
// with errno.
int createTemporary(const QString &target, QByteArray *name, mode_t mode = 0600,
                    const char *suffix = kTemporarySuffix);

} // namespace ctl::filelayer

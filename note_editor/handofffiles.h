#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The files an outside editor hands back: which of them are the user's own, written during the
// hand-off, and where they lie. Times are nanoseconds since 1970, on the clock the file system
// dates files with.

// When the entry at `path` was last written, without following a link; 0 when there is none.
std::int64_t writtenAt(const QString &path);
// Now, on the same clock.
std::int64_t timeNow();

// The regular file `stem` + `extension` (the stem ends with its dot), the extension matched
// without regard to case, as the file systems the outside editors were made for match it; of
// several, the one written last. Empty when there is none.
QString fileWithExtension(const QString &stem, const QString &extension);

// Reads `path` only when it is a regular file (a link is not followed) owned by this user and
// written between `from` and `until`: what another user planted, or dated outside the hand-off,
// is not the user's edit. False when it is not taken or cannot be read.
bool readHandedBackFile(const QString &path, std::int64_t from, std::int64_t until,
                        QByteArray *bytes);

// Whether two paths name one file.
bool sameFile(const QString &a, const QString &b);

// Whether `folder` holds a regular file, other than `except`, written at or after `since`.
bool holdsFileSince(const QString &folder, std::int64_t since, const QString &except);

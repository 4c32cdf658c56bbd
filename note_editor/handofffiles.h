#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// The files an outside editor hands back: which of them are the user's own, written during the
// hand-off, and where they lie. Times are nanoseconds since 1970, on the clock the file system
// dates files with.

// When the entry at `path` was last written, without following a link; 0 when there is none.
std::int64_t writtenAt(const QString &path);
// Now, on the same clock.
std::int64_t timeNow();

// How far after the editor's end a file it wrote may be dated: a folder on another machine dates
// files by that machine's clock, a few seconds off.
constexpr std::int64_t kClockSkewAllowed = 5LL * 1000000000;

// The regular files `stem` + `extension` (the stem ends with its dot), the extension matched
// without regard to case, as the file systems the outside editors were made for match it: every
// spelling there is, the one written last first.
QStringList filesWithExtension(const QString &stem, const QString &extension);

// The largest file taken back from an editor: far above any note (a note of text and a few
// pictures is a few megabytes), far below what would hold the window for long.
constexpr std::int64_t kReturnedFileLimit = std::int64_t(64) << 20;
// The limit as the user is told it.
QString returnedFileLimitText();

enum class HandedBack { Taken, NotTaken, TooLarge };
// Reads `path` only when it is a regular file (a link is not followed) owned by this user and
// written between `from` and `until`: what another user planted, or dated outside the hand-off,
// is not the user's edit (NotTaken, as is a file that cannot be read). One larger than
// kReturnedFileLimit is TooLarge, before a byte of it is read (or once it has grown past it).
HandedBack readHandedBackFile(const QString &path, std::int64_t from, std::int64_t until,
                              QByteArray *bytes);

// A digest of the bytes of the user's own regular file at `path` (a link is not followed); empty
// when there is none, or when it is larger than kReturnedFileLimit (no copy the window wrote
// is). What tells the exchange copy the editor left as it was from one it changed, whatever its
// size and date say.
QByteArray ownFileDigest(const QString &path);

// Whether every entry of `folder` is one of `files`.
bool holdsOnly(const QString &folder, const QStringList &files);

// Whether `path` names a regular file of this user's (a link is not followed).
bool isOwnRegularFile(const QString &path);

// Whether two paths name one file.
bool sameFile(const QString &a, const QString &b);

// What tells a file from the one it was: the same file (device and inode), size and last write.
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t written = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};
// The identity of the file `path` names (a link followed).
FileIdentity identityOf(const QString &path);

// What tells an entry left untouched since it was looked at, whatever its date says: the same
// entry (device and inode), the last change of its content or status (a time no one can set
// back: a write, a rename or a change of its dates moves it, though within the clock's tick it
// may not), and the digest of its bytes (ownFileDigest).
struct EntryStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t changed = 0;
    QByteArray digest;
    friend bool operator==(const EntryStamp &, const EntryStamp &) = default;
};
// The stamp of the entry at `path` (a link is not followed).
EntryStamp stampOf(const QString &path);

// Ends a folder of a program's own: removes the files named in `ownFiles` (what the program wrote
// there or took back), and its sub-folder "profile" whole (the word processor's, which the
// program named for it; a link of that name is not followed), then the folder when that left it
// empty. Anything else stays, with the folder. True when the folder is gone.
bool removeOwnFolder(const QString &folder, const QStringList &ownFiles);

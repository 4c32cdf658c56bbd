#pragma once

#include <QByteArray>
#include <sys/types.h>

// What tells a file cut short in a write into it from a file written since by someone else: the
// write puts its new bytes from the start of the file on, in whole parts of kPartSize bytes (a
// killed writer stops between two pages), then cuts the file after them. A file holds only that
// write's parts when each of its parts holds the old bytes or the new ones, and its length is one
// such a write goes through.
namespace ctl::filelayer {

constexpr qint64 kPartSize = 4096;

// A digest of each part of `bytes`, 8 bytes a part.
QByteArray partDigests(const QByteArray &bytes);

enum class PartCheck { SaveParts, WrittenSince, Unreadable };
// Compares the file open as `fd` with the old bytes (`oldSize` of them at `oldAt` in `journal`)
// and with the digests of the new ones (`newSize` bytes, their digests at `digestsAt` in
// `journal`): SaveParts when the file holds only old and new parts where a write of the new bytes
// over the old ones could have left them; Unreadable, errno set, when either cannot be read.
PartCheck holdsOnlySaveParts(int fd, int journal, off_t oldAt, qint64 oldSize, qint64 newSize,
                             off_t digestsAt);

} // namespace ctl::filelayer

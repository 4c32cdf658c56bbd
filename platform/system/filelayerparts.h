#pragma once

#include <QByteArray>
#include <sys/types.h>

// What tells a file cut short in a write into it (or in the put-back of its old bytes) from a
// file written since by someone else: the write puts its new bytes from the start of the file on,
// and a put-back the old ones, in whole pages (a killed writer stops between two), then cuts the
// file after them. Such a file, cut into parts at every kPartSize bytes and where the old and the
// new bytes end, holds in each part the old bytes or the new ones, and is as long as the old or
// the new bytes or between the two.
namespace ctl::filelayer {

constexpr qint64 kPartSize = 4096;

// A digest of each part of `bytes` (cut at every kPartSize bytes and at `oldSize`), 8 bytes a
// part.
QByteArray partDigests(const QByteArray &bytes, qint64 oldSize);

enum class PartCheck { SaveParts, WrittenSince, Unreadable };
// Compares the file open as `fd` with the old bytes (`oldSize` of them at `oldAt` in `journal`)
// and with the digests of the new ones (`newSize` bytes, their digests at `digestsAt` in
// `journal`): SaveParts when the file holds only old and new parts where a write of the new bytes
// over the old ones could have left them; Unreadable, errno set, when either cannot be read.
PartCheck holdsOnlySaveParts(int fd, int journal, off_t oldAt, qint64 oldSize, qint64 newSize,
                             off_t digestsAt);

} // namespace ctl::filelayer

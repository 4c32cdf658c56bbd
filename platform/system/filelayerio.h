#pragma once

#include <QtGlobal>
#include <sys/types.h>

// Reads and writes of a whole length at an offset of an open file, through interruptions and
// short counts.
namespace ctl::filelayer {

// Writes `length` bytes at `offset` of `fd`: 0, or the error number.
int writeAt(int fd, const char *data, qint64 length, off_t offset);
// Reads `length` bytes at `offset` of `fd`, fewer only at its end: the count, or -1 with errno.
qint64 readAt(int fd, char *into, qint64 length, off_t offset);

} // namespace ctl::filelayer

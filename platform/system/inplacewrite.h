#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/stat.h>

namespace ctl {

// How a write into a file itself ended.
struct InPlaceResult {
    // 0 when the new bytes are in the file and synced; else the error number, or
    // kInPlaceFaulted when `failPartWay` asked for the failure.
    int error = 0;
    // On a failure: true once the old bytes are back in the file (the copy may go), false when
    // they could not be put back (the copy is all that is left of them).
    bool restored = true;
};
constexpr int kInPlaceFaulted = -1;

// Writes `bytes` into the regular file open for reading and writing as `fd`, as an editor
// writes a file it may not replace: its bytes are first copied into `copy` (a private file
// open for reading and writing) and synced there, then the new bytes are written from the
// start of the file, which is cut after them and synced. `failPartWay` is asked once the new
// bytes are written, before the file is cut, and makes the write fail there when it returns
// true. On any failure the old bytes are copied back and the file is cut to its old size.
// Nothing but the file's bytes changes: owner, group, mode, access list, attributes and names
// are those of the file.
InPlaceResult writeInPlace(int fd, const QByteArray &bytes, int copy,
                           const std::function<bool()> &failPartWay);

// Writes `bytes` into the existing file `target` itself (`old` its status): owner, group, mode,
// access list, attributes and names stay as they are. The old bytes are put back when the
// write fails; the copy of them is kept, and named in the reason, only when they cannot be.
bool writeIntoFile(const QString &target, const struct stat &old, const QByteArray &bytes,
                   QString *error);

} // namespace ctl

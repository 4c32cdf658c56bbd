#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>

#include "controlrt_export.h"

namespace ctl {

// The run time's own JSON stores (class registry, settings store).
// An absent file reads as an empty object. A store that cannot be read (a FIFO or device at its
// name, no permission) raises error 75 with its path. A store that is empty or does not parse
// may be one another program is rewriting in place: it is read again, a pause apart (75 looks 20 ms
// apart at most), until it parses or stays the same, bytes and all, for a tenth of a second and
// was last written a second ago or more. Empty and the same, it reads as an empty object;
// damaged and the same, it is moved aside as "NAME.corrupt-<date>", so that no later write
// replaces what it held, and error 75 says where it went; still changing (or just written), it
// is refused with error 75 and the reason, and left where it is. A
// parsed store is kept in memory and read again only when the file's time, size or identity
// changes.
CONTROLRT_EXPORT QJsonObject readJsonFile(const QString &path);
// Written atomically; error 75 with the reason when it cannot be, the old file left as it was.
// Temporaries an interrupted earlier write left beside the store go with it (`FileLayer`).
CONTROLRT_EXPORT void writeJsonFile(const QString &path, const QJsonObject &root);
// One read-change-write of a store that other processes may be changing too: an advisory lock
// (`EditLock::forStore`, "NAME.lock" beside it) is held from the read to the write, and the store
// is read anew inside it, so that every writer sees the changes of the one before and none is
// lost. A lock held elsewhere is waited on for at most `EditLock::waitLimit()` (5 s): then error
// 75 says that the store is in use, and nothing is written. Error 75 with the reason when the
// lock cannot be taken; what the reads and writes raise.
CONTROLRT_EXPORT void updateJsonFile(const QString &path,
                                     const std::function<void(QJsonObject &root)> &change);

} // namespace ctl

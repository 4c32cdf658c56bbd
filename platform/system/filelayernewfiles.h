#pragma once

#include <QByteArray>
#include <QString>

#include "filelayerpermissions.h"

namespace ctl::filelayer {

// Creates the file that becomes `target`, a new file: the system gives it what it gives any
// file created with mode 0666 (the umask, or the folder's default access list), noted in
// `given`, and it stays readable and writable by the saver alone until it is complete. Where
// the system can, it has no name until then (`unnamed`; `name` then reaches it through the
// process's descriptors); else it is a temporary beside `target`, as where an entry (a link)
// is to be replaced. The descriptor, or -1 with errno.
int createNewFile(const QString &target, bool entryThere, QByteArray *name, bool *unnamed,
                  Permissions *given);

} // namespace ctl::filelayer

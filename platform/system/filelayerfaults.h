#pragma once

#include <QString>

#include "filelayer.h"

// How the file layer's parts report a failure: the reason for the caller, and the fault hook
// that tests set to make a chosen operation fail.
namespace ctl::filelayer {

// Puts `text` in `error` when one is given.
void setError(QString *error, const QString &text);
// Puts the system's reason for `errorNumber` in `error`; false, for the failure it reports.
bool failWith(QString *error, int errorNumber);
// Makes `op` on `path` fail when the fault hook asks for it, with the reason it was set with.
bool faulted(FileLayer::Operation op, const QString &path, QString *error);
// The reason given for an entry that is neither a regular file nor a folder.
QString notRegularReason();

} // namespace ctl::filelayer

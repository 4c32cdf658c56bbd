#pragma once

#include <QByteArray>
#include <QString>

#include "controlrt_export.h"

namespace ctl {

// Settings-sized files (INI, style, look, form and settings files) are small by nature. One larger
// than FileLayer::kSettingsSizeLimit is refused with error 7 ("Out of memory") before a byte of it
// is read, so that no caller goes on to read or write it. Otherwise as FileLayer::readFile: false
// with the reason in `error` when the file cannot be read.
CONTROLRT_EXPORT bool readSettingsFile(const QString &path, QByteArray *bytes,
                                       QString *error = nullptr);

} // namespace ctl

#pragma once

#include <QJsonObject>
#include <QString>

#include "controlrt_export.h"

namespace ctl {

// The run time's own JSON files (class registry, settings store).
// An absent or unreadable file reads as an empty object.
CONTROLRT_EXPORT QJsonObject readJsonFile(const QString &path);
// Written atomically; error 75 with the reason when it cannot be, the old file left as it was.
CONTROLRT_EXPORT void writeJsonFile(const QString &path, const QJsonObject &root);

} // namespace ctl

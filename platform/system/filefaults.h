#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "controlrt_export.h"

namespace ctl {

// The file layer the controls write through. Writes are atomic (a temporary file renamed over
// the old one) and pass a fault hook that tests set to make a chosen write fail.
class CONTROLRT_EXPORT FileLayer {
public:
    enum class Operation { Write, Remove, Rename, Copy };
    // Returns true to make the operation on `path` fail.
    using FaultHook = std::function<bool(Operation op, const QString &path)>;

    static void setFaultHook(FaultHook hook);
    static bool faultFor(Operation op, const QString &path);

    // Writes the whole file atomically. On failure the old file is untouched and `error`
    // (when given) holds the reason.
    static bool writeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
    // Removes a file; `force` also removes one whose read-only attribute is set.
    static bool removeFile(const QString &path, bool force = false, QString *error = nullptr);

    // The read-only attribute of a file: no write bit in its mode (not effective access, which
    // the superuser always has).
    static bool isReadOnly(const QString &path);
    static bool setReadOnly(const QString &path, bool readOnly);
};

} // namespace ctl

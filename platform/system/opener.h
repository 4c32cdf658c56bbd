#pragma once

#include <QString>

#include "controlrt_export.h"

namespace ctl {

// Opens documents, web links and mail links through the desktop. In unattended mode it
// records what it would open (kind "open") and opens nothing.
class CONTROLRT_EXPORT Opener {
public:
    // A local document or folder by path.
    static bool openDocument(const QString &path);
    // A web link (http or https only).
    static bool openWebLink(const QString &url);
    // A mail link (mailto only).
    static bool openMailLink(const QString &url);
};

} // namespace ctl

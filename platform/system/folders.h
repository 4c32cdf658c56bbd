#pragma once

#include <QString>

#include "controlrt_export.h"

namespace ctl {

// The folders the controls used to take from the system, mapped to the user's XDG folders.
// Each can be redirected by an environment variable, and CONTROLRT_HOME moves all of them under
// one folder, so that tests never touch the real home folder.
enum class Folder {
    Temporary,    // CONTROLRT_TEMP: private to the user (mode 0700)
    System,       // CONTROLRT_SYSTEM: the user's own "system" folder for support files
    Windows,      // CONTROLRT_WINDOWS
    Documents,    // CONTROLRT_DOCUMENTS
    ProgramFiles, // CONTROLRT_PROGRAMFILES
    Application,  // CONTROLRT_APPDIR: the host program's folder
    Config,       // CONTROLRT_CONFIG: the run time's own settings (class registry, settings)
    State,        // CONTROLRT_STATE: what every program of the user shares while it runs (the
                  // claims on folders), private to the user (mode 0700)
};

// The folder's path, without a trailing separator. It is created when missing (an error is
// not raised here: a caller that writes into it meets the failure where it writes). The
// temporary folder is under $XDG_RUNTIME_DIR when that is set, and is used only as a real
// folder of the user's with mode 0700; when its name is taken by anything else (a link, a
// folder of someone else's or open to others) the process gets a fresh private folder instead.
// The state folder is under the home folder of the user's account, whatever the environment
// says (HOME, XDG_RUNTIME_DIR, TMPDIR, XDG_STATE_HOME), so that every program of the user finds
// the same one; it is created with mode 0700 when missing, and otherwise left as it is found.
CONTROLRT_EXPORT QString folderPath(Folder folder);

// Joins a folder and a name with the native separator; a name that is already absolute is
// returned as it is.
CONTROLRT_EXPORT QString joinPath(const QString &folder, const QString &name);

} // namespace ctl

/*
 * Reads a settings-sized file through FileLayer's bounded read. An oversized or endless file
 * becomes error 7; any other failure returns false, with the reason left in `error`.
 */
#include "settingsfiles.h"

#include "core/automationerror.h"
#include "filelayer.h"

namespace ctl {

bool readSettingsFile(const QString &path, QByteArray *bytes, QString *error)
{
    switch (FileLayer::readBounded(path, bytes, FileLayer::kSettingsSizeLimit, error)) {
    case FileLayer::ReadResult::Read:
        return true;
    case FileLayer::ReadResult::TooLarge:
    case FileLayer::ReadResult::Endless:
        raiseError(7);
    case FileLayer::ReadResult::Unreadable:
    case FileLayer::ReadResult::Busy:
    case FileLayer::ReadResult::Interrupted:
        break;
    }
    return false;
}

} // namespace ctl

#include "mfileini.h"

#include "system/folders.h"

namespace mFileIni {

QString IniPath(const QString &file)
{
    if (file.isEmpty() || file.contains(QLatin1Char('/')))
        return file;
    return ctl::joinPath(ctl::folderPath(ctl::Folder::Windows), file);
}

QString ReadIniString(const QString &file, const QString &section, const QString &key,
                      const QString &defaultValue)
{
    return ctl::IniFile(IniPath(file)).read(section, key, defaultValue, kMaxValue);
}

bool WriteIniString(const QString &file, const QString &section, const QString &key,
                    const QString &value, QString *error)
{
    return ctl::IniFile(IniPath(file)).write(section, key, value, error);
}

bool WriteIniSection(const QString &file, const QString &section,
                     const QList<ctl::IniEntry> &entries, QString *error)
{
    return ctl::IniFile(IniPath(file)).write(section, entries, error);
}

} // namespace mFileIni

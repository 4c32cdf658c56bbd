/*
 * Thin wrappers that resolve a file name with IniPath and hand reading and writing to
 * ctl::IniFile, with values read capped at kMaxValue characters. WriteIniSections checks every
 * entry before touching the file and then applies them all in one edit.
 */
#include "mfileini.h"

#include "system/folders.h"
#include "system/inidocument.h"
#include "system/inifile.h"
#include "system/settingsfiles.h"

namespace mFileIni {

QString IniPath(const QString &file)
{
    // A name containing '/' is used as the path as it stands, and an empty name passes through
    // unchanged; "app.ini" becomes that name in the Windows folder.
    if (file.isEmpty() || file.contains(QLatin1Char('/')))
        return file;
    return ctl::joinPath(ctl::folderPath(ctl::Folder::Windows), file);
}

QString ReadIniString(const QString &file, const QString &section, const QString &key,
                      const QString &defaultValue)
{
    return ctl::IniFile(IniPath(file)).read(section, key, defaultValue, kMaxValue);
}

std::optional<ctl::IniDocument> ReadIniFile(const QString &file)
{
    return ctl::IniFile(IniPath(file)).document();
}

QString IniString(const ctl::IniDocument &doc, const QString &section, const QString &key,
                  const QString &defaultValue)
{
    return ctl::IniFile::valueIn(doc, section, key, defaultValue, kMaxValue);
}

bool WriteIniString(const QString &file, const QString &section, const QString &key,
                    const QString &value, QString *error)
{
    return ctl::IniFile(IniPath(file)).write(section, key, value, error);
}

bool WriteIniSections(const QString &file, const QList<IniSection> &sections, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Every entry is checked before the file is edited, so one refused entry leaves the file
    // untouched and reports the first reason found.
    for (const IniSection &s : sections)
        for (const ctl::IniEntry &e : s.entries)
            if (const QString refused = ctl::IniDocument::refusal(s.name, e.key, e.value);
                !refused.isEmpty())
                return fail(refused);
    return ctl::IniFile(IniPath(file))
        .edit(
            [&](ctl::IniDocument &doc) {
                for (const IniSection &s : sections)
                    for (const ctl::IniEntry &e : s.entries)
                        doc.setValue(s.name, e.key, e.value.value_or(QString()));
            },
            error);
}

} // namespace mFileIni

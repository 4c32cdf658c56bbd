/*
 * Reads, writes and deletes entries of ini files, and lists the style names stored in a settings
 * file. Each ini call first passes the section and file through iniFileFor and writes the result
 * back into file, so the caller learns which file was used. Deleting an item is a write with no
 * value, while a section goes through removeSection.
 */
#include <QFileInfo>

#include "api1.h"
#include "automation/collection.h"
#include "core/automationerror.h"
#include "richtext/textfile.h"
#include "stylesettings.h"
#include "system/inifile.h"
#include "system/settingsfiles.h"

namespace {

// Values longer than this come back cut.
constexpr int kValueLength = 254;

} // namespace

QString Api1::INIRead(QString &section, QString &key, QString &Default, QString &file)
{
    file = iniFileFor(section, file);
    const QString value = ctl::IniFile(file).read(section, key, {}, kValueLength);
    // Values are capped at kValueLength characters. An empty value cannot be told from a missing
    // key: both give Default.
    return value.isEmpty() ? Default : value;
}

bool Api1::INIWriteItem(QString &section, QString &key, QString &value, QString &file,
                        QString *error)
{
    file = iniFileFor(section, file);
    return ctl::IniFile(file).write(section, key, value, error);
}

bool Api1::INIDeleteItem(QString &section, QString &key, QString &file, QString *error)
{
    file = iniFileFor(section, file);
    return ctl::IniFile(file).write(section, key, std::nullopt, error);
}

bool Api1::INIDeleteSection(QString &section, QString &file, QString *error)
{
    file = iniFileFor(section, file);
    return ctl::IniFile(file).removeSection(section, error);
}

void Api1::INIReadStyCollect(QString &file, ctl::Collection *&list)
{
    // The new list is made before the checks, so list is set even when error 53 or 75 is raised.
    list = styleSettings().newList();
    if (!QFileInfo(file).isFile())
        ctl::raiseError(53, QStringLiteral("File not found"));
    QByteArray bytes;
    if (!ctl::readSettingsFile(file, &bytes))
        ctl::raiseError(75, QStringLiteral("Path/File access error"));
    for (const QString &name : styleNamesIn(ctl::TextFile::decode(bytes).text))
        list->Add(name);
}

#include "mfileini.h"

#include <QFileInfo>

#include "system/filefaults.h"
#include "system/folders.h"
#include "system/inidocument.h"
#include "system/settingsfiles.h"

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

bool WriteIniSections(const QString &file, const QList<IniSection> &sections, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    for (const IniSection &s : sections)
        for (const ctl::IniEntry &e : s.entries)
            if (const QString refused = ctl::IniDocument::refusal(s.name, e.key, e.value);
                !refused.isEmpty())
                return fail(refused);
    const QString path = IniPath(file);
    const QFileInfo info(path);
    if (info.isDir())
        return fail(QStringLiteral("%1 est un dossier, pas un fichier").arg(path));
    QByteArray before;
    if (info.exists()) {
        if (ctl::FileLayer::isReadOnly(path))
            return fail(QStringLiteral("Le fichier %1 est en lecture seule").arg(path));
        if (!ctl::readSettingsFile(path, &before, error))
            return false;
    }
    ctl::IniDocument doc = ctl::IniDocument::fromBytes(before);
    for (const IniSection &s : sections)
        for (const ctl::IniEntry &e : s.entries)
            doc.setValue(s.name, e.key, e.value.value_or(QString()));
    return ctl::FileLayer::writeFile(path, doc.toBytes(), error);
}

} // namespace mFileIni

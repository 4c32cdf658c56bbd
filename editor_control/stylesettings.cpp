/*
 * Holds one StyleSettings per thread, with the style-name lists that thread hands out. It also
 * works out the settings file paths, and the style names in a style file's text. A list from
 * newList belongs to the thread's store and lives until the thread ends, so a pointer held in
 * gStyNames or by a host stays valid after a newer list replaces it. iniFileFor is the only other
 * function that reads this per-thread state.
 */
#include "stylesettings.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <vector>

#include "automation/collection.h"
#include "system/inidocument.h"

namespace {

struct ThreadSettings {
    StyleSettings settings;
    std::vector<std::unique_ptr<ctl::Collection>> lists;
};

ThreadSettings &threadSettings()
{
    // Each thread gets its own instance, made on that thread's first call.
    thread_local ThreadSettings s;
    return s;
}

} // namespace

StyleSettings &styleSettings()
{
    return threadSettings().settings;
}

ctl::Collection *StyleSettings::newList()
{
    auto &lists = threadSettings().lists;
    lists.push_back(std::make_unique<ctl::Collection>());
    return lists.back().get();
}

SettingsPaths settingsPaths(const QString &appDir, const QString &appName,
                            const QString &iniFilePath)
{
    SettingsPaths p;
    // For example, "Editor.exe" gives "Editor", and "a.b.exe" gives "a.b".
    p.appName = QFileInfo(appName).completeBaseName();
    if (!iniFilePath.isEmpty()) {
        p.iniFile = iniFilePath;
        p.styFile = iniFilePath;
        // "C:/x/Editor.INI" gives the style file "C:/x/Editor.sty"; "settings.cfg" serves as both
        // files.
        if (iniFilePath.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
            p.styFile = iniFilePath.chopped(4) + QLatin1String(".sty");
        return p;
    }
    const QString base = appDir + QLatin1Char('/') + appName;
    p.iniFile = base + QLatin1String(".ini");
    p.styFile = base + QLatin1String(".sty");
    return p;
}

bool startsWithSty(const QString &text)
{
    // A text shorter than three characters cannot match, so "st" gives false.
    return text.left(3).compare(QLatin1String("sty"), Qt::CaseInsensitive) == 0;
}

QString iniFileFor(const QString &section, const QString &file)
{
    if (!file.isEmpty())
        return file;
    const StyleSettings &s = styleSettings();
    return startsWithSty(section) ? s.gStyFilePath : s.gIniFilePath;
}

bool isReservedStyleName(const QString &name)
{
    const QString lower = name.toLower();
    return lower == QLatin1String("nouveau") || lower == QLatin1String("standard") ||
           lower == QLatin1String("marbrin");
}

bool sameStyleName(const QString &a, const QString &b)
{
    return ctl::IniDocument::sameName(a, b);
}

QStringList styleNamesIn(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList names;
    for (const QString &line : text.split(lineEnd)) {
        if (line.left(4).compare(QLatin1String("[sty"), Qt::CaseInsensitive) != 0)
            continue;
        // The search begins after "[sty", so "[StyTitre]" gives "Titre", and "[sty]" gives an
        // empty name, which is kept.
        const qsizetype close = line.indexOf(QLatin1Char(']'), 4);
        if (close < 0)
            continue;
        const QString name = line.mid(4, close - 4);
        if (!isReservedStyleName(name))
            names << name;
    }
    return names;
}

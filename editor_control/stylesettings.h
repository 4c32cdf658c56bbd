#pragma once

#include <QString>
#include <QStringList>

namespace ctl {
class Collection;
}

// What every editor control and dialog of a user-interface thread shares: the settings files
// the host named and the list of the user's style names.
struct StyleSettings {
    QString gAppDirPath;
    QString gAppName;     // the application's base name
    QString gIniFilePath; // the application INI file (printing margins, the host's own keys)
    QString gStyFilePath; // the style file
    // The user's style names in file order; none until a scan or the paragraph dialog makes one.
    ctl::Collection *gStyNames = nullptr;

    // A new, empty list, kept as long as the thread runs (a host may hold an old one).
    ctl::Collection *newList();
};

// This thread's settings.
StyleSettings &styleSettings();

// The files `IniAppAndSty` names.
struct SettingsPaths {
    QString appName; // base name: last path component without its extension
    QString iniFile;
    QString styFile;
};
// With a given INI path, the style file is that path with a final ".ini" (any case) made
// ".sty" (without one, both files are one); otherwise both lie in `appDir`, named after
// `appName` as given, joined with "/" and nothing else added or removed.
SettingsPaths settingsPaths(const QString &appDir, const QString &appName,
                            const QString &iniFilePath);

// The file an INI member works on: `file` when given; otherwise the style file for a section
// beginning "sty" (any case), else the application INI file.
QString iniFileFor(const QString &section, const QString &file);

// True when `text` begins with "sty" in any letter case.
bool startsWithSty(const QString &text);

// The user style names of a style file's text, in order, duplicates kept: each line beginning
// "[sty" (any case) names the text between that and its first "]"; a line without "]" and the
// built-in and reserved names nouveau, standard and marbrin (any case) are left out.
QStringList styleNamesIn(const QString &text);
// True for nouveau, standard and marbrin in any case: names no user style may take.
bool isReservedStyleName(const QString &name);
// Whether two style names name one style: the INI code finds a section by its name without the
// blanks around it and without regard to case, so the names compare that way.
bool sameStyleName(const QString &a, const QString &b);

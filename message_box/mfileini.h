#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "system/inidocument.h"
#include "system/inifile.h"

// One entry of an INI file read or written with private-profile rules, through the run time's
// INI codec: sections and keys ignore case, reading trims blanks and one pair of enclosing
// quotes, writing replaces the entry in place and keeps the rest of the file.
namespace mFileIni {

// The longest value read; longer ones come back cut.
inline constexpr int kMaxValue = 1023;

// The file a name stands for: a name without a folder lies in the Windows folder.
QString IniPath(const QString &file);

// The text of one entry, cut to 1023 characters; `defaultValue` when the file, the section or
// the key is missing.
QString ReadIniString(const QString &file, const QString &section, const QString &key,
                      const QString &defaultValue = {});

// The entries of a file read once, for values that must come from one reading (`IniString`):
// nothing when it cannot be read; error 7 when it is larger than a settings file can be.
std::optional<ctl::IniDocument> ReadIniFile(const QString &file);

// The text of one entry of a file read by `ReadIniFile`, as `ReadIniString` gives it.
QString IniString(const ctl::IniDocument &doc, const QString &section, const QString &key,
                  const QString &defaultValue = {});

// Writes one entry; false when it was not written, with the reason in `error`, the file then
// being as it was.
bool WriteIniString(const QString &file, const QString &section, const QString &key,
                    const QString &value, QString *error = nullptr);

// The entries of one section, in order.
struct IniSection {
    QString name;
    QList<ctl::IniEntry> entries;
};

// Writes the entries of several sections in one replacement of the file, which is created
// when missing; every other section and key stays. False, the file as it was, and the reason
// in `error` when a name or value is refused, the file is read-only or a folder, or the write
// fails.
bool WriteIniSections(const QString &file, const QList<IniSection> &sections,
                      QString *error = nullptr);

} // namespace mFileIni

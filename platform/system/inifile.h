#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "controlrt_export.h"

namespace ctl {

class IniDocument;

// One key of a write: a value to write (an empty text writes "key="), or none to remove the key.
struct IniEntry {
    QString key;
    std::optional<QString> value;
};

// An INI file read and written with private-profile semantics (see `IniDocument`). Nothing stays
// open between calls: each read reads the file, each write is one atomic replacement through
// `FileLayer` (and its fault hook), which creates the file but never its folder. A file larger
// than a settings file can be is neither read nor written: error 7 (`readSettingsFile`).
class CONTROLRT_EXPORT IniFile {
public:
    explicit IniFile(const QString &path);
    const QString &path() const { return m_path; }

    // The value of `key` in `section` without surrounding blanks and one pair of enclosing
    // quotes, or `defaultValue` when the file, the section or the key is missing; cut to
    // `maxLength` characters when that is not negative.
    QString read(const QString &section, const QString &key, const QString &defaultValue = {},
                 int maxLength = -1) const;

    // Writes one key (none as value removes it). On failure the file is as it was and `error`
    // holds the reason: a refused name or value, a read-only file, a folder at the path, a
    // failed write.
    bool write(const QString &section, const QString &key, const std::optional<QString> &value,
               QString *error = nullptr) const;
    // Writes several keys of one section in order, in one replacement of the file.
    bool write(const QString &section, const QList<IniEntry> &entries,
               QString *error = nullptr) const;
    // Removes the section with all its keys.
    bool removeSection(const QString &section, QString *error = nullptr) const;

private:
    template <typename Edit> bool edit(Edit &&apply, QString *error) const;

    QString m_path;
};

} // namespace ctl

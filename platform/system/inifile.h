#pragma once

#include <QList>
#include <QString>
#include <functional>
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
// Every write is one read-change-write under the file's lock (`EditLock::onFile`): the file is
// read inside the lock and written before it is released, so writers in several processes take
// turns and none loses what another wrote. A lock held elsewhere for longer than
// `EditLock::waitLimit()` (5 s) fails the write with a reason that says the file is in use.
class CONTROLRT_EXPORT IniFile {
public:
    explicit IniFile(const QString &path);
    const QString &path() const { return m_path; }

    // The file's entries, or nothing when it cannot be read.
    std::optional<IniDocument> document() const;
    // The value of `key` in `section` without surrounding blanks and one pair of enclosing
    // quotes, or `defaultValue` when the file, the section or the key is missing; cut to
    // `maxLength` characters when that is not negative.
    QString read(const QString &section, const QString &key, const QString &defaultValue = {},
                 int maxLength = -1) const;
    // The value `read` gives, from a file's text read once (`IniDocument::fromBytes`): several
    // values taken from one reading agree with one another.
    static QString valueIn(const IniDocument &doc, const QString &section, const QString &key,
                           const QString &defaultValue = {}, int maxLength = -1);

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

    // The one read-change-write every write goes through: `apply` changes the file's text as
    // read inside the lock. Its names and values must have passed `IniDocument::refusal`. A
    // change that changes nothing writes nothing (and creates no file).
    bool edit(const std::function<void(IniDocument &doc)> &apply, QString *error = nullptr) const;

private:
    QString m_path;
};

} // namespace ctl

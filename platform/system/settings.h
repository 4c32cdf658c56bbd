#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "controlrt_export.h"

namespace ctl {

// The per-user settings store: application, section and key to a text. Names ignore letter
// case, as the store the controls were written for did. Kept in one file of the run time's
// configuration folder, rewritten atomically on every change.
class CONTROLRT_EXPORT Settings {
public:
    // A value as the store holds it. `Other` is an entry that is not a text where a text, or a
    // group of entries, belongs: the key's value, or the section or application itself.
    struct Stored {
        enum class Kind { Missing, Text, Other };
        Kind kind = Kind::Missing;
        QString text;  // Text: the value; Other: the entry written as JSON ("1200", "null", "[]")
        QString entry; // Other: the name of that entry as stored (the key, section or application)
    };
    static Stored lookup(const QString &application, const QString &section, const QString &key);
    // Several keys of one section, in the order given, from one reading of the store: another
    // program replacing the store meanwhile gives all of them from the old store or all from the
    // new one, never some of each.
    static QList<Stored> lookupKeys(const QString &application, const QString &section,
                                    const QStringList &keys);
    // The text of a key; a key that is missing, or not a text, gives `defaultValue`.
    static QString GetSetting(const QString &application, const QString &section,
                              const QString &key, const QString &defaultValue = {});
    static void SaveSetting(const QString &application, const QString &section, const QString &key,
                            const QString &value);
    // Writes several keys of one section in one write of the store: when the write fails
    // (error 75), the section keeps every key it had.
    static void SaveSettings(const QString &application, const QString &section,
                             const QList<QPair<QString, QString>> &values);
    // Deletes a key, or the whole section when `key` is empty.
    static void DeleteSetting(const QString &application, const QString &section,
                              const QString &key = {});
    static QStringList keys(const QString &application, const QString &section);

    static QString storeFile();
};

} // namespace ctl

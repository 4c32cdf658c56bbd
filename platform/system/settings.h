#pragma once

#include <QString>
#include <QStringList>
#include <utility>

#include "controlrt_export.h"

namespace ctl {

// The per-user settings store: application, section and key to a text. Names ignore letter
// case, as the store the controls were written for did. Kept in one file of the run time's
// configuration folder, rewritten atomically on every change.
class CONTROLRT_EXPORT Settings {
public:
    static QString GetSetting(const QString &application, const QString &section,
                              const QString &key, const QString &defaultValue = {});
    static void SaveSetting(const QString &application, const QString &section, const QString &key,
                            const QString &value);
    // Several keys of one section in one write: all of them are stored, or (error 75) none.
    static void SaveSettings(const QString &application, const QString &section,
                             const QList<std::pair<QString, QString>> &values);
    // Deletes a key, or the whole section when `key` is empty.
    static void DeleteSetting(const QString &application, const QString &section,
                              const QString &key = {});
    static QStringList keys(const QString &application, const QString &section);

    static QString storeFile();
};

} // namespace ctl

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

#include "settings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include "core/automationerror.h"
#include "folders.h"
#include "jsonfile.h"

namespace ctl {

namespace {

QMutex storeMutex;

QJsonObject load()
{
    return readJsonFile(Settings::storeFile());
}

// The stored spelling of a name that matches `name` without regard to case.
QString findKey(const QJsonObject &object, const QString &name)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    return name;
}

} // namespace

QString Settings::storeFile()
{
    return joinPath(folderPath(Folder::Config), "settings.json");
}

QString Settings::GetSetting(const QString &application, const QString &section, const QString &key,
                             const QString &defaultValue)
{
    QMutexLocker lock(&storeMutex);
    const QJsonObject root = load();
    const QJsonObject app = root.value(findKey(root, application)).toObject();
    const QJsonObject sec = app.value(findKey(app, section)).toObject();
    const QJsonValue v = sec.value(findKey(sec, key));
    return v.isString() ? v.toString() : defaultValue;
}

void Settings::SaveSetting(const QString &application, const QString &section, const QString &key,
                           const QString &value)
{
    SaveSettings(application, section, {{key, value}});
}

void Settings::SaveSettings(const QString &application, const QString &section,
                            const QList<QPair<QString, QString>> &values)
{
    QMutexLocker lock(&storeMutex);
    updateJsonFile(storeFile(), [&](QJsonObject &root) {
        const QString appKey = findKey(root, application);
        QJsonObject app = root.value(appKey).toObject();
        const QString secKey = findKey(app, section);
        QJsonObject sec = app.value(secKey).toObject();
        for (const auto &[key, value] : values)
            sec.insert(findKey(sec, key), value);
        app.insert(secKey, sec);
        root.insert(appKey, app);
    });
}

void Settings::DeleteSetting(const QString &application, const QString &section, const QString &key)
{
    QMutexLocker lock(&storeMutex);
    updateJsonFile(storeFile(), [&](QJsonObject &root) {
        const QString appKey = findKey(root, application);
        QJsonObject app = root.value(appKey).toObject();
        const QString secKey = findKey(app, section);
        if (key.isEmpty()) {
            app.remove(secKey);
        } else {
            QJsonObject sec = app.value(secKey).toObject();
            sec.remove(findKey(sec, key));
            app.insert(secKey, sec);
        }
        root.insert(appKey, app);
    });
}

QStringList Settings::keys(const QString &application, const QString &section)
{
    QMutexLocker lock(&storeMutex);
    const QJsonObject root = load();
    const QJsonObject app = root.value(findKey(root, application)).toObject();
    return app.value(findKey(app, section)).toObject().keys();
}

} // namespace ctl

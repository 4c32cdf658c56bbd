/*
 * Keeps per-user settings as a JSON tree (application, then section, then key) in one store file.
 * Reads load the whole store and walk down the three levels, matching each name without regard to
 * case. Writes go through `updateJsonFile`, which rereads the store under its file lock before
 * applying the change. A process-wide mutex makes this process's reads and writes of the store
 * take turns.
 */
#include "settings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include "core/automationerror.h"
#include "folders.h"
#include "jsonfile.h"

namespace ctl {

namespace {

// Held around each whole load or update by every public call that touches the store.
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
    // With no match, the name is returned as passed, so a new entry is stored in the caller's
    // spelling.
    return name;
}

// The entry as JSON text: a document holds only an array or an object, so the value goes into
// an array whose brackets are then taken off.
QString jsonText(const QJsonValue &value)
{
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For example, the number 1200 becomes "[1200]", and dropping the first and last byte leaves
    // "1200". The text "a" keeps its quotes.
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

Settings::Stored other(const QString &entry, const QJsonValue &value)
{
    return {Settings::Stored::Kind::Other, jsonText(value), entry};
}

// Down from the store's root: application, section, key; each level but the key's value an
// object.
Settings::Stored storedIn(const QJsonValue &root, const QString &application,
                          const QString &section, const QString &key)
{
    QJsonValue value = root;
    QString name;
    for (const QString *part : {&application, &section, &key}) {
        // A level that should be an object but is not is reported as `Other`, named after the
        // entry that holds it. If application "App" maps to a number, any lookup under it gives
        // `Other` with entry "App".
        if (!value.isObject())
            return other(name, value);
        name = findKey(value.toObject(), *part);
        value = value.toObject().value(name);
        if (value.isUndefined())
            return {};
    }
    if (!value.isString())
        return other(name, value);
    return {Settings::Stored::Kind::Text, value.toString(), {}};
}

} // namespace

QString Settings::storeFile()
{
    return joinPath(folderPath(Folder::Config), "settings.json");
}

Settings::Stored Settings::lookup(const QString &application, const QString &section,
                                  const QString &key)
{
    // The single key goes through `lookupKeys` so it is read under the same mutex. That list has
    // exactly one entry, so `constFirst` has something to return.
    return lookupKeys(application, section, {key}).constFirst();
}

QList<Settings::Stored> Settings::lookupKeys(const QString &application, const QString &section,
                                             const QStringList &keys)
{
    QMutexLocker lock(&storeMutex);
    const QJsonValue root = load();
    QList<Stored> found;
    for (const QString &key : keys)
        found.append(storedIn(root, application, section, key));
    return found;
}

QString Settings::GetSetting(const QString &application, const QString &section, const QString &key,
                             const QString &defaultValue)
{
    const Stored stored = lookup(application, section, key);
    // `Other` counts as missing here: a number stored at the key gives `defaultValue`.
    return stored.kind == Stored::Kind::Text ? stored.text : defaultValue;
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
        // Each level is taken by its stored spelling when one matches, so a write in another case
        // updates the existing entry instead of adding a twin. A missing or non-object level
        // becomes an empty object.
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
        // An empty key removes the whole section. Otherwise the section is written back even when
        // empty, so a missing application or section is added as an empty object.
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
    // Key names come back in their stored spelling, sorted as `QJsonObject::keys` sorts them.
    return app.value(findKey(app, section)).toObject().keys();
}

} // namespace ctl

/*
 * Keeps the per-user class registry, a JSON file whose "classes" and "pages" objects map class
 * names to absolute library paths, and loads control libraries on demand. registerLibrary loads a
 * library, reads its entry table and records each class, or each property page, under its kind.
 * unregisterLibrary removes the entries with that path. createObject finds a name
 * case-insensitively, loads its library through a process-wide cache keyed by path, and creates
 * the object from the matching entry. One mutex serialises registry file access and library
 * loading; the object itself is created after the mutex is released.
 */
#include "registry.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QMutex>
#include <map>
#include <memory>

#include "classlibrary.h"
#include "control.h"
#include "core/automationerror.h"
#include "system/filelayer.h"
#include "system/folders.h"
#include "system/jsonfile.h"

namespace ctl {

namespace {

// A dynamic property set on every object createObject makes; classNameOf reads it back, so objects
// made any other way give an empty string.
const char *const kClassProperty = "_ctl_className";

// Guards both the registry file and loadedLibraries. loadLibrary takes no lock itself, so its
// callers hold this one.
QMutex registryMutex;

// Libraries stay loaded for the life of the process: their classes' meta-objects and code
// must outlive every object made from them.
// (A QLibrary does not unload on destruction, so the map may go at exit.)
struct Loaded {
    std::unique_ptr<QLibrary> library;
    const LibraryEntry *entry = nullptr;
};

std::map<QString, Loaded> &loadedLibraries()
{
    static std::map<QString, Loaded> libs;
    return libs;
}

const LibraryEntry *loadLibrary(const QString &path, QString *error)
{
    auto &libs = loadedLibraries();
    // A cached path returns its entry without touching the file. A path that failed is not cached,
    // so a later call tries again.
    if (auto it = libs.find(path); it != libs.end())
        return it->second.entry;
    // Loading opens the file: a FIFO or a device at the name would hold the host.
    if (!FileLayer::isRegularFile(path)) {
        if (error)
            *error = QStringLiteral("%1 n'est pas un fichier ordinaire").arg(path);
        return nullptr;
    }
    auto lib = std::make_unique<QLibrary>(path);
    // All symbols are resolved at load, so unresolved dependencies make load() fail here instead
    // of at a later call.
    lib->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!lib->load()) {
        if (error)
            *error = lib->errorString();
        return nullptr;
    }
    // A library that loads but has no entry point is some other library (the run time, a
    // support library): said in words of its own, which scripts/register-all relies on.
    auto entry = reinterpret_cast<CtlLibraryEntryFn>(lib->resolve(CTL_LIBRARY_ENTRY_SYMBOL));
    if (!entry) {
        if (error)
            *error = QStringLiteral("%1 n'est pas une bibliothèque de contrôles (aucun point "
                                    "d'entrée %2)")
                         .arg(path, QLatin1String(CTL_LIBRARY_ENTRY_SYMBOL));
        return nullptr;
    }
    // The entry function is called once per path; its table pointer is kept for every later
    // lookup.
    const LibraryEntry *e = entry();
    libs[path] = Loaded{std::move(lib), e};
    return e;
}

QJsonObject readRegistry()
{
    return readJsonFile(ClassRegistry::registryFile());
}

} // namespace

QString ClassRegistry::registryFile()
{
    return joinPath(folderPath(Folder::Config), "classes.json");
}

QStringList ClassRegistry::registerLibrary(const QString &file)
{
    // An absolute path makes a relative and an absolute name for one library the same key, both in
    // the cache and in the file; unregisterLibrary compares against this same form.
    const QString path = QFileInfo(file).absoluteFilePath();
    if (!QFileInfo::exists(path))
        raiseError(53, QStringLiteral("File not found: %1").arg(file));
    QMutexLocker lock(&registryMutex);
    QString error;
    const LibraryEntry *entry = loadLibrary(path, &error);
    if (!entry)
        raiseError(48, QStringLiteral("Error in loading DLL: %1").arg(error));
    QStringList names;
    updateJsonFile(registryFile(), [&](QJsonObject &root) {
        QJsonObject classes = root.value("classes").toObject();
        QJsonObject pages = root.value("pages").toObject();
        // Cleared first, so names holds only what the last run of the callback added.
        names.clear();
        for (int i = 0; i < entry->classCount; ++i) {
            const QString name = QString::fromUtf8(entry->classes[i].className);
            // A name already in the file is overwritten, so the last library registered for a
            // class wins. Pages are recorded but not returned.
            if (entry->classes[i].propertyPage) {
                pages.insert(name, path);
            } else {
                classes.insert(name, path);
                names << name;
            }
        }
        root.insert("classes", classes);
        root.insert("pages", pages);
    });
    return names;
}

QStringList ClassRegistry::unregisterLibrary(const QString &file)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    QMutexLocker lock(&registryMutex);
    QStringList removed;
    updateJsonFile(registryFile(), [&](QJsonObject &root) {
        removed.clear();
        for (const char *kind : {"classes", "pages"}) {
            QJsonObject entries = root.value(QLatin1String(kind)).toObject();
            // Iterates over a copy of the keys, so removing from entries does not disturb the
            // loop.
            for (const QString &name : entries.keys()) {
                if (entries.value(name).toString() == path) {
                    entries.remove(name);
                    if (QLatin1String(kind) == QLatin1String("classes"))
                        removed << name;
                }
            }
            root.insert(QLatin1String(kind), entries);
        }
    });
    return removed;
}

namespace {

// Reads the file afresh on each call, under the lock, and lists entries in the JSON object's key
// order.
QList<RegisteredClass> registeredEntries(const char *kind)
{
    QMutexLocker lock(&registryMutex);
    const QJsonObject entries = readRegistry().value(QLatin1String(kind)).toObject();
    QList<RegisteredClass> out;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        out << RegisteredClass{it.key(), it.value().toString()};
    return out;
}

} // namespace

QList<RegisteredClass> ClassRegistry::classes()
{
    return registeredEntries("classes");
}

QList<RegisteredClass> ClassRegistry::pages()
{
    return registeredEntries("pages");
}

QObject *ClassRegistry::createObject(const QString &className, QWidget *parent, Start start)
{
    const ClassEntry *found = nullptr;
    {
        QMutexLocker lock(&registryMutex);
        const QJsonObject root = readRegistry();
        QString path;
        QString registered;
        // Pages are searched after classes and the loop never breaks, so the last match wins. If
        // "a.b" matches both a class and a page, the page's path is used.
        for (const char *kind : {"classes", "pages"}) {
            const QJsonObject entries = root.value(QLatin1String(kind)).toObject();
            for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
                if (it.key().compare(className, Qt::CaseInsensitive) == 0) {
                    path = it.value().toString();
                    registered = it.key();
                }
        }
        // An empty path covers both an unknown name and an entry whose path is not a string.
        if (path.isEmpty())
            raiseError(429,
                       QStringLiteral("ActiveX component can't create object: %1").arg(className));
        QString error;
        const LibraryEntry *entry = loadLibrary(path, &error);
        if (!entry)
            raiseError(429, QStringLiteral("ActiveX component can't create object: %1 (%2)")
                                .arg(className, error));
        // Compared exactly against the key's stored spelling. A class gone from the library since
        // registration ends in error 429.
        for (int i = 0; i < entry->classCount; ++i)
            if (registered == QString::fromUtf8(entry->classes[i].className))
                found = &entry->classes[i];
        if (!found)
            raiseError(429,
                       QStringLiteral("ActiveX component can't create object: %1").arg(className));
    }
    // Creation runs outside the lock, so a constructor that itself calls createObject does not
    // block on the non-recursive mutex.
    QObject *object = found->create(parent);
    object->setProperty(kClassProperty, QString::fromUtf8(found->className));
    // Start::Loading skips InitProperties, and objects that are not a Control, such as pages,
    // never get it.
    if (start == Start::New)
        if (auto *control = dynamic_cast<Control *>(object))
            control->InitProperties();
    return object;
}

QString ClassRegistry::classNameOf(const QObject *object)
{
    return object ? object->property(kClassProperty).toString() : QString();
}

} // namespace ctl

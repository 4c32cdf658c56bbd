#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "controlrt_export.h"

class QWidget;

namespace ctl {

struct ClassEntry;

struct RegisteredClass {
    QString className; // "TypeLibrary.Class"
    QString library;   // absolute path of the shared library
};

// The per-user class registry: which library holds which class.
class CONTROLRT_EXPORT ClassRegistry {
public:
    // Records every class and property page of a library (loading it to read its entry
    // point). Error 53 when the file is missing, 48 when it is no control library. Returns the
    // class names (not the pages).
    static QStringList registerLibrary(const QString &path);
    // Removes exactly that library's classes and pages; returns the classes.
    static QStringList unregisterLibrary(const QString &path);
    static QList<RegisteredClass> classes();
    // The property pages of the registered libraries.
    static QList<RegisteredClass> pages();

    // How a new object begins: as a new instance (InitProperties) or as one whose saved
    // properties the caller will read next (no InitProperties).
    enum class Start { New, Loading };
    // Creates an object by class name (a control or a property page), loading its library on
    // first use. Error 429 when the class is not registered or its library cannot be loaded.
    static QObject *createObject(const QString &className, QWidget *parent = nullptr,
                                 Start start = Start::New);

    // The class name an object was created under (empty for other objects).
    static QString classNameOf(const QObject *object);

    // Where the registry lives.
    static QString registryFile();
};

} // namespace ctl

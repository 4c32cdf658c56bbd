#pragma once

#include <QObject>
#include <QWidget>
#include <iterator>
#include <type_traits>

// What a control library tells the run time about itself: its type library's name and, for
// each class, its class name ("TypeLibrary.Class"), meta-object (the members) and factory.
// Each library defines the one C entry point with CTL_DEFINE_LIBRARY.
namespace ctl {

using ClassFactory = QObject *(*)(QWidget *parent);

struct ClassEntry {
    const char *className;         // "Varomel.Florwen"
    const QMetaObject *metaObject; // its members: properties, methods, events
    ClassFactory create;           // a new instance owned by `parent` (may be null)
    bool propertyPage = false;     // a property page the library's controls name, no control
};

struct LibraryEntry {
    const char *typeLibrary;
    int classCount;
    const ClassEntry *classes;
};

template <class T> QObject *createInstance(QWidget *parent)
{
    if constexpr (std::is_base_of_v<QWidget, T>)
        return new T(parent);
    else
        return new T(static_cast<QObject *>(parent));
}

} // namespace ctl

#define CTL_LIBRARY_ENTRY_SYMBOL "ctl_library_entry"
extern "C" {
typedef const ctl::LibraryEntry *(*CtlLibraryEntryFn)();
}

// One class of a library: CTL_CLASS("Varomel", Florwen).
#define CTL_CLASS(typeLibrary, Type)                                                               \
    ctl::ClassEntry                                                                                \
    {                                                                                              \
        typeLibrary "." #Type, &Type::staticMetaObject, &ctl::createInstance<Type>                 \
    }

// One property page of a library: CTL_PAGE("Tessaly", Apparence). Pages are created by name
// like classes but are not offered as controls.
#define CTL_PAGE(typeLibrary, Type)                                                                \
    ctl::ClassEntry                                                                                \
    {                                                                                              \
        typeLibrary "." #Type, &Type::staticMetaObject, &ctl::createInstance<Type>, true           \
    }

// The library's entry point: CTL_DEFINE_LIBRARY("Varomel", CTL_CLASS("Varomel", Florwen)).
#define CTL_DEFINE_LIBRARY(typeLibrary, ...)                                                       \
    extern "C" Q_DECL_EXPORT const ctl::LibraryEntry *ctl_library_entry()                          \
    {                                                                                              \
        static const ctl::ClassEntry classes[] = {__VA_ARGS__};                                    \
        static const ctl::LibraryEntry entry{typeLibrary, int(std::size(classes)), classes};       \
        return &entry;                                                                             \
    }

#pragma once

#include <QFont>
#include <QString>

#include "controlrt_export.h"

class QObject;

namespace ctl {

class PropertyBag;
class Container;

// The life cycle a control shares with its container. A control class derives from QWidget (or
// QObject) and from Control; its constructor is Initialize, its destructor Terminate.
class CONTROLRT_EXPORT Control {
public:
    virtual ~Control();

    // A new instance was placed: give the persisted properties their defaults.
    virtual void InitProperties() {}
    // A saved instance was loaded: read the persisted properties.
    virtual void ReadProperties(PropertyBag &bag) { (void)bag; }
    // The container saves: write the persisted properties.
    virtual void WriteProperties(PropertyBag &bag) { (void)bag; }

    Container *container() const { return m_container; }
    void setContainer(Container *container) { m_container = container; }

    // Reports to the container that a persisted property changed.
    void PropertyChanged(const QString &name);
    // Ambient properties: run mode (true when not in a designer, and with no container) and
    // the container's font.
    bool ambientUserMode() const;
    QFont ambientFont() const;

private:
    Container *m_container = nullptr;
};

// What holds controls: a host form. Hosts derive from it; the defaults are those of a
// running program with no designer.
class CONTROLRT_EXPORT Container {
public:
    virtual ~Container();
    virtual bool userMode() const { return true; }
    virtual QFont ambientFont() const;
    virtual void propertyChanged(Control *control, const QString &name)
    {
        (void)control;
        (void)name;
    }
};

} // namespace ctl

#pragma once

#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "controlrt_export.h"

// Late-bound access to a control's members by published name, as a host sees them.
//
// A class's interface is its own meta-object (Qt's base classes are not part of it):
// - Q_PROPERTY: a plain property (get, and let when writable); DESIGNABLE false when reading it
//   acts, so that a property browser does not read it;
// - Q_INVOKABLE Name(args...): a method, or a property that takes arguments;
// - Q_INVOKABLE let_Name(args..., value): the let of a property with arguments, or of a
//   write-only property;
// - a parameter of a method or event declared as a non-const reference is passed by
//   reference (`QVariant &lr`: optional and by reference);
// - signals: events;
// - Q_CLASSINFO("Published:CppName", "PublishedName"): the published name of a member whose
//   name has letters a C++ name cannot carry.
// A parameter of type QVariant is optional: a missing argument reaches it as QVariant().
// Names are matched without regard to letter case.
namespace ctl {

enum class MemberKind { Property, Method, Event };

struct Member {
    QString name; // published name
    MemberKind kind = MemberKind::Method;
    bool canGet = false;
    bool canLet = false;
    // Reading the property acts (closes a window, say): a property browser, which reads every
    // property to show it, leaves it unread. A Q_PROPERTY declared DESIGNABLE false.
    bool readActs = false;
    int minArgs = 0;
    int maxArgs = 0;
    QStringList parameters; // parameter names; "ByRef " before a by-reference one
};

class CONTROLRT_EXPORT Dispatch {
public:
    // The members of a class, properties first, in declaration order.
    static QList<Member> members(const QMetaObject *meta);
    // The members a container adds to a widget control whose class lacks them: `Left`, `Top`,
    // `Width`, `Height`, `Visible`, `Enabled`, `Move`, `SetFocus`.
    static QList<Member> containerMembers(const QObject *object);

    // Reads a property (with arguments when it takes any).
    static QVariant get(QObject *object, const QString &name, const QVariantList &args = {});
    // Sets a property (with arguments when it takes any).
    static void let(QObject *object, const QString &name, const QVariantList &args,
                    const QVariant &value);
    static void let(QObject *object, const QString &name, const QVariant &value)
    {
        let(object, name, {}, value);
    }
    // Calls a method; a property read when the name is a property. What the method writes into
    // a by-reference parameter is written back into `args` (only where an argument was passed).
    static QVariant call(QObject *object, const QString &name, QVariantList &args);
    // The same with arguments passed by value: what the method writes into them is dropped.
    static QVariant call(QObject *object, const QString &name, const QVariantList &args = {});

    // Converts an argument to a parameter type the way a call does (errors 6, 13, 449).
    static QVariant coerce(const QVariant &value, QMetaType type);
};

// Receives the events of one object. The handler gets the event's published name and its
// arguments; what it writes into a by-reference argument is what the control then sees.
class CONTROLRT_EXPORT EventSink : public QObject {
public:
    using Handler = std::function<void(const QString &event, QVariantList &args)>;

    explicit EventSink(QObject *source, Handler handler, QObject *parent = nullptr);
    // Subscribes to one event by published name, or to all of them when `event` is empty.
    // False when the object has no such event.
    bool subscribe(const QString &event = {});

    int qt_metacall(QMetaObject::Call call, int id, void **argv) override;

private:
    QObject *m_source;
    Handler m_handler;
    QList<QMetaMethod> m_signals; // indexed by our slot number
};

} // namespace ctl

/*
 * Builds a table of a control's published members once per class, under a mutex. The table comes
 * from the meta-object chain below Qt's own classes. Late-bound get, let and call are then
 * resolved against it by lower-cased name. Each argument is converted to its parameter type by
 * coerce, the overload is chosen by argument count, and the call goes through the raw metacall so
 * by-reference values can be written back. When nothing in the class matches, widgets fall back to
 * container members. EventSink maps source signals onto its own slot numbers and passes each
 * emission to a host handler.
 */
#include "dispatch.h"

#include <QHash>
#include <QMetaProperty>
#include <QMutex>
#include <QVarLengthArray>
#include <QWidget>
#include <cfloat>
#include <limits>
#include <memory>
#include <unordered_map>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "records.h"

namespace ctl {

namespace {

const QString kLetPrefix = QStringLiteral("let_");

// Qt's own classes are the base of a control, not part of its interface.
bool isQtClass(const QMetaObject *mo)
{
    // The walk in buildTable stops at the first class whose name is 'Q' followed by an upper-case
    // letter. A class named in that shape contributes no members, and nor does anything above it.
    const char *n = mo->className();
    return n[0] == 'Q' && n[1] >= 'A' && n[1] <= 'Z';
}

QString publishedName(const QMetaObject *meta, const QByteArray &cppName)
{
    // The class info is looked up from the most-derived meta-object, so an entry declared on any
    // class in the chain renames the member. Without an entry, the C++ name is published as it is.
    const QByteArray key = "Published:" + cppName;
    const int i = meta->indexOfClassInfo(key.constData());
    return i >= 0 ? QString::fromUtf8(meta->classInfo(i).value()) : QString::fromLatin1(cppName);
}

bool isByRef(const QMetaMethod &m, int i)
{
    // moc normalizes a const reference to its plain type, so only a non-const reference keeps the
    // trailing '&'.
    return m.parameterTypeName(i).endsWith('&');
}

QMetaType valueType(const QMetaMethod &m, int i)
{
    QMetaType t = m.parameterMetaType(i);
    // A reference type such as "QVariant&" may have no registered meta-type. Stripping the '&' and
    // looking the name up again makes a QVariant reference count as an optional QVariant.
    if (!t.isValid()) {
        QByteArray name = m.parameterTypeName(i);
        if (name.endsWith('&'))
            name.chop(1);
        t = QMetaType::fromName(name);
    }
    return t;
}

// All indices are absolute in the most-derived meta-object. members holds the order
// Dispatch::members reports.
struct ClassTable {
    QHash<QString, int> properties;     // lower-case published name -> property index
    QHash<QString, QList<int>> methods; // -> method indices, fewest parameters first
    QHash<QString, QList<int>> lets;    // let_ methods, by the property's published name
    QHash<QString, int> events;
    QHash<int, QString> eventNames; // signal index -> published name
    QList<Member> members;
};

void addSorted(QList<int> &list, const QMetaObject *meta, int index)
{
    // The new index goes in before the first entry with more parameters, so ties keep their
    // insertion order. For example, counts [1, 3] plus a new 2 gives [1, 2, 3].
    const int n = meta->method(index).parameterCount();
    auto it = std::find_if(list.begin(), list.end(),
                           [&](int j) { return meta->method(j).parameterCount() > n; });
    list.insert(it, index);
}

Member methodMember(const QMetaObject *meta, const QList<int> &indices, const QString &name,
                    MemberKind kind)
{
    Member m;
    m.name = name;
    m.kind = kind;
    const QMetaMethod widest = meta->method(indices.last());
    m.maxArgs = widest.parameterCount();
    m.minArgs = m.maxArgs;
    // Trailing QVariant parameters of the widest overload are optional. For (int a, QVariant b,
    // QVariant c): i=2 gives min 2, i=1 gives min 1, and i=0 stops the loop, so minArgs is 1 and
    // maxArgs is 3.
    for (int i = m.maxArgs - 1; i >= 0 && valueType(widest, i).id() == QMetaType::QVariant; --i)
        m.minArgs = i;
    const QMetaMethod narrowest = meta->method(indices.first());
    // An overload with fewer parameters lowers the minimum further. Alongside a zero-parameter
    // overload, the example above ends with minArgs 0.
    m.minArgs = std::min(m.minArgs, narrowest.parameterCount());
    const QList<QByteArray> names = widest.parameterNames();
    for (int i = 0; i < m.maxArgs; ++i)
        m.parameters << (isByRef(widest, i) ? QStringLiteral("ByRef ") : QString()) +
                            QString::fromLatin1(names.value(i));
    return m;
}

ClassTable buildTable(const QMetaObject *meta)
{
    ClassTable t;
    QList<const QMetaObject *> chain;
    // Prepending puts base classes first, so inherited members are listed before the derived
    // class's own.
    for (const QMetaObject *mo = meta; mo && !isQtClass(mo); mo = mo->superClass())
        chain.prepend(mo);

    QList<QString> methodOrder;
    QList<QString> letOrder;
    for (const QMetaObject *mo : chain) {
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
            const QMetaProperty p = mo->property(i);
            const QString name = publishedName(meta, p.name());
            // When two properties share a lower-case name, the map keeps the later, more derived
            // index, while members lists both.
            t.properties.insert(name.toLower(), i);
            Member m;
            m.name = name;
            m.kind = MemberKind::Property;
            m.canGet = p.isReadable();
            m.canLet = p.isWritable();
            m.readActs = !p.isDesignable();
            t.members << m;
        }
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.access() != QMetaMethod::Public)
                continue;
            const QByteArray cpp = m.name();
            if (m.methodType() == QMetaMethod::Signal) {
                // moc emits cloned copies of a signal for its default arguments. Skipping them
                // leaves one event per signal, the one with all its parameters.
                if (m.attributes() & QMetaMethod::Cloned)
                    continue;
                const QString name = publishedName(meta, cpp);
                t.events.insert(name.toLower(), i);
                // A later signal with the same lower-case name replaces the entry in events.
                // eventNames still keeps both indices.
                t.eventNames.insert(i, name);
                continue;
            }
            // Together with the slot check that follows, only QMetaMethod::Method (Q_INVOKABLE)
            // survives. Constructors are dropped here.
            if (m.methodType() != QMetaMethod::Method && m.methodType() != QMetaMethod::Slot)
                continue;
            if (m.methodType() == QMetaMethod::Slot)
                continue; // slots are plumbing; the interface is Q_INVOKABLE
            if (cpp.startsWith("let_")) {
                // The prefix is stripped before the published-name lookup. The Q_CLASSINFO key for
                // let_Foo is therefore "Published:Foo", the same key as the getter's.
                const QString name = publishedName(meta, cpp.mid(4));
                auto &list = t.lets[name.toLower()];
                // The first overload of a name records its published spelling in declaration
                // order. Later overloads, including those of derived classes, join the same sorted
                // list.
                if (list.isEmpty())
                    letOrder << name;
                addSorted(list, meta, i);
            } else {
                const QString name = publishedName(meta, cpp);
                auto &list = t.methods[name.toLower()];
                if (list.isEmpty())
                    methodOrder << name;
                addSorted(list, meta, i);
            }
        }
    }
    for (const QString &name : methodOrder) {
        Member m = methodMember(meta, t.methods[name.toLower()], name, MemberKind::Method);
        // A method with a matching let_ becomes a read-write property that takes arguments. Its
        // argument counts come from the getter overloads.
        if (t.lets.contains(name.toLower())) {
            m.kind = MemberKind::Property;
            m.canGet = true;
            m.canLet = true;
        }
        t.members << m;
    }
    for (const QString &name : letOrder) {
        // This name was already reported as a property by the method loop.
        if (t.methods.contains(name.toLower()))
            continue;
        Member m = methodMember(meta, t.lets[name.toLower()], name, MemberKind::Property);
        m.canLet = true; // write-only
        // A write-only property hides its trailing value parameter. For let_Caption(int index,
        // QString value): maxArgs 2 becomes 1 and minArgs 2 becomes 1. For let_X(QVariant v),
        // minArgs 0 stays at 0 thanks to the max.
        m.maxArgs -= 1;
        m.minArgs = std::max(0, m.minArgs - 1);
        m.parameters.removeLast();
        t.members << m;
    }
    // Events follow the iteration order of the eventNames hash, not declaration order.
    for (auto it = t.eventNames.constBegin(); it != t.eventNames.constEnd(); ++it) {
        Member m = methodMember(meta, {it.key()}, it.value(), MemberKind::Event);
        t.members << m;
    }
    return t;
}

const ClassTable &table(const QMetaObject *meta)
{
    // Built once per class; controls live on the user-interface thread, but hosts may look
    // classes up from elsewhere.
    static QMutex mutex;
    // Entries live behind unique_ptr, so a rehash does not move a table. The returned reference
    // stays valid after the lock is released. Entries are never removed.
    static std::unordered_map<const QMetaObject *, std::unique_ptr<ClassTable>> tables;
    QMutexLocker lock(&mutex);
    // operator[] inserts a null entry on first lookup, and the table is built in its place.
    auto &entry = tables[meta];
    if (!entry)
        entry = std::make_unique<ClassTable>(buildTable(meta));
    return *entry;
}

// Calls `method` with `args` converted to its parameter types. When `writeBack` is given, what
// the method wrote into a by-reference parameter replaces the argument that was passed for it;
// an argument not passed has nowhere to go, so its written value is dropped.
QVariant invoke(QObject *object, const QMetaMethod &method, const QVariantList &args,
                QVariantList *writeBack = nullptr)
{
    const int n = method.parameterCount();
    QVarLengthArray<QVariant, 8> storage(n);
    QVarLengthArray<void *, 9> argv(n + 1);
    for (int i = 0; i < n; ++i) {
        const QMetaType type = valueType(method, i);
        // An argument not passed reaches coerce as an empty QVariant. coerce turns it into the
        // parameter's value or raises the matching error.
        const QVariant arg = i < args.size() ? args[i] : QVariant();
        storage[i] = Dispatch::coerce(arg, type);
        // argv[0] is the return slot and argv[i+1] the i-th argument. A QVariant parameter
        // receives the QVariant itself; any other parameter receives a pointer to the contained
        // value.
        argv[i + 1] =
            type.id() == QMetaType::QVariant ? static_cast<void *>(&storage[i]) : storage[i].data();
    }
    const QMetaType rt = method.returnMetaType();
    QVariant ret;
    // void, or an unregistered return type, gets no return slot. A QVariant return writes into ret
    // directly. Any other type writes into a default-constructed value of that type held in ret.
    if (rt.id() == QMetaType::Void || !rt.isValid())
        argv[0] = nullptr;
    else if (rt.id() == QMetaType::QVariant)
        argv[0] = &ret;
    else {
        ret = QVariant(rt);
        argv[0] = ret.data();
    }
    // The method is called directly with the raw vector, so a by-reference parameter writes into
    // storage.
    QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, method.methodIndex(), argv.data());
    if (writeBack)
        for (int i = 0; i < n && i < writeBack->size(); ++i)
            if (isByRef(method, i))
                (*writeBack)[i] = storage[i];
    return ret;
}

// The overload that takes `count` arguments, the missing ones being optional.
int pickOverload(const QMetaObject *meta, const QList<int> &candidates, int count)
{
    bool tooFew = false;
    // Candidates are sorted by fewest parameters, so the first one with at least `count`
    // parameters whose remaining parameters are all QVariant wins. With f(int) and f(int, int),
    // count 1 picks f(int) and count 3 gives error 450. With f(int, int) alone, count 1 gives 449.
    for (int index : candidates) {
        const QMetaMethod m = meta->method(index);
        if (m.parameterCount() < count)
            continue;
        bool ok = true;
        for (int i = count; i < m.parameterCount(); ++i)
            if (valueType(m, i).id() != QMetaType::QVariant)
                ok = false;
        if (ok)
            return index;
        tooFew = true;
    }
    raiseError(tooFew ? 449 : 450);
}

// Members every control gets from its container: position and size in twips, visibility.
struct ExtenderProperty {
    const char16_t *name;
    QVariant (*get)(const QWidget *w);
    void (*let)(QWidget *w, const QVariant &value);
};

// Visible reads true unless the widget was hidden explicitly. A widget that is not shown only
// because an ancestor is not shown still reports visible.
const ExtenderProperty kExtenderProperties[] = {
    {u"Left", [](const QWidget *w) { return QVariant(twipsFromPixelsX(w->x())); },
     [](QWidget *w, const QVariant &v) { w->move(pixelsFromTwipsX(toDouble(v)), w->y()); }},
    {u"Top", [](const QWidget *w) { return QVariant(twipsFromPixelsY(w->y())); },
     [](QWidget *w, const QVariant &v) { w->move(w->x(), pixelsFromTwipsY(toDouble(v))); }},
    {u"Width", [](const QWidget *w) { return QVariant(twipsFromPixelsX(w->width())); },
     [](QWidget *w, const QVariant &v) { w->resize(pixelsFromTwipsX(toDouble(v)), w->height()); }},
    {u"Height", [](const QWidget *w) { return QVariant(twipsFromPixelsY(w->height())); },
     [](QWidget *w, const QVariant &v) { w->resize(w->width(), pixelsFromTwipsY(toDouble(v))); }},
    {u"Visible", [](const QWidget *w) { return QVariant(w->isVisible() || !w->isHidden()); },
     [](QWidget *w, const QVariant &v) { w->setVisible(toBool(v)); }},
    {u"Enabled", [](const QWidget *w) { return QVariant(w->isEnabled()); },
     [](QWidget *w, const QVariant &v) { w->setEnabled(toBool(v)); }},
};

const ExtenderProperty *extenderProperty(QObject *object, const QString &lower, QWidget **widget)
{
    *widget = qobject_cast<QWidget *>(object);
    // Objects that are not widgets have no container members.
    if (!*widget)
        return nullptr;
    for (const ExtenderProperty &p : kExtenderProperties)
        if (QStringView(p.name).compare(lower, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

bool extenderGet(QObject *object, const QString &lower, QVariant &out)
{
    QWidget *w = nullptr;
    const ExtenderProperty *p = extenderProperty(object, lower, &w);
    if (p)
        out = p->get(w);
    return p;
}

bool extenderLet(QObject *object, const QString &lower, const QVariant &value)
{
    QWidget *w = nullptr;
    const ExtenderProperty *p = extenderProperty(object, lower, &w);
    if (p)
        p->let(w, value);
    return p;
}

// The container's methods, which `extenderCall` carries out.
const struct ExtenderMethod {
    const char16_t *name;
    int minArgs;
    int maxArgs;
} kExtenderMethods[] = {{u"Move", 1, 4}, {u"SetFocus", 0, 0}};

bool extenderCall(QObject *object, const QString &lower, const QVariantList &args)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (!w)
        return false;
    if (lower == u"move") {
        // Left is required. Top, width and height keep their current pixel values when absent or
        // missing, so Move with one argument only shifts the widget horizontally.
        if (args.isEmpty() || isMissing(args[0]))
            raiseError(449);
        const int x = pixelsFromTwipsX(toDouble(args[0]));
        const int y =
            args.size() > 1 && !isMissing(args[1]) ? pixelsFromTwipsY(toDouble(args[1])) : w->y();
        const int wd = args.size() > 2 && !isMissing(args[2]) ? pixelsFromTwipsX(toDouble(args[2]))
                                                              : w->width();
        const int ht = args.size() > 3 && !isMissing(args[3]) ? pixelsFromTwipsY(toDouble(args[3]))
                                                              : w->height();
        w->setGeometry(x, y, wd, ht);
        return true;
    }
    if (lower == u"setfocus") {
        // Any arguments are ignored.
        w->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

} // namespace

QList<Member> Dispatch::members(const QMetaObject *meta)
{
    return table(meta).members;
}

QList<Member> Dispatch::containerMembers(const QObject *object)
{
    QList<Member> out;
    // Only widgets get container members. A name the class already has as a property, method, let
    // or event is left out.
    if (!qobject_cast<const QWidget *>(object))
        return out;
    const ClassTable &t = table(object->metaObject());
    const auto add = [&](const char16_t *name, MemberKind kind, int minArgs, int maxArgs) {
        Member m;
        m.name = QString::fromUtf16(name);
        const QString lower = m.name.toLower();
        if (t.properties.contains(lower) || t.methods.contains(lower) || t.lets.contains(lower) ||
            t.events.contains(lower))
            return; // the class's own member
        m.kind = kind;
        // Container properties can be both read and written; methods can be neither.
        m.canGet = m.canLet = kind == MemberKind::Property;
        m.minArgs = minArgs;
        m.maxArgs = maxArgs;
        out << m;
    };
    for (const ExtenderProperty &p : kExtenderProperties)
        add(p.name, MemberKind::Property, 0, 0);
    for (const ExtenderMethod &m : kExtenderMethods)
        add(m.name, MemberKind::Method, m.minArgs, m.maxArgs);
    return out;
}

QVariant Dispatch::coerce(const QVariant &value, QMetaType type)
{
    switch (type.id()) {
    case QMetaType::QVariant:
        return value;
    case QMetaType::Short:
        return QVariant::fromValue<short>(toInt16(value));
    case QMetaType::UShort: {
        // Unsigned and 64-bit targets round half to even and then check the range, with error 6
        // when out of range. For UChar, 254.5 gives 254, but 255.5 rounds to 256 and raises error
        // 6.
        const double d = roundHalfEven(toDouble(value));
        if (d < 0 || d > 65535)
            raiseError(6);
        return QVariant::fromValue<ushort>(ushort(d));
    }
    case QMetaType::UChar: {
        const double d = roundHalfEven(toDouble(value));
        if (d < 0 || d > 255)
            raiseError(6);
        return QVariant::fromValue<uchar>(uchar(d));
    }
    case QMetaType::Int:
        return QVariant::fromValue<int>(toInt32(value));
    case QMetaType::Long:
        // Long goes through the 32-bit conversion, whatever the platform's width of long.
        return QVariant::fromValue<long>(toInt32(value));
    case QMetaType::UInt: {
        const double d = roundHalfEven(toDouble(value));
        if (d < 0 || d > double(std::numeric_limits<uint>::max()))
            raiseError(6);
        return QVariant::fromValue<uint>(uint(d));
    }
    case QMetaType::LongLong: {
        const double d = roundHalfEven(toDouble(value));
        // The test is written as the negation of the in-range test, so NaN also raises error 6.
        if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18))
            raiseError(6);
        return QVariant::fromValue<qlonglong>(qlonglong(d));
    }
    case QMetaType::Bool:
        if (isMissing(value))
            raiseError(449);
        return toBool(value);
    case QMetaType::Double:
        return toDouble(value);
    case QMetaType::Float: {
        const double d = toDouble(value);
        if (std::abs(d) > double(FLT_MAX))
            raiseError(6);
        return QVariant::fromValue<float>(float(d));
    }
    case QMetaType::QString:
        if (isMissing(value))
            raiseError(449);
        // An array or an object has no text: a type mismatch, not an empty string.
        if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QVariantMap ||
            value.metaType() == QMetaType::fromType<SafeArray>() ||
            (value.metaType().flags() & QMetaType::PointerToQObject))
            raiseError(13);
        return toText(value);
    default:
        break;
    }
    // Any other type: a missing value raises 449, an exact type match passes through unchanged,
    // and a record type needs a map to build from. Everything else is left to QVariant::convert,
    // with error 13 on failure.
    if (isMissing(value))
        raiseError(449);
    if (value.metaType() == type)
        return value;
    if (const RecordType *record = recordType(type)) {
        if (value.typeId() != QMetaType::QVariantMap)
            raiseError(13);
        return record->fromMap(value.toMap());
    }
    QVariant converted = value;
    if (!converted.convert(type))
        raiseError(13);
    return converted;
}

QVariant Dispatch::get(QObject *object, const QString &name, const QVariantList &args)
{
    const QMetaObject *meta = object->metaObject();
    const ClassTable &t = table(meta);
    const QString lower = name.toLower();
    // Without arguments, a Q_PROPERTY is tried before methods. With arguments, the lookup goes
    // straight to methods, which cover properties that take arguments.
    if (args.isEmpty()) {
        auto p = t.properties.constFind(lower);
        if (p != t.properties.constEnd()) {
            const QMetaProperty prop = meta->property(*p);
            if (!prop.isReadable())
                raiseError(451, QStringLiteral("Property is write-only"));
            return prop.read(object);
        }
    }
    auto m = t.methods.constFind(lower);
    if (m != t.methods.constEnd())
        return invoke(object, meta->method(pickOverload(meta, *m, int(args.size()))), args);
    // A name with only a let_ method is a write-only property, so reading it raises 451 rather
    // than 438.
    if (t.lets.contains(lower))
        raiseError(451, QStringLiteral("Property is write-only"));
    QVariant out;
    // Container properties take no arguments and come last, after the class's own members.
    if (args.isEmpty() && extenderGet(object, lower, out))
        return out;
    raiseError(438);
}

void Dispatch::let(QObject *object, const QString &name, const QVariantList &args,
                   const QVariant &value)
{
    const QMetaObject *meta = object->metaObject();
    const ClassTable &t = table(meta);
    const QString lower = name.toLower();
    if (args.isEmpty()) {
        auto p = t.properties.constFind(lower);
        if (p != t.properties.constEnd()) {
            const QMetaProperty prop = meta->property(*p);
            if (!prop.isWritable())
                raiseError(383, QStringLiteral("Property is read-only"));
            // The value is converted to the property's own type, so a mismatch raises coerce's
            // error instead of failing silently in write.
            prop.write(object, coerce(value, prop.metaType()));
            return;
        }
    }
    auto l = t.lets.constFind(lower);
    if (l != t.lets.constEnd()) {
        QVariantList all = args;
        const QMetaMethod probe = meta->method(l->last());
        // The value is the last parameter, whatever optional arguments precede it.
        while (all.size() < probe.parameterCount() - 1)
            all << QVariant();
        all << value;
        invoke(object, meta->method(pickOverload(meta, *l, int(all.size()))), all);
        return;
    }
    // A known name with no let path is read-only. This includes a plain property given arguments
    // and a method with no matching let_.
    if (t.properties.contains(lower) || t.methods.contains(lower))
        raiseError(383, QStringLiteral("Property is read-only"));
    // Container properties are only set without arguments.
    if (args.isEmpty() && extenderLet(object, lower, value))
        return;
    raiseError(438);
}

QVariant Dispatch::call(QObject *object, const QString &name, const QVariantList &args)
{
    // The caller's list is left untouched; by-reference writes go into the copy and are lost.
    QVariantList copy = args;
    return call(object, name, copy);
}

QVariant Dispatch::call(QObject *object, const QString &name, QVariantList &args)
{
    const QMetaObject *meta = object->metaObject();
    const ClassTable &t = table(meta);
    const QString lower = name.toLower();
    auto m = t.methods.constFind(lower);
    if (m != t.methods.constEnd())
        return invoke(object, meta->method(pickOverload(meta, *m, int(args.size()))), args, &args);
    // Move and SetFocus are tried before falling back to get. That fallback is how a property read
    // is done through call, and it ends in 438 for an unknown name.
    if (extenderCall(object, lower, args))
        return {};
    return get(object, name, args);
}

EventSink::EventSink(QObject *source, Handler handler, QObject *parent)
    : QObject(parent), m_source(source), m_handler(std::move(handler))
{}

bool EventSink::subscribe(const QString &event)
{
    const QMetaObject *meta = m_source->metaObject();
    const ClassTable &t = table(meta);
    QList<int> indices;
    if (event.isEmpty())
        indices = t.eventNames.keys();
    else if (auto it = t.events.constFind(event.toLower()); it != t.events.constEnd())
        indices << *it;
    else
        return false;
    for (int index : indices) {
        // Slot numbers start past QObject's own methods, which qt_metacall subtracts again.
        // Subscribing twice to the same event gives it two slots, so the handler runs twice.
        const int slot = int(m_signals.size());
        m_signals << meta->method(index);
        // A direct connection runs the handler during the emit. By-reference values are then
        // written back before the signal returns to the control.
        QMetaObject::connect(m_source, index, this, QObject::staticMetaObject.methodCount() + slot,
                             Qt::DirectConnection);
    }
    return true;
}

int EventSink::qt_metacall(QMetaObject::Call call, int id, void **argv)
{
    // QObject handles and subtracts its own method range. A negative id means the call was
    // consumed there.
    id = QObject::qt_metacall(call, id, argv);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod)
        return id;
    // An id past our slots is not ours to handle.
    if (id >= m_signals.size())
        return -1;
    const QMetaMethod signal = m_signals[id];
    const int n = signal.parameterCount();
    QVariantList args;
    args.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QMetaType type = valueType(signal, i);
        if (type.id() == QMetaType::QVariant)
            args << *static_cast<const QVariant *>(argv[i + 1]);
        else
            args << QVariant(type, argv[i + 1]);
    }
    try {
        m_handler(table(m_source->metaObject()).eventNames.value(signal.methodIndex()), args);
        // argv points at the emitter's own variables. Each by-reference value is converted back to
        // its parameter type, and the old value is destroyed before the new one is constructed in
        // its place.
        for (int i = 0; i < n && i < args.size(); ++i) {
            if (!isByRef(signal, i))
                continue;
            const QMetaType type = valueType(signal, i);
            const QVariant v = Dispatch::coerce(args[i], type);
            type.destruct(argv[i + 1]);
            type.construct(argv[i + 1], type.id() == QMetaType::QVariant
                                            ? static_cast<const void *>(&v)
                                            : v.constData());
        }
    } catch (const std::exception &e) {
        // An event handler of the host must not unwind through the control that raised it.
        qWarning("event handler failed: %s", e.what());
    }
    // Returning -1 tells Qt the call was handled.
    return -1;
}

} // namespace ctl

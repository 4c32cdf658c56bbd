/*
 * Converts a script value into a QVariant by recursing through convert, convertArray and
 * convertObject. enter pushes each container onto m_open and removeLast pops it after a successful
 * walk, while count adds to one running element total for the whole conversion. checked follows
 * every member read, so a getter that threw becomes error 13 at once.
 */
#include "scriptvariant.h"

#include <QDateTime>
#include <QJSManagedValue>
#include <QJSValueIterator>
#include <QUrl>
#include <cmath>
#include <utility>

#include "core/automationerror.h"
#include "core/variants.h"
#include "form.h"
#include "scripthost.h"

namespace {

// The shared exit for every value with no variant form; raiseError does not return.
[[noreturn]] void noVariantForm()
{
    ctl::raiseError(13);
}

} // namespace

ScriptVariant::ScriptVariant(QJSEngine &engine, QJSValue classify)
    : m_engine(engine), m_classify(std::move(classify))
{}

QVariant ScriptVariant::convert(const QJSValue &value)
{
    // The managed view gives the exact JavaScript type and the object checks below without
    // converting the value first.
    const QJSManagedValue v(value, &m_engine);
    switch (v.type()) {
    case QJSManagedValue::Undefined:
        return {};
    case QJSManagedValue::Boolean:
        return v.toBoolean();
    case QJSManagedValue::Number: {
        const double d = v.toNumber();
        // An integral number whose magnitude fits becomes int: 3.0 gives int 3, while 3.5 and
        // 4294967296.0 stay double, and so does -2147483648, whose magnitude is one too large; NaN
        // fails the floor test and infinity fails the bound.
        if (d == std::floor(d) && std::abs(d) <= 2147483647.0)
            return int(d);
        return d;
    }
    case QJSManagedValue::String:
        return v.toString();
    case QJSManagedValue::Symbol:
    case QJSManagedValue::Function:
        noVariantForm();
    // Null also has type Object, so it is told apart below.
    case QJSManagedValue::Object:
        break;
    }
    if (v.isNull())
        return ctl::nullVariant();
    // A script array face yields its array, an object face yields the control behind it, and any
    // other QObject passes as itself.
    if (v.isQObject()) {
        QObject *o = v.toQObject();
        if (auto *a = qobject_cast<ScriptArray *>(o))
            return QVariant::fromValue(a->array());
        if (auto *s = qobject_cast<ScriptObject *>(o))
            return QVariant::fromValue<QObject *>(s->target());
        return QVariant::fromValue(o);
    }
    if (v.isVariant())
        return v.toVariant();
    if (v.isDate())
        return v.toDateTime();
    if (v.isUrl())
        return v.toUrl();
    if (v.isRegularExpression())
        noVariantForm();
    if (v.isArray())
        return convertArray(v, value);
    // A proxy's traps would run script code at each step of the walk, and could answer
    // differently each time.
    const QJSValue kind = m_classify.call({value});
    if (kind.isBool())
        noVariantForm();
    if (auto *face = qobject_cast<ScriptObject *>(kind.toQObject()))
        return QVariant::fromValue<QObject *>(face->target());
    return convertObject(v, value);
}

bool ScriptVariant::isBox(const QJSValue &value)
{
    const QJSManagedValue v(value, &m_engine);
    if (v.type() != QJSManagedValue::Object || v.isNull() || v.isQObject() || v.isVariant() ||
        v.isArray() || v.isDate() || v.isUrl() || v.isRegularExpression() || v.isError())
        return false;
    // Only a value that owns `value` itself counts as a box; one that inherits it through its
    // prototype does not.
    return m_classify.call({value}).isUndefined() && v.hasOwnProperty(QStringLiteral("value"));
}

QVariant ScriptVariant::convertBoxed(const QJSValue &box)
{
    const QJSManagedValue b(box, &m_engine);
    return convert(checked(b.property(QStringLiteral("value"))));
}

QVariant ScriptVariant::convertArray(const QJSManagedValue &array, const QJSValue &value)
{
    // The container is entered before its length is read, so an array that holds itself fails
    // before any recursion.
    enter(value);
    const double length = array.property(QStringLiteral("length")).toNumber();
    // The declared length is counted in full before the loop, so an array claiming two million
    // elements fails with error 7 without reading one.
    count(length);
    QVariantList list;
    list.reserve(qsizetype(length));
    for (quint32 i = 0; i < quint32(length); ++i)
        list << convert(checked(array.property(i)));
    m_open.removeLast();
    return list;
}

QVariant ScriptVariant::convertObject(const QJSManagedValue &object, const QJSValue &value)
{
    enter(value);
    QVariantMap map;
    QJSValueIterator it(value);
    while (it.hasNext()) {
        it.next();
        // Each member counts as it is met, so the cap can stop a large object partway through.
        count(1);
        const QString name = it.name();
        map.insert(name, convert(checked(object.property(name))));
    }
    m_open.removeLast();
    return map;
}

QJSValue ScriptVariant::checked(QJSValue member)
{
    if (m_engine.hasError()) {
        // The getter's exception is cleared from the engine before error 13 is raised.
        m_engine.catchError();
        noVariantForm();
    }
    return member;
}

void ScriptVariant::enter(const QJSValue &container)
{
    // Only the open chain is compared: a container reached twice along separate branches passes,
    // and is counted twice.
    for (const QJSValue &outer : std::as_const(m_open))
        if (outer.strictlyEquals(container))
            ctl::raiseError(5, QStringLiteral("Invalid procedure call or argument: a value that "
                                              "contains itself"));
    // The stack already holds 64 containers when the 65th arrives, so that one raises error 5.
    if (m_open.size() >= kMaxNesting)
        ctl::raiseError(5, QStringLiteral("Invalid procedure call or argument: values nested "
                                          "more than %1 deep")
                               .arg(kMaxNesting));
    m_open.append(container);
}

void ScriptVariant::count(double elements)
{
    // The negated test also rejects NaN, and comparing against the room left avoids adding first:
    // with 999,999 counted, 1 passes and 2 fails.
    if (!(elements <= double(kMaxElements) - m_elements))
        ctl::raiseError(7);
    m_elements += elements;
}

/*
 * Runs JavaScript programs against automation controls through a QJSEngine. The constructor
 * installs script globals, a face factory that wraps host objects in proxies, and a call-back
 * trampoline. wrap gives each QObject one cached face over a ScriptObject, whose get, let and call
 * forward to ctl::Dispatch and answer failures as error records; the face turns those records into
 * exceptions. ScriptArray, HostApi and ScriptForm expose arrays, host services and forms, raising
 * C++ exceptions into the script with throwCurrent. runFile or runSource evaluates a program,
 * settles promises, and reports unfit unattended answers and failed call-backs through the exit
 * status.
 */
#include "scripthost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <utility>

#include "automation/dispatch.h"
#include "automation/records.h"
#include "automation/registry.h"
#include "core/automationerror.h"
#include "form.h"
#include "forms/modal.h"
#include "forms/unattended.h"
#include "propertypagesdialog.h"
#include "scriptpromises.h"
#include "scriptvariant.h"
#include "system/folders.h"

namespace {

// The JavaScript faces of controls: plain properties read and set as fields, methods and
// properties that take arguments called as functions, events as `obj.Event.connect(fn)`;
// `$get`, `$let` and `$call` reach any member by name (`$let(name, args..., value)`).
// A value is known by what it answers for a key of the host's own (`classify`): a face, its
// raw object; a proxy a script made, true (its handler is seen through one that answers the
// key first, so no trap of the script's runs; a revoked one throws); anything else, nothing.
const char *const kFaces = R"JS(
(function(g) {
  var EngineProxy = g.Proxy;
  var key = Symbol('host value kind');
  function seen(handler) {
    if (handler === null || (typeof handler !== 'object' && typeof handler !== 'function'))
      return handler; // the engine refuses it
    return new EngineProxy(handler, {
      get: function(h, name) {
        if (name !== 'get') return h[name];
        var own = h.get;
        return function(t, prop, receiver) {
          if (prop === key) return true;
          return own === undefined || own === null ? Reflect.get(t, prop, receiver)
                                                   : own.call(h, t, prop, receiver);
        };
      }
    });
  }
  function ScriptProxy(target, handler) {
    if (new.target === undefined) throw new TypeError('Constructor Proxy requires new');
    return new EngineProxy(target, seen(handler));
  }
  ScriptProxy.revocable = function(target, handler) {
    return EngineProxy.revocable(target, seen(handler));
  };
  g.Proxy = ScriptProxy;

  var slice = Array.prototype.slice;
  var languageNames = ['constructor', 'length'];
  // Dispatch answers a failure with a record; it becomes the script's exception here, so that
  // it is raised the same way on every path through the face.
  function checked(r) {
    if (r !== null && typeof r === 'object' && r.__ctlError === true) {
      var e = new Error(r.description);
      e.number = r.number; e.description = r.description; e.source = r.source;
      e.member = r.member;
      throw e;
    }
    return r;
  }
  // In a call (`obj.Misspelt()`) the engine puts a TypeError of its own (the property is not
  // a function) in place of the error the trap of the face raised: such a TypeError answers
  // the number, description and source of that error.
  var refused = { message: null, error: null };
  function refuse(prop, record) {
    try {
      return checked(record);
    } catch (e) {
      refused = { message: 'Property \'' + prop + '\' of object ' + String(e) + ' is not a function',
                  error: e };
      throw e;
    }
  }
  ['number', 'description', 'source', 'member'].forEach(function(field) {
    Object.defineProperty(TypeError.prototype, field, {
      configurable: true,
      get: function() {
        return this.message === refused.message ? refused.error[field] : undefined;
      },
      set: function(v) {
        Object.defineProperty(this, field, { value: v, writable: true, enumerable: true,
                                             configurable: true });
      }
    });
  });
  function face(raw) {
    // Members by lower-case name, with nothing inherited (no `constructor` of Object).
    var info = Object.assign(Object.create(null), raw.memberInfo());
    return new EngineProxy({}, {
      get: function(t, prop) {
        if (prop === key) return raw;
        if (typeof prop !== 'string') return undefined;
        switch (prop) {
          case '__ctlObject': return raw;
          case '__ctlError': return undefined; // asked of every answer (see checked)
          case '$className': return raw.className;
          case '$get': return function(name) { return checked(raw.get(name, slice.call(arguments, 1))); };
          case '$let': return function(name) {
            var a = slice.call(arguments, 1); var v = a.pop(); checked(raw.let(name, a, v)); };
          case '$call': return function(name) { return checked(raw.call(name, slice.call(arguments, 1))); };
          case 'toString': return function() { return '[' + raw.className + ']'; };
          case 'then': case 'valueOf': case 'toJSON': return undefined;
        }
        var m = info[prop.toLowerCase()];
        if (m && m.kind === 'event')
          return { connect: function(fn) {
            if (!raw.connectEvent(prop, fn)) throw new Error('No event ' + prop); } };
        if (m && (m.kind === 'method' || m.maxArgs > 0))
          return function() { return checked(raw.call(prop, slice.call(arguments))); };
        // A name the class and its container lack is misspelt: reading it raises 438 (what
        // dispatch answers for it), but for the names the language itself asks of any object,
        // which find nothing.
        if (!m && languageNames.indexOf(prop) >= 0) return undefined;
        if (!m) return refuse(prop, raw.get(prop, []));
        return checked(raw.get(prop, []));
      },
      set: function(t, prop, value) { checked(raw.let(prop, [], value)); return true; },
      has: function(t, prop) { return typeof prop === 'string' && prop.toLowerCase() in info; }
    });
  }
  return {
    face: face,
    classify: function(v) { try { return v[key]; } catch (e) { return true; } }
  };
})
)JS";

// Called with the global object as `this`, the PrintSink as `host` and the HostApi as `api`.
// assertEqual compares with === and recurses only into arrays, so two equal plain objects differ
// and NaN never equals NaN. Host.answer feeds each argument to api.answer on its own, which lifts
// the four-value limit of HostApi::answer: Host.answer(1,2,3,4,5) makes five calls.
const char *const kGlobals = R"JS(
(function(host, api) {
  var g = this;
  g.print = function() {
    host.printLine(Array.prototype.map.call(arguments, function(a) { return String(a); }).join(' '));
  };
  g.CreateObject = function(name) { return host.CreateObject(name); };
  // Checks for test scripts: a failed one throws, so the script ends with status 1.
  function same(a, b) {
    if (a === b) return true;
    if (Array.isArray(a) && Array.isArray(b))
      return a.length === b.length && a.every(function(x, i) { return same(x, b[i]); });
    return false;
  }
  g.assertTrue = function(cond, msg) { if (!cond) throw new Error('assertion failed: ' + (msg || '')); };
  g.assertEqual = function(actual, expected, msg) {
    if (!same(actual, expected))
      throw new Error('assertion failed: ' + (msg ? msg + ': ' : '') + 'expected ' +
                      JSON.stringify(expected) + ', got ' + JSON.stringify(actual));
  };
  // Runs fn, which must raise the automation error `number`; returns the error.
  g.assertThrows = function(fn, number, msg) {
    try { fn(); } catch (e) {
      if (number !== undefined && e.number !== number)
        throw new Error('assertion failed: ' + (msg ? msg + ': ' : '') + 'expected error ' + number +
                        ', got ' + (e.number !== undefined ? e.number + ' ' + e.description : e));
      return e;
    }
    throw new Error('assertion failed: ' + (msg ? msg + ': ' : '') + 'no error raised');
  };
  g.Host = new Proxy(api, {
    get: function(t, prop) {
      if (prop === 'answer') return function() {
        for (var i = 0; i < arguments.length; ++i) api.answer(arguments[i]); };
      return t[prop];
    },
    set: function(t, prop, v) { t[prop] = v; return true; }
  });
})
)JS";

// The host calls a script's function back (an event handler, a timer's) as a program of its
// own, `__hostCallBack()`, so that the engine reports the stack of whatever it throws; the
// function and its arguments wait here until then. What the function returned is kept in the
// record the preparation gives, marked `returned` (a function may return an error without
// throwing it).
const char *const kCallBack = R"JS(
(function(g) {
  var pending = null;
  Object.defineProperty(g, '__hostCallBack', { value: function() {
    var call = pending;
    pending = null;
    call.outcome.value = call.fn.apply(undefined, call.args);
    call.outcome.returned = true;
  } });
  return function(fn, args) {
    pending = { fn: fn, args: args, outcome: { returned: false } };
    return pending.outcome;
  };
})
)JS";

// Writes the text as UTF-8 followed by a newline, and flushes after each line so nothing waits in
// the buffer.
void writeLine(FILE *f, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    std::fputc('\n', f);
    std::fflush(f);
}

} // namespace

// --- ScriptObject ---------------------------------------------------------------------------

namespace {

// An object's name as scripts know it: the class a script created it by, or, for an object a
// control returned, its class's own name without the implementation's namespace.
QString scriptClassName(const QObject *object)
{
    // A registered name comes first, and a null object returns whatever the registry gave.
    // Otherwise the meta-object name loses everything up to its last "::": "ctl::TextBox" gives
    // "TextBox", and "Label" stays "Label".
    const QString n = ctl::ClassRegistry::classNameOf(object);
    if (!n.isEmpty() || !object)
        return n;
    const QString full = QString::fromLatin1(object->metaObject()->className());
    const qsizetype colons = full.lastIndexOf(QLatin1String("::"));
    return colons < 0 ? full : full.mid(colons + 2);
}

} // namespace

// The name is kept: an object that has ended (a control of a closed form) is still named in
// the errors its members raise.
ScriptObject::ScriptObject(ScriptHost *host, QObject *target)
    : QObject(host), m_host(host), m_target(target), m_className(scriptClassName(target))
{}

QString ScriptObject::memberName(const QString &name) const
{
    // "Lib.Button" and "Caption" give "Lib.Button.Caption". With no class name, errors are
    // labelled with the bare member name.
    return m_className.isEmpty() ? name : m_className + QLatin1Char('.') + name;
}

QJSValue ScriptObject::memberInfo() const
{
    // Keyed by lower-case name, which is how the face looks names up. A container member with the
    // same lowered name as a class member comes second and overwrites it. A gone target gives an
    // empty object, so its face sends every name to get, which raises 424.
    QJSValue info = m_host->engine().newObject();
    if (!m_target)
        return info;
    for (const ctl::Member &m : ctl::Dispatch::members(m_target->metaObject()) +
                                    ctl::Dispatch::containerMembers(m_target)) {
        QJSValue o = m_host->engine().newObject();
        o.setProperty("name", m.name);
        // Every kind other than property and event is reported as a method.
        o.setProperty("kind", m.kind == ctl::MemberKind::Property ? "property"
                              : m.kind == ctl::MemberKind::Event  ? "event"
                                                                  : "method");
        o.setProperty("minArgs", m.minArgs);
        o.setProperty("maxArgs", m.maxArgs);
        info.setProperty(m.name.toLower(), o);
    }
    return info;
}

namespace {

// The arguments of a call, the boxes unwrapped; `boxes` receives the index of each box.
QVariantList argList(ScriptHost *host, const QJSValue &args, QList<quint32> *boxes = nullptr)
{
    // Example: [1, missing, box, missing] keeps three values, because the box at index 2 stops the
    // trim. [1, missing, missing] gives [1]. A missing value between given ones stays.
    QVariantList out;
    const quint32 n = args.property("length").toUInt();
    // Index just past the last box; trailing missing values are trimmed only after it.
    quint32 lastBox = 0;
    for (quint32 i = 0; i < n; ++i) {
        const QJSValue arg = args.property(i);
        if (host->isBox(arg)) {
            out << host->boxedVariant(arg);
            lastBox = i + 1;
            if (boxes)
                *boxes << i;
        } else {
            out << host->toVariant(arg);
        }
    }
    // Trailing missing arguments are simply not given; a box is given even when empty, since
    // it is there to receive a value.
    while (out.size() > lastBox && ctl::isMissing(out.last()))
        out.removeLast();
    return out;
}

void targetGone()
{
    // Raised by get, let and call when the wrapped object no longer exists.
    ctl::raiseError(424, QStringLiteral("Object required"));
}

} // namespace

QJSValue ScriptObject::get(const QString &name, const QJSValue &args)
{
    // Failures never throw into the engine. They come back as a record marked __ctlError, which
    // the face's checked turns into the script's exception.
    try {
        if (!m_target)
            targetGone();
        const QJSValue value =
            m_host->toScript(ctl::Dispatch::get(m_target, name, argList(m_host, args)));
        // Unfit unattended answers taken during the call replace even a good value with an error
        // record. Taking them also clears them, so each is reported once.
        return m_host->unfitAnswerRecord().value_or(value);
    } catch (...) {
        return m_host->unfitAnswerRecord().value_or(m_host->currentErrorRecord(memberName(name)));
    }
}

QJSValue ScriptObject::let(const QString &name, const QJSValue &args, const QJSValue &value)
{
    try {
        if (!m_target)
            targetGone();
        ctl::Dispatch::let(m_target, name, argList(m_host, args), m_host->toVariant(value));
        // Emitted only after the set succeeded.
        emit m_host->controlTouched(m_target);
        return m_host->unfitAnswerRecord().value_or(QJSValue());
    } catch (...) {
        return m_host->unfitAnswerRecord().value_or(m_host->currentErrorRecord(memberName(name)));
    }
}

QJSValue ScriptObject::call(const QString &name, const QJSValue &args)
{
    try {
        if (!m_target)
            targetGone();
        QList<quint32> boxes;
        QVariantList list = argList(m_host, args, &boxes);
        const QVariant result = ctl::Dispatch::call(m_target, name, list);
        // Dispatch::call may change entries of the list in place. Each box's `value` receives the
        // new value, which is how a script sees by-reference results.
        for (quint32 i : boxes)
            args.property(i).setProperty(QStringLiteral("value"), m_host->toScript(list[i]));
        // Checked again because the call itself may have ended the target.
        if (m_target)
            emit m_host->controlTouched(m_target);
        return m_host->unfitAnswerRecord().value_or(m_host->toScript(result));
    } catch (...) {
        return m_host->unfitAnswerRecord().value_or(m_host->currentErrorRecord(memberName(name)));
    }
}

bool ScriptObject::connectEvent(const QString &event, const QJSValue &handler)
{
    // Returning false here, or from subscribe, makes the face throw "No event".
    if (!m_target || !handler.isCallable())
        return false;
    QList<bool> byRef;
    // Each parameter of a matching event declared "ByRef " marks its position for boxing.
    for (const ctl::Member &m : ctl::Dispatch::members(m_target->metaObject()))
        if (m.kind == ctl::MemberKind::Event && m.name.compare(event, Qt::CaseInsensitive) == 0)
            for (const QString &p : m.parameters)
                byRef << p.startsWith(QLatin1String("ByRef "));
    ScriptHost *host = m_host;
    // The sink is a child of this ScriptObject, so it ends with it.
    auto *sink = new ctl::EventSink(
        m_target,
        [host, handler, byRef](const QString &, QVariantList &args) {
            QJSValueList jsArgs;
            for (qsizetype i = 0; i < args.size(); ++i) {
                // A by-reference argument reaches the handler as an object whose `value` the
                // handler may change.
                if (byRef.value(i)) {
                    QJSValue box = host->engine().newObject();
                    box.setProperty("value", host->toScript(args[i]));
                    jsArgs << box;
                } else {
                    jsArgs << host->toScript(args[i]);
                }
            }
            // A handler that throws is reported and marks the run failed; the boxes are read back
            // either way.
            host->callBack(handler, jsArgs, QStringLiteral("event handler"));
            for (qsizetype i = 0; i < args.size(); ++i)
                if (byRef.value(i)) {
                    // A value the control cannot take leaves the argument as it was.
                    try {
                        args[i] = host->boxedVariant(jsArgs[i]);
                    } catch (const ctl::AutomationError &e) {
                        host->noteCallBackFailure(QStringLiteral("event handler"),
                                                  QString::fromUtf8(e.what()));
                    }
                }
        },
        this);
    return sink->subscribe(event);
}

// --- ScriptArray ----------------------------------------------------------------------------

ScriptArray::ScriptArray(ScriptHost *host, ctl::SafeArray array)
    : QObject(host), m_host(host), m_array(std::move(array))
{}

QJSValue ScriptArray::lbound(int dimension) const
{
    try {
        return m_array.lbound(dimension);
    } catch (...) {
        // throwCurrent only sets the engine's pending exception and returns, so the empty value
        // after it is still returned and then discarded by the engine.
        m_host->throwCurrent();
    }
    return {};
}

QJSValue ScriptArray::ubound(int dimension) const
{
    try {
        return m_array.ubound(dimension);
    } catch (...) {
        m_host->throwCurrent();
    }
    return {};
}

QJSValue ScriptArray::itemAt(const QList<int> &subscripts) const
{
    try {
        return m_host->toScript(m_array.at(subscripts));
    } catch (...) {
        m_host->throwCurrent();
    }
    return {};
}

QJSValue ScriptArray::item(int i) const
{
    return itemAt({i});
}
QJSValue ScriptArray::item(int i, int j) const
{
    return itemAt({i, j});
}
QJSValue ScriptArray::item(int i, int j, int k) const
{
    return itemAt({i, j, k});
}

QJSValue ScriptArray::toArray() const
{
    // Flattens every dimension into one script array, in the order values() keeps the elements.
    QJSValue out = m_host->engine().newArray(quint32(m_array.size()));
    for (qsizetype i = 0; i < m_array.size(); ++i)
        out.setProperty(quint32(i), m_host->toScript(m_array.values()[i]));
    return out;
}

// --- HostApi --------------------------------------------------------------------------------

HostApi::HostApi(ScriptHost *host) : QObject(host), m_host(host) {}

bool HostApi::unattended() const
{
    return ctl::Unattended::enabled();
}
void HostApi::setUnattended(bool on)
{
    ctl::Unattended::setEnabled(on);
}
QStringList HostApi::args() const
{
    return m_host->args();
}

void HostApi::answer(const QJSValue &a, const QJSValue &b, const QJSValue &c, const QJSValue &d)
{
    try {
        // Up to four values are queued in order, and undefined ones are skipped. A value that
        // cannot be converted raises into the script after the values before it were already
        // queued.
        for (const QJSValue *v : {&a, &b, &c, &d})
            if (!v->isUndefined())
                ctl::Unattended::queueAnswer(m_host->toVariant(*v));
    } catch (...) {
        m_host->throwCurrent();
    }
}

QJSValue HostApi::shown() const
{
    // Each recorded ctl::Shown entry becomes a plain object with the same fields, and its enabled
    // and checked lists become arrays of booleans.
    const QList<ctl::Shown> list = ctl::Unattended::shown();
    QJSValue out = m_host->engine().newArray(quint32(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJSValue o = m_host->engine().newObject();
        o.setProperty("kind", list[i].kind);
        o.setProperty("title", list[i].title);
        o.setProperty("prompt", list[i].prompt);
        o.setProperty("icon", list[i].icon);
        QJSValue buttons = m_host->engine().newArray(quint32(list[i].buttons.size()));
        for (qsizetype j = 0; j < list[i].buttons.size(); ++j)
            buttons.setProperty(quint32(j), list[i].buttons[j]);
        o.setProperty("buttons", buttons);
        for (const auto &[name, flags] :
             {std::pair{"enabled", &list[i].enabled}, std::pair{"checked", &list[i].checked}}) {
            QJSValue array = m_host->engine().newArray(quint32(flags->size()));
            for (qsizetype j = 0; j < flags->size(); ++j)
                array.setProperty(quint32(j), flags->at(j));
            o.setProperty(QString::fromLatin1(name), array);
        }
        out.setProperty(quint32(i), o);
    }
    return out;
}

void HostApi::clearShown()
{
    ctl::Unattended::clearShown();
}

void HostApi::pump(int ms)
{
    // Zero or a negative count processes pending events once; a positive count pumps for that many
    // milliseconds.
    if (ms <= 0)
        ctl::DoEvents();
    else
        ctl::pump(ms);
    // Unfit answers taken while pumping have no control call to report them, so they are thrown
    // into the script here.
    if (const auto failure = m_host->unfitAnswerRecord())
        m_host->engine().throwError(QJSValue::GenericError,
                                    failure->property("description").toString());
}

QJSValue HostApi::newForm()
{
    return m_host->wrapForm(m_host->newForm());
}

QJSValue HostApi::loadForm(const QString &path)
{
    // Made through newForm before loading, so the host keeps the form and later ends it even when
    // load fails.
    Form *form = m_host->newForm();
    try {
        form->load(path);
    } catch (...) {
        m_host->throwCurrent();
        return {};
    }
    return m_host->wrapForm(form);
}

bool HostApi::writeFile(const QString &path, const QString &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Each character is written as one Latin-1 byte. The result is true only when as many bytes
    // were written as there are characters.
    return f.write(bytes.toLatin1()) == bytes.size();
}

QJSValue HostApi::readFile(const QString &path) const
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QJSValue(QJSValue::NullValue);
    // Reads bytes as characters one to one, mirroring writeFile. Returns null when the file cannot
    // be opened.
    return QString::fromLatin1(f.readAll());
}

bool HostApi::exists(const QString &path) const
{
    return QFileInfo::exists(path);
}
bool HostApi::remove(const QString &path) const
{
    // A directory is removed with all its contents.
    return QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
}
bool HostApi::mkdir(const QString &path) const
{
    return QDir().mkpath(path);
}
QString HostApi::env(const QString &name) const
{
    return qEnvironmentVariable(name.toUtf8());
}

QString HostApi::folder(const QString &which) const
{
    // Keys match exactly, case included; an unknown key gives an empty string.
    static const QHash<QString, ctl::Folder> map = {
        {"temp", ctl::Folder::Temporary},        {"system", ctl::Folder::System},
        {"windows", ctl::Folder::Windows},       {"documents", ctl::Folder::Documents},
        {"programs", ctl::Folder::ProgramFiles}, {"app", ctl::Folder::Application},
        {"config", ctl::Folder::Config}};
    return map.contains(which) ? ctl::folderPath(map.value(which)) : QString();
}

QJSValue HostApi::propertyPages(const QJSValue &a, const QJSValue &b, const QJSValue &c,
                                const QJSValue &d)
{
    try {
        QList<QObject *> controls;
        // Each of up to four arguments may be one control or an array of controls, and all of them
        // are flattened into one list.
        for (const QJSValue *v : {&a, &b, &c, &d}) {
            if (v->isUndefined())
                continue;
            const QVariant value = m_host->toVariant(*v);
            const QVariantList items =
                value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList{value};
            for (const QVariant &item : items) {
                // Anything that is not a non-null QObject raises 424 before any dialog is made.
                if (!(item.metaType().flags() & QMetaType::PointerToQObject) ||
                    !item.value<QObject *>())
                    ctl::raiseError(424, QStringLiteral("Object required"));
                controls << item.value<QObject *>();
            }
        }
        auto *dialog = new PropertyPagesDialog(controls);
        // The dialog deletes itself when closed, is kept off screen in unattended mode, and is
        // also kept by the host so the host's destructor ends it.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setAttribute(Qt::WA_DontShowOnScreen, ctl::Unattended::enabled());
        m_host->keepWindow(dialog);
        dialog->show();
        // Returned as a face, so scripts reach Page, Apply and Close through dispatch.
        return m_host->wrap(dialog);
    } catch (...) {
        m_host->throwCurrent();
    }
    return {};
}

// --- ScriptForm -----------------------------------------------------------------------------

ScriptForm::ScriptForm(ScriptHost *host, Form *form) : QObject(host), m_host(host), m_form(form)
{
    // Records each change as "name.property", with the name looked up among the form's placed
    // controls. An object that is not placed gives an empty name, such as ".Caption".
    connect(form, &Form::controlPropertyChanged, this,
            [this](QObject *object, const QString &property) {
                QString name;
                for (const Form::Placed &p : m_form->controls())
                    if (p.object == object)
                        name = p.name;
                m_changes << name + QLatin1Char('.') + property;
            });
}

Form &ScriptForm::open() const
{
    // Members that need the form raise 91 once it is gone. visible, control, names, remove and
    // show answer quietly instead.
    if (!m_form)
        ctl::raiseError(91, QStringLiteral("Variable objet ou variable de bloc With non définie"));
    return *m_form;
}

bool ScriptForm::visible() const
{
    return m_form && m_form->isVisible();
}

QObject *ScriptForm::window() const
{
    return m_form.data();
}

QJSValue ScriptForm::add(const QString &className, const QString &name)
{
    try {
        return m_host->wrap(open().add(className, name));
    } catch (...) {
        m_host->throwCurrent();
    }
    return {};
}

QJSValue ScriptForm::control(const QString &name)
{
    QObject *o = m_form ? m_form->control(name) : nullptr;
    return o ? m_host->wrap(o) : QJSValue(QJSValue::NullValue);
}

QStringList ScriptForm::names() const
{
    QStringList out;
    if (m_form)
        for (const Form::Placed &p : m_form->controls())
            out << p.name;
    return out;
}

void ScriptForm::remove(const QString &name)
{
    if (m_form)
        m_form->remove(name);
}

void ScriptForm::save(const QString &path)
{
    try {
        open().save(path);
    } catch (...) {
        m_host->throwCurrent();
    }
}

QStringList ScriptForm::load(const QString &path)
{
    try {
        open().load(path);
        // The errors collected during the load are returned, not raised.
        return m_form->loadErrors();
    } catch (...) {
        m_host->throwCurrent();
    }
    return {};
}

bool ScriptForm::userMode() const
{
    // A form that is gone reads as being in user mode.
    return m_form ? m_form->userMode() : true;
}

void ScriptForm::setUserMode(bool on)
{
    try {
        open().setUserMode(on);
    } catch (...) {
        m_host->throwCurrent();
    }
}

void ScriptForm::show()
{
    if (m_form)
        m_form->show();
}

void ScriptForm::close()
{
    if (!m_form)
        return;
    m_form->close();
    delete m_form.data(); // ends its controls
}

// --- ScriptHost -----------------------------------------------------------------------------

class PrintSink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // kGlobals receives this object as `host`; print joins its arguments with spaces and the
    // result is written to stdout here.
    Q_INVOKABLE void printLine(const QString &line) { writeLine(stdout, line); }
    Q_INVOKABLE QJSValue CreateObject(const QString &name)
    {
        // The sink is created as a child of the ScriptHost, so its parent is the host.
        return static_cast<ScriptHost *>(parent())->CreateObject(name);
    }
};

ScriptHost::ScriptHost(QStringList args, QObject *parent) : QObject(parent), m_args(std::move(args))
{
    // kGlobals builds Host with the engine's own Proxy before kFaces replaces the global Proxy
    // with one that marks proxies made by scripts.
    m_engine.installExtensions(QJSEngine::ConsoleExtension);
    auto *sink = new PrintSink(this);
    QJSValue setup = m_engine.evaluate(QString::fromUtf8(kGlobals));
    setup.callWithInstance(m_engine.globalObject(),
                           {m_engine.newQObject(sink), m_engine.newQObject(new HostApi(this))});
    // Only the face factory and classify are kept; classify lets ScriptVariant tell faces, script
    // proxies and other values apart.
    const QJSValue faces =
        m_engine.evaluate(QString::fromUtf8(kFaces)).call({m_engine.globalObject()});
    m_makeFace = faces.property("face");
    m_classify = faces.property("classify");
    // The preparing function that stores a call-back for __hostCallBack and returns its outcome
    // record.
    m_prepareCallBack =
        m_engine.evaluate(QString::fromUtf8(kCallBack)).call({m_engine.globalObject()});
    m_promises = new ScriptPromises(this);
}

ScriptHost::~ScriptHost()
{
    // Windows go first, then forms, then created objects, each list newest first. An entry that
    // gives null deletes nothing.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        delete it->data();
    // Controls end before the engine that holds their script faces, last created first.
    for (auto it = m_forms.rbegin(); it != m_forms.rend(); ++it)
        delete it->data();
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
        delete it->data();
    // It holds a value of the engine: it ends before the engine does.
    delete m_promises;
}

void ScriptHost::keepWindow(QWidget *window)
{
    m_windows << window;
}

Form *ScriptHost::newForm()
{
    auto *form = new Form;
    // The host ends its forms; a script that reaches the window never owns it.
    QJSEngine::setObjectOwnership(form, QJSEngine::CppOwnership);
    // Decided once, from the unattended setting at the time the form is created.
    form->setAttribute(Qt::WA_DontShowOnScreen, ctl::Unattended::enabled());
    m_forms << form;
    return form;
}

QJSValue ScriptHost::CreateObject(const QString &className)
{
    try {
        QObject *o = ctl::ClassRegistry::createObject(className);
        // Kept so the destructor ends it.
        m_created << o;
        return wrap(o);
    } catch (...) {
        // The error names the call as its member, for example CreateObject("Lib.Button").
        throwCurrent(QStringLiteral("CreateObject(\"%1\")").arg(className));
    }
    return {};
}

QJSValue ScriptHost::wrap(QObject *object)
{
    if (!object)
        return QJSValue(QJSValue::NullValue);
    // One face per object: the same live object always comes back as the same script value, so ===
    // works. The entry leaves the cache when the object is destroyed.
    auto it = m_wrappers.find(object);
    if (it != m_wrappers.end())
        return *it;
    // The ScriptObject is a child of the host.
    QJSValue raw = m_engine.newQObject(new ScriptObject(this, object));
    QJSValue face = m_makeFace.call({raw});
    m_wrappers.insert(object, face);
    connect(object, &QObject::destroyed, this, [this, object] { m_wrappers.remove(object); });
    return face;
}

QJSValue ScriptHost::wrapForm(Form *form)
{
    // Not cached: each call makes a new ScriptForm over the same form.
    return m_engine.newQObject(new ScriptForm(this, form));
}

QVariant ScriptHost::toVariant(const QJSValue &value)
{
    // A converter is built for each call and shares the engine and classify.
    return ScriptVariant(m_engine, m_classify).convert(value);
}

bool ScriptHost::isBox(const QJSValue &value)
{
    return ScriptVariant(m_engine, m_classify).isBox(value);
}

QVariant ScriptHost::boxedVariant(const QJSValue &box)
{
    return ScriptVariant(m_engine, m_classify).convertBoxed(box);
}

QJSValue ScriptHost::toScript(const QVariant &value)
{
    // These checks run before the type switch, so arrays, objects and records never reach it.
    if (!value.isValid())
        return QJSValue(QJSValue::UndefinedValue);
    if (ctl::isNull(value))
        return QJSValue(QJSValue::NullValue);
    if (value.metaType() == QMetaType::fromType<ctl::SafeArray>())
        return m_engine.newQObject(new ScriptArray(this, value.value<ctl::SafeArray>()));
    if (value.metaType().flags() & QMetaType::PointerToQObject)
        return wrap(value.value<QObject *>());
    // A record becomes a map first and then goes through this same function.
    if (ctl::recordType(value.metaType()))
        return toScript(ctl::recordToMap(value));
    switch (value.typeId()) {
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        QJSValue out = m_engine.newArray(quint32(list.size()));
        for (qsizetype i = 0; i < list.size(); ++i)
            out.setProperty(quint32(i), toScript(list[i]));
        return out;
    }
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray());
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Every numeric type becomes a double, so integers beyond 2^53 round: 2^53 + 1 arrives as
        // 9007199254740992.
        return value.toDouble();
    default:
        return m_engine.toScriptValue(value);
    }
}

namespace {

struct ErrorParts {
    // Used for exceptions that are not automation errors.
    int number = 51;
    QString description;
    QString source;
};

ErrorParts currentError()
{
    ErrorParts p;
    try {
        // Rethrows the exception being handled, so this must run inside a catch block. An
        // exception of neither caught type goes on out of this function.
        throw;
    } catch (const ctl::AutomationError &e) {
        p = {e.number(), e.description(), e.source()};
    } catch (const std::exception &e) {
        // A std::exception keeps the default number and an empty source.
        p.description = QStringLiteral("Internal error: %1").arg(QString::fromUtf8(e.what()));
    }
    return p;
}

} // namespace

void ScriptHost::throwCurrent(const QString &member)
{
    const ErrorParts p = currentError();
    // The error object carries the automation fields that scriptErrorText reads; member is set
    // only when one is given.
    QJSValue err = m_engine.newErrorObject(QJSValue::GenericError, p.description);
    err.setProperty("number", p.number);
    err.setProperty("description", p.description);
    err.setProperty("source", p.source);
    if (!member.isEmpty())
        err.setProperty("member", member);
    // Sets the engine's pending exception without unwinding C++, so callers still return a value.
    m_engine.throwError(err);
}

QJSValue ScriptHost::currentErrorRecord(const QString &member)
{
    const ErrorParts p = currentError();
    QJSValue record = m_engine.newObject();
    // The mark the face's checked looks for before turning the record into an Error.
    record.setProperty("__ctlError", true);
    record.setProperty("number", p.number);
    record.setProperty("description", p.description);
    record.setProperty("source", p.source);
    record.setProperty("member", member);
    return record;
}

std::optional<QJSValue> ScriptHost::unfitAnswerRecord()
{
    // Taking the answers clears the list, so each unfit answer is reported once.
    const QStringList unfit = ctl::Unattended::takeUnfitAnswers();
    if (unfit.isEmpty())
        return std::nullopt;
    QJSValue record = m_engine.newObject();
    record.setProperty("__ctlError", true);
    // No number is set, so the script sees an error whose number is undefined. Answers "a" and "b"
    // give "unattended a; b".
    record.setProperty("description",
                       QStringLiteral("unattended %1").arg(unfit.join(QStringLiteral("; "))));
    return record;
}

void ScriptHost::noteFailure(const QString &text)
{
    // The flag makes runSource end with status 1 even when the program itself finished.
    m_callBackFailed = true;
    writeLine(stderr, text);
}

void ScriptHost::noteCallBackFailure(const QString &caller, const QString &message)
{
    noteFailure(QStringLiteral("Error in %1: %2").arg(caller, message));
}

QString ScriptHost::errorText(const ScriptThrow &thrown)
{
    return scriptErrorText(m_engine, thrown, m_scriptFiles);
}

std::optional<ScriptThrow> ScriptHost::evaluateCaught(const QString &program,
                                                      const QString &fileName, QJSValue *result)
{
    ScriptThrow thrown;
    // Line numbers start at 1. A throw is judged by a non-empty trace, not by the value, since a
    // program may end on an Error value without throwing it.
    thrown.value = m_engine.evaluate(program, fileName, 1, &thrown.trace);
    if (result)
        *result = thrown.value;
    if (!scriptThrew(thrown.trace))
        return std::nullopt;
    return thrown;
}

std::optional<ScriptThrow> ScriptHost::callCaught(const QJSValue &fn, const QJSValueList &args,
                                                  QJSValue *returned)
{
    QJSValue list = m_engine.newArray(quint32(args.size()));
    for (qsizetype i = 0; i < args.size(); ++i)
        list.setProperty(quint32(i), args[i]);
    // Stores fn and its arguments for __hostCallBack and gets back the record that call fills.
    const QJSValue outcome = m_prepareCallBack.call({fn, list});
    ScriptThrow thrown;
    // Runs the call as a program of its own, so a throw comes with the engine's stack in the
    // trace.
    thrown.value = m_engine.evaluate(QStringLiteral("__hostCallBack()"), {}, 1, &thrown.trace);
    // returned stays false when fn threw, and the thrown value is handed back.
    if (!outcome.property("returned").toBool())
        return thrown;
    if (returned)
        *returned = outcome.property("value");
    return std::nullopt;
}

bool ScriptHost::callBack(const QJSValue &fn, const QJSValueList &args, const QString &caller)
{
    const auto thrown = callCaught(fn, args);
    if (thrown)
        noteCallBackFailure(caller, errorText(*thrown));
    // True when the function ran to its end.
    return !thrown;
}

int ScriptHost::runSource(const QString &source, const QString &fileName)
{
    // Recorded as an absolute path so error places in this file can be matched.
    if (!fileName.isEmpty())
        m_scriptFiles << QFileInfo(fileName).absoluteFilePath();
    if (const auto thrown = evaluateCaught(source, fileName)) {
        writeLine(stderr, errorText(*thrown));
        return 1;
    }
    // What the script's promises still have to run runs before it ends, as it would have on
    // the event loop.
    m_promises->settle();
    // An unfit answer taken after the script's last call on a control fails it all the same.
    if (const auto failure = unfitAnswerRecord()) {
        writeLine(stderr,
                  QStringLiteral("Error: %1").arg(failure->property("description").toString()));
        return 1;
    }
    // Any call-back that failed during the run also makes the status 1.
    return m_callBackFailed ? 1 : 0;
}

int ScriptHost::runFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // Reported in the automation style, ending with status 1 without running anything.
        writeLine(stderr, QStringLiteral("Error 53: File not found: %1").arg(path));
        return 1;
    }
    // Read as UTF-8.
    return runSource(QString::fromUtf8(f.readAll()), QFileInfo(path).absoluteFilePath());
}

QString ScriptHost::evaluate(const QString &source, QJSValue *result)
{
    // No file name is given, so this program's frames never count as a script place. An empty
    // string means success, and result then holds the value.
    const auto thrown = evaluateCaught(source, {}, result);
    return thrown ? scriptErrorText(m_engine, *thrown, m_scriptFiles) : QString();
}

#include "scripthost.moc"

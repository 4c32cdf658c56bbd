#pragma once

#include <QJSEngine>
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

#include "core/variants.h"
#include "scripterror.h"

class Form;
class ScriptHost;
class ScriptPromises;

// A control as a script sees it: late-bound members by published name (see prelude in
// scripthost.cpp for the JavaScript face).
class ScriptObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString className READ className CONSTANT)
public:
    ScriptObject(ScriptHost *host, QObject *target);
    QObject *target() const { return m_target; }
    // The object's class as scripts know it (see scriptClassName in scripthost.cpp).
    QString className() const { return m_className; }

    Q_INVOKABLE QJSValue memberInfo() const;
    Q_INVOKABLE QJSValue get(const QString &name, const QJSValue &args);
    Q_INVOKABLE QJSValue let(const QString &name, const QJSValue &args, const QJSValue &value);
    Q_INVOKABLE QJSValue call(const QString &name, const QJSValue &args);
    Q_INVOKABLE bool connectEvent(const QString &event, const QJSValue &handler);

private:
    // "Class.Member", as an error tells where it arose; "Member" for an object of no known name.
    QString memberName(const QString &name) const;
    ScriptHost *m_host;
    QPointer<QObject> m_target;
    QString m_className;
};

// An array that keeps its bounds.
class ScriptArray : public QObject {
    Q_OBJECT
    Q_PROPERTY(int dimensions READ dimensions CONSTANT)
    Q_PROPERTY(int length READ length CONSTANT)
public:
    ScriptArray(ScriptHost *host, ctl::SafeArray array);
    int dimensions() const { return m_array.dimensions(); }
    int length() const { return int(m_array.size()); }
    const ctl::SafeArray &array() const { return m_array; }
    Q_INVOKABLE QJSValue lbound(int dimension = 1) const;
    Q_INVOKABLE QJSValue ubound(int dimension = 1) const;
    Q_INVOKABLE QJSValue item(int i) const;
    Q_INVOKABLE QJSValue item(int i, int j) const;
    Q_INVOKABLE QJSValue item(int i, int j, int k) const;
    // The elements in storage order, as a plain JavaScript array.
    Q_INVOKABLE QJSValue toArray() const;

private:
    QJSValue itemAt(const QList<int> &subscripts) const;
    ScriptHost *m_host;
    ctl::SafeArray m_array;
};

// The `Host` object of scripts.
class HostApi : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool unattended READ unattended WRITE setUnattended)
    Q_PROPERTY(QStringList args READ args CONSTANT)
public:
    explicit HostApi(ScriptHost *host);
    bool unattended() const;
    void setUnattended(bool on);
    QStringList args() const;

    // Queues answers for the next message boxes, dialogs and popup menus.
    Q_INVOKABLE void answer(const QJSValue &a = {}, const QJSValue &b = {}, const QJSValue &c = {},
                            const QJSValue &d = {});
    // What was shown so far: [{kind, title, prompt, buttons, icon}].
    Q_INVOKABLE QJSValue shown() const;
    Q_INVOKABLE void clearShown();
    // Runs the event loop for `ms` milliseconds.
    Q_INVOKABLE void pump(int ms = 0);
    // A new empty form, and a form loaded from a form file; neither is shown until the script
    // shows it.
    Q_INVOKABLE QJSValue newForm();
    Q_INVOKABLE QJSValue loadForm(const QString &path);
    // Small file helpers for test fixtures (bytes as a string of code units 0-255).
    Q_INVOKABLE bool writeFile(const QString &path, const QString &bytes);
    Q_INVOKABLE QJSValue readFile(const QString &path) const;
    Q_INVOKABLE bool exists(const QString &path) const;
    Q_INVOKABLE bool remove(const QString &path) const;
    Q_INVOKABLE bool mkdir(const QString &path) const;
    Q_INVOKABLE QString env(const QString &name) const;
    // A folder of the run time: "temp", "system", "windows", "documents", "programs", "app".
    Q_INVOKABLE QString folder(const QString &which) const;
    // The property pages dialog for controls (each argument a control or an array of them),
    // shown as the container window shows it: `page(name)`, `apply()`, `close()`.
    Q_INVOKABLE QJSValue propertyPages(const QJSValue &a = {}, const QJSValue &b = {},
                                       const QJSValue &c = {}, const QJSValue &d = {});

private:
    ScriptHost *m_host;
};

// A form as a script sees it. Once closed, the form is gone: its members raise error 91.
class ScriptForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible)
    // False: the form is in design mode (see Form::load).
    Q_PROPERTY(bool userMode READ userMode WRITE setUserMode)
    // The form's window itself (null once closed), for what acts on windows: the test driver.
    Q_PROPERTY(QObject *window READ window)
public:
    ScriptForm(ScriptHost *host, Form *form);
    Form *form() const { return m_form; }
    bool visible() const;
    QObject *window() const;
    bool userMode() const;
    void setUserMode(bool on);
    Q_INVOKABLE QJSValue add(const QString &className, const QString &name = {});
    Q_INVOKABLE QJSValue control(const QString &name);
    Q_INVOKABLE QStringList names() const;
    Q_INVOKABLE void remove(const QString &name);
    Q_INVOKABLE void save(const QString &path);
    // Loads a form file; in design mode, the controls' load errors ("Name: Error N: ...").
    Q_INVOKABLE QStringList load(const QString &path);
    Q_INVOKABLE void show();
    // Ends the form's controls and deletes its window.
    Q_INVOKABLE void close();
    // The changes the form's controls reported, in order, as "ControlName.Property"; and
    // forgetting them.
    Q_INVOKABLE QStringList changes() const { return m_changes; }
    Q_INVOKABLE void clearChanges() { m_changes.clear(); }

private:
    // The form, or error 91 once it is closed.
    Form &open() const;
    ScriptHost *m_host;
    QPointer<Form> m_form;
    QStringList m_changes;
};

// Runs JavaScript against controls: CreateObject, print, Host.
class ScriptHost : public QObject {
    Q_OBJECT
public:
    explicit ScriptHost(QStringList args = {}, QObject *parent = nullptr);
    ~ScriptHost() override;

    QJSEngine &engine() { return m_engine; }
    const QStringList &args() const { return m_args; }

    // Runs a script; returns the process exit status: 1 after anything thrown and left uncaught
    // (written to standard error as scriptErrorText tells it) or after a failed call back.
    int runFile(const QString &path);
    int runSource(const QString &source, const QString &fileName);
    // Evaluates an expression for the container window; an error comes back as text.
    QString evaluate(const QString &source, QJSValue *result = nullptr);
    // Calls a script's function back (an event handler, a timer's, a deferred call); what it
    // throws is written to standard error as "Error in CALLER: " and the error's text, and
    // fails the script. False when it threw.
    bool callBack(const QJSValue &fn, const QJSValueList &args, const QString &caller);
    // Calls a script's function as callBack does; what it threw, if it threw, else what it
    // returned in `returned`. Nothing is told.
    std::optional<ScriptThrow> callCaught(const QJSValue &fn, const QJSValueList &args,
                                          QJSValue *returned = nullptr);
    // What was thrown, as the host tells it (scriptErrorText, with the host's scripts).
    QString errorText(const ScriptThrow &thrown);
    // Whether a call back failed since the host started.
    bool callBackFailed() const { return m_callBackFailed; }

    Q_INVOKABLE QJSValue CreateObject(const QString &className);

    // Conversions between script values and variants (see ScriptVariant for what a script
    // value may be).
    QVariant toVariant(const QJSValue &value);
    // A by-reference argument, a `{value: …}` box, and the variant of its value.
    bool isBox(const QJSValue &value);
    QVariant boxedVariant(const QJSValue &box);
    QJSValue toScript(const QVariant &value);
    // The script face of an object (made once per object).
    QJSValue wrap(QObject *object);
    QJSValue wrapForm(Form *form);
    // Turns the current C++ exception into a script exception; `member` names what raised
    // it, for the message of an error that ends the script.
    void throwCurrent(const QString &member = {});
    // The current C++ exception as a failure record the proxy turns into an exception.
    QJSValue currentErrorRecord(const QString &member = {});
    void noteCallBackFailure(const QString &caller, const QString &message);
    // Writes an error's text to standard error as soon as it is known, and fails the script.
    void noteFailure(const QString &text);
    // The answers queued for unattended windows that fitted nothing a window offered, since
    // the last look, as a failure record for the proxy (no number: no control raised it).
    // One left when the script ends fails it.
    std::optional<QJSValue> unfitAnswerRecord();
    Form *newForm();
    // Keeps a window the script opened until it closes or the host ends.
    void keepWindow(QWidget *window);

signals:
    // A script set a property of `object` or called one of its methods: what a window showing
    // the object's properties may need to read again, reported or not by the control.
    void controlTouched(QObject *object);

private:
    // Evaluates a program; what it threw, if it threw.
    std::optional<ScriptThrow> evaluateCaught(const QString &program, const QString &fileName = {},
                                              QJSValue *result = nullptr);

    QJSEngine m_engine;
    QStringList m_args;
    QJSValue m_makeFace;
    QJSValue m_classify;
    QJSValue m_prepareCallBack;
    ScriptPromises *m_promises = nullptr;
    // The files of the scripts run, where an error's place is looked for.
    QStringList m_scriptFiles;
    QList<QPointer<QObject>> m_created;
    QList<QPointer<Form>> m_forms;
    QList<QPointer<QWidget>> m_windows;
    QHash<QObject *, QJSValue> m_wrappers;
    bool m_callBackFailed = false;
};

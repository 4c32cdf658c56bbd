#include "demo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJSValue>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "automation/registry.h"
#include "containerwindow.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "form.h"
#include "forms/modal.h"
#include "scripthost.h"

namespace {

QString fileSafe(QString name)
{
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    return name;
}

// What demo scripts see as `Demo`.
class DemoApi : public QObject {
    Q_OBJECT
public:
    DemoApi(ScriptHost *script, Form *form, QString shots)
        : m_script(script), m_form(form), m_shots(std::move(shots))
    {}
    // The demo's control of a class, or null.
    Q_INVOKABLE QJSValue control(const QString &className)
    {
        for (const Form::Placed &p : m_form->controls())
            if (p.className.compare(className, Qt::CaseInsensitive) == 0)
                return m_script->wrap(p.object);
        return QJSValue(QJSValue::NullValue);
    }
    // Saves a screenshot of a control, of a top-level window named by its object name (a
    // control's dialog), or of the whole form, under a name; false with a display, where
    // nothing is written.
    Q_INVOKABLE bool shot(const QString &name, const QJSValue &control = {})
    {
        if (m_shots.isEmpty())
            return false;
        QWidget *w = m_form;
        if (control.isString()) {
            w = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->objectName() == control.toString() && top->isVisible())
                    w = top;
            if (!w)
                return false;
        }
        const QJSValue raw = control.property("__ctlObject");
        if (auto *o = qobject_cast<ScriptObject *>(raw.toQObject()))
            if (auto *cw = qobject_cast<QWidget *>(o->target()))
                w = cw;
        ctl::DoEvents();
        return w->grab().save(QDir(m_shots).filePath(fileSafe(name) + QStringLiteral(".png")));
    }
    Q_INVOKABLE bool headless() const { return !m_shots.isEmpty(); }
    // A left click at a point of a control (twips from its top left corner), delivered to
    // the child under the point, as a person's click would be.
    Q_INVOKABLE bool click(const QJSValue &control, double x, double y)
    {
        auto *o = qobject_cast<ScriptObject *>(control.property("__ctlObject").toQObject());
        auto *w = o ? qobject_cast<QWidget *>(o->target()) : nullptr;
        if (!w)
            return false;
        const QPoint at(ctl::pixelsFromTwipsX(x), ctl::pixelsFromTwipsY(y));
        QWidget *target = w->childAt(at);
        if (!target)
            target = w;
        const QPointF local = target->mapFrom(w, at);
        const QPointF global = w->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        ctl::DoEvents();
        return true;
    }

    // Runs `fn` once `ms` milliseconds have passed on the event loop, so that a script can act
    // while a control waits on a modal window.
    Q_INVOKABLE void later(int ms, const QJSValue &fn)
    {
        QTimer::singleShot(ms, this, [fn]() mutable { fn.call(); });
    }
    // Closes the shown top-level window of that object name; false when there is none.
    Q_INVOKABLE bool closeWindow(const QString &objectName)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == objectName && w->isVisible())
                return w->close();
        }
        return false;
    }

private:
    ScriptHost *m_script;
    Form *m_form;
    QString m_shots;
};

} // namespace

int runDemo(const QString &screenshotDir, bool headless)
{
    ContainerWindow window;
    Form *form = window.form();
    QPoint pos(16, 16);
    int rowHeight = 0;
    QStringList windowless;
    for (const ctl::RegisteredClass &c : ctl::ClassRegistry::classes()) {
        QObject *o = window.place(c.className);
        auto *w = qobject_cast<QWidget *>(o);
        if (!w) {
            windowless << c.className;
            continue;
        }
        if (pos.x() + w->width() > form->width() - 16) {
            pos = QPoint(16, pos.y() + rowHeight + 16);
            rowHeight = 0;
        }
        w->move(pos);
        pos.rx() += w->width() + 16;
        rowHeight = std::max(rowHeight, w->height());
    }
    form->resize(std::max(form->width(), 900), std::max(form->height(), pos.y() + rowHeight + 32));

    const QString shots = headless ? screenshotDir : QString();
    if (!shots.isEmpty())
        QDir().mkpath(shots);
    window.show();
    ctl::pump(50);

    ScriptHost script;
    script.engine().globalObject().setProperty(
        "Demo", script.engine().newQObject(new DemoApi(&script, form, shots)));
    const QDir demoDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../demo"));
    int status = 0;
    for (const QString &file : demoDir.entryList({QStringLiteral("*.js")}, QDir::Files, QDir::Name))
        status |= script.runFile(demoDir.filePath(file));
    ctl::pump(50);

    if (!headless)
        return QApplication::exec();

    // Classes without a window have no picture: they are listed instead.
    QFile listed(QDir(shots).filePath(QStringLiteral("windowless.txt")));
    if (listed.open(QIODevice::WriteOnly | QIODevice::Text))
        listed.write(windowless.join(QLatin1Char('\n')).toUtf8() + "\n");
    for (const Form::Placed &p : form->controls())
        if (auto *w = qobject_cast<QWidget *>(p.object.data()))
            w->grab().save(QDir(shots).filePath(fileSafe(p.className) + QStringLiteral(".png")));
    window.grab().save(QDir(shots).filePath(QStringLiteral("form.png")));
    std::printf("Screenshots written to %s\n", qPrintable(QDir(shots).absolutePath()));
    return status;
}

#include "demo.moc"

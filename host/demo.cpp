#include "demo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJSValue>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "automation/registry.h"
#include "closeonsignal.h"
#include "containerwindow.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "form.h"
#include "forms/menuchain.h"
#include "forms/modal.h"
#include "scripthost.h"
#include "windowarrangement.h"
#include "windowsettle.h"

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
        : m_script(script), m_form(form), m_shots(std::move(shots)),
          m_mainSize(form->window()->size())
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
        if (control.isString() && !(w = shownWindow(control.toString())))
            return false;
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
        QTimer::singleShot(
            ms, this, [this, fn] { m_script->callBack(fn, {}, QStringLiteral("Demo.later")); });
    }
    // Closes the shown top-level window of that object name; false when there is none.
    Q_INVOKABLE bool closeWindow(const QString &objectName)
    {
        QWidget *w = shownWindow(objectName);
        return w && w->close();
    }
    // Places the shown top-level window of that object name on the screen with the container
    // window and the other windows placed so far: all of them are arranged again, each wholly
    // on the screen's available area and clear of the others where it has room, and raised in
    // the order they came, a window kept `inFront` above the rest. False when there is no such
    // window. Without a display nothing moves.
    Q_INVOKABLE bool placeWindow(const QString &objectName, bool inFront = false)
    {
        QWidget *w = shownWindow(objectName);
        if (!w)
            return false;
        if (!m_shots.isEmpty())
            return true;
        m_placed.removeIf([w](const Placed &p) { return !p.window || p.window == w; });
        m_placed << Placed{w, inFront};
        arrange();
        return true;
    }
    // Chooses the menu item of that object name in the shown top-level window `objectName`,
    // its menus opened first so that their owner brings the items up to date, as a person
    // opening them does; false when there is no such window or item, or the item is disabled.
    Q_INVOKABLE bool menu(const QString &objectName, const QString &item)
    {
        QWidget *w = shownWindow(objectName);
        auto *action = w ? w->findChild<QAction *>(item) : nullptr;
        if (!action)
            return false;
        const QList<QMenu *> chain = ctl::menuChain(action);
        for (QMenu *m : chain)
            emit m->aboutToShow();
        const bool usable = action->isEnabled();
        if (usable)
            action->trigger();
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            emit(*it)->aboutToHide();
        ctl::DoEvents();
        return usable;
    }
    // Runs `fn` once every demo script has run and the demo waits for the user, so that a
    // window that holds its caller until it is closed (a modal one) keeps none of the other
    // scripts from their part.
    Q_INVOKABLE void whenReady(const QJSValue &fn) { m_ready << fn; }
    // The functions given to whenReady, in their order, once.
    void runReady()
    {
        const QList<QJSValue> ready = std::exchange(m_ready, {});
        for (const QJSValue &fn : ready)
            m_script->callBack(fn, {}, QStringLiteral("Demo.whenReady"));
    }

private:
    static QWidget *shownWindow(const QString &objectName)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == objectName && w->isVisible())
                return w;
        return nullptr;
    }

    struct Placed {
        QPointer<QWidget> window;
        bool inFront;
    };

    void arrange()
    {
        QWidget *main = m_form->window();
        QList<QWidget *> windows{main};
        for (const Placed &p : m_placed)
            if (p.window && p.window->isVisible())
                windows << p.window;
        QList<QSize> sizes;
        for (QWidget *w : windows) {
            settleShownWindow(w);
            sizes << w->frameGeometry().size();
        }
        // The container window's own size is what it shrinks from.
        const QSize frame = main->frameGeometry().size() - main->size();
        sizes[0] = m_mainSize + frame;
        const QRect screen = main->screen()->availableGeometry();
        const QList<QRect> rects = arrangeWindows(screen, sizes, kMainMinimum + frame);
        main->resize(rects[0].size() - frame);
        // What a display check compares with where the windows are: the last lines stand.
        for (qsizetype i = 0; i < windows.size(); ++i) {
            windows[i]->move(rects[i].topLeft());
            std::printf("arranged %d %d %d %d %s\n", rects[i].x(), rects[i].y(), rects[i].width(),
                        rects[i].height(), qUtf8Printable(windows[i]->windowTitle()));
        }
        std::fflush(stdout);
        for (bool front : {false, true})
            for (const Placed &p : m_placed)
                if (p.window && p.window->isVisible() && p.inFront == front)
                    p.window->raise();
        // A window manager may still place a window it was mapping as it sees fit: such a
        // window is moved again.
        for (int round = 0; round < 5; ++round) {
            ctl::pump(20);
            bool placed = true;
            for (qsizetype i = 0; i < windows.size(); ++i) {
                if (windows[i]->frameGeometry().topLeft() != rects[i].topLeft()) {
                    windows[i]->move(rects[i].topLeft());
                    placed = false;
                }
            }
            if (placed)
                break;
        }
    }

    // The smallest the container window shrinks to, to make room for the others.
    static constexpr QSize kMainMinimum{760, 520};

    ScriptHost *m_script;
    Form *m_form;
    QString m_shots;
    QList<QJSValue> m_ready;
    QList<Placed> m_placed;
    QSize m_mainSize; // the container window's own size, before any arrangement
};

bool anyWindowShown()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget *w) { return w->isVisible(); });
}

} // namespace

int runDemo(const QString &screenshotDir, bool headless)
{
    // Read first: a class store that cannot be read ends the demo before any window opens.
    const QList<ctl::RegisteredClass> classes = ctl::ClassRegistry::classes();
    // On a display, the signals that end the demo close its windows from before the first one
    // opens: the demo scripts open windows too (a note, whose close removes its temporary files).
    if (!headless)
        closeWindowsOnSignal();
    ContainerWindow window;
    Form *form = window.form();
    QPoint pos(16, 16);
    int rowHeight = 0;
    QStringList windowless;
    for (const ctl::RegisteredClass &c : classes) {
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
    window.followScript(&script);
    auto *demo = new DemoApi(&script, form, shots);
    script.engine().globalObject().setProperty("Demo", script.engine().newQObject(demo));
    const QDir demoDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../demo"));
    int status = 0;
    for (const QString &file :
         demoDir.entryList({QStringLiteral("*.js")}, QDir::Files, QDir::Name)) {
        // A signal ends the demo: no further script opens windows.
        if (closeSignalled())
            break;
        status |= script.runFile(demoDir.filePath(file));
    }
    ctl::pump(50);

    if (!headless) {
        if (closeSignalled())
            QApplication::closeAllWindows(); // those a script opened after the signal too
        else
            QTimer::singleShot(0, demo, &DemoApi::runReady);
        if (!closeSignalled() || anyWindowShown())
            status |= QApplication::exec();
        // What a script's deferred call or promise callback threw, on the way, fails it.
        return script.callBackFailed() ? 1 : status;
    }
    demo->runReady();

    // Classes without a window have no picture: they are listed instead.
    QFile listed(QDir(shots).filePath(QStringLiteral("windowless.txt")));
    if (listed.open(QIODevice::WriteOnly | QIODevice::Text))
        listed.write(windowless.join(QLatin1Char('\n')).toUtf8() + "\n");
    for (const Form::Placed &p : form->controls())
        if (auto *w = qobject_cast<QWidget *>(p.object.data()))
            w->grab().save(QDir(shots).filePath(fileSafe(p.className) + QStringLiteral(".png")));
    window.grab().save(QDir(shots).filePath(QStringLiteral("form.png")));
    std::printf("Screenshots written to %s\n", qPrintable(QDir(shots).absolutePath()));
    // A deferred call that failed after the last script fails the demo too.
    return script.callBackFailed() ? 1 : status;
}

#include "demo.moc"

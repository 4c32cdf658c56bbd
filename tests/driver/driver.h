#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "automation/control.h"

class QAction;
class QWidget;

// A test-only control that plays the user for end-to-end scripts. It finds windows and their
// controls by object name ("Fo_Rtf" or "Fo_Rtf/Bx_RTF") or takes a control the script holds,
// reads their state, and acts on them with real input events: mouse presses and releases at a
// point in twips, typing, keys, list and combo choices, menu-bar items, moving, resizing and
// closing windows. It also makes chosen file operations fail through the file layer's fault
// hook, and raises `Due` after a delay, so that a script can act while a modal window waits on
// the event loop.
//
// `target` is a path of object names or a control; a missing one raises error 424.
// Mouse buttons are 1 left, 2 right, 4 middle; `shift` is 1 Shift, 2 Ctrl, 4 Alt. A point is in
// twips from the widget's top-left corner, its middle when left out.
class Driver : public QObject, public ctl::Control {
    Q_OBJECT
public:
    explicit Driver(QObject *parent = nullptr);
    ~Driver() override;

    // The widget at a path of object names, or Nothing.
    Q_INVOKABLE QObject *Find(const QString &path) const;
    // Whether a window, a control or a menu item ("Fo_Rtf/mnuOuvrir") is shown.
    Q_INVOKABLE bool IsShown(const QVariant &target) const;
    // A property of the widget: a Qt property ("windowTitle", "text", "checked", ...), else a
    // published member of a control.
    Q_INVOKABLE QVariant Prop(const QVariant &target, const QString &name) const;
    // Left, top, width and height in pixels, and the screen's twips per pixel.
    Q_INVOKABLE QVariant Geometry(const QVariant &target) const;
    Q_INVOKABLE QVariant TwipsPerPixel() const;
    Q_INVOKABLE bool StaysOnTop(const QVariant &target) const;

    // Presses a mouse button on the widget (on its deepest child under the point); the release
    // goes to the widget that took the press, as the pointer is held by it meanwhile.
    Q_INVOKABLE void Press(const QVariant &target, const QVariant &button = QVariant(),
                           const QVariant &x = QVariant(), const QVariant &y = QVariant(),
                           const QVariant &shift = QVariant());
    Q_INVOKABLE void Release(const QVariant &target, const QVariant &button = QVariant(),
                             const QVariant &x = QVariant(), const QVariant &y = QVariant(),
                             const QVariant &shift = QVariant());
    // A press and a release at the same point.
    Q_INVOKABLE void Click(const QVariant &target, const QVariant &button = QVariant(),
                           const QVariant &x = QVariant(), const QVariant &y = QVariant(),
                           const QVariant &shift = QVariant());
    // Presses and releases the right mouse button in the middle of the widget.
    Q_INVOKABLE void RightClick(const QVariant &target);
    // Moves the mouse over the widget with no button held, and double-clicks the left button.
    Q_INVOKABLE void Hover(const QVariant &target, const QVariant &x = QVariant(),
                           const QVariant &y = QVariant());
    Q_INVOKABLE void DoubleClick(const QVariant &target);

    // Chooses an item of a list or combo box by its index (from 0) or its text.
    Q_INVOKABLE void Choose(const QVariant &target, const QVariant &item);
    // Chooses an item of the window's menu bar by its object name ("mnuOuvrir") or by its
    // captions from the bar down ("Fichier|Ouvrir", access keys left out). Each menu on the way
    // is shown first, as opening it does; an item that is disabled or hidden raises error 5.
    Q_INVOKABLE void Menu(const QVariant &window, const QString &item);

    // Types the text into the widget (into what holds its keyboard focus).
    Q_INVOKABLE void Type(const QVariant &target, const QString &text);
    // Presses and releases a key: a virtual-key code (13 Enter, 112 F1, ...) with `shift`, or a
    // key sequence ("Ctrl+S", "Escape").
    Q_INVOKABLE void Key(const QVariant &target, const QVariant &key,
                         const QVariant &shift = QVariant());

    // Moves the window (or widget) to `left`, `top` and resizes it when `width`, `height` are
    // given, in twips.
    Q_INVOKABLE void MoveWindow(const QVariant &target, double left, double top,
                                const QVariant &width = QVariant(),
                                const QVariant &height = QVariant());
    // Closes a window as its close box does.
    Q_INVOKABLE void CloseWindow(const QVariant &target);

    // Raises Due(tag) once `ms` milliseconds have passed on the event loop.
    Q_INVOKABLE void After(int ms, const QString &tag);
    // Makes every file operation of a kind ("write", "remove", "rename", "copy") on a path that
    // contains `pathPart` fail; an empty part ends that. With a `reason` ("ENOSPC", "EIO",
    // "EDQUOT", "EROFS", "EACCES") the failure reports that system error, as a full disk would.
    Q_INVOKABLE void Fail(const QString &operation, const QString &pathPart,
                          const QString &reason = QString());
    // The text the system gives for one of those errors in the locale the script runs in, as
    // the controls tell it ("No space left on device", "Aucun espace disponible sur le
    // périphérique").
    Q_INVOKABLE QString SystemReason(const QString &name) const;
    // How long, in milliseconds, the file layer waits for a file lock held elsewhere before it
    // gives up, from now on (5 s unless set).
    Q_INVOKABLE void LockWait(int ms);
    // Sets or clears a file's read-only attribute.
    Q_INVOKABLE bool SetReadOnly(const QString &path, bool readOnly);
    // Whether a file's read-only attribute is set (no write bit in its mode).
    Q_INVOKABLE bool IsReadOnly(const QString &path) const;
    // The names in a folder whose name starts with `prefix`, sorted (what a control left there).
    Q_INVOKABLE QStringList Entries(const QString &folder, const QString &prefix) const;
    // The text on the clipboard.
    Q_INVOKABLE QString Clipboard() const;

    // Whether a program a control started, with a title holding `title`, still runs.
    Q_INVOKABLE bool ProgramRunning(const QString &title) const;
    // Waits, in real time and at most `ms` milliseconds, until every program a control started
    // with a title holding `title` has ended, running the event loop meanwhile (form timers do
    // not move); true when none runs.
    Q_INVOKABLE bool WaitProgram(const QString &title, int ms);

signals:
    void Due(const QString &tag);

private:
    QWidget *widgetAt(const QString &path) const;
    // The widget a target stands for, or error 424.
    QWidget *widgetOf(const QVariant &target) const;
    void mouse(bool press, const QVariant &target, const QVariant &button, const QVariant &x,
               const QVariant &y, const QVariant &shift);

    QPointer<QWidget> m_pressed; // the widget holding the pointer between press and release
};

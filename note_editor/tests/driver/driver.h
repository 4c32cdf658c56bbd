#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include "automation/control.h"

class QWidget;

// A test-only control that plays the user for end-to-end scripts: it finds windows and their
// controls by object name ("Fo_Rtf" or "Fo_Rtf/Bx_RTF"), reads their state, types, clicks and
// closes them with real input events, makes chosen file writes fail, and raises `Due` after a
// delay, so that a script can act while a modal window waits on the event loop.
class Driver : public QObject, public ctl::Control {
    Q_OBJECT
public:
    explicit Driver(QObject *parent = nullptr);
    ~Driver() override;

    // The widget at a path of object names, or Nothing.
    Q_INVOKABLE QObject *Find(const QString &path) const;
    Q_INVOKABLE bool IsShown(const QString &path) const;
    // A Qt property of the widget ("windowTitle", "text", "title", "visible", ...).
    Q_INVOKABLE QVariant Prop(const QString &path, const QString &name) const;
    // Left, top, width and height in pixels, and the screen's twips per pixel.
    Q_INVOKABLE QVariant Geometry(const QString &path) const;
    Q_INVOKABLE QVariant TwipsPerPixel() const;
    Q_INVOKABLE bool StaysOnTop(const QString &path) const;

    // Types the text into the widget (into what holds its keyboard focus).
    Q_INVOKABLE void Type(const QString &path, const QString &text);
    // Presses and releases the right mouse button in the middle of the widget.
    Q_INVOKABLE void RightClick(const QString &path);
    // Closes a window as its close box does.
    Q_INVOKABLE void CloseWindow(const QString &path);

    // Raises Due(tag) once `ms` milliseconds have passed on the event loop.
    Q_INVOKABLE void After(int ms, const QString &tag);
    // Makes every file operation ("write" or "remove") on a path that contains `pathPart`
    // fail; an empty part ends that.
    Q_INVOKABLE void Fail(const QString &operation, const QString &pathPart);
    // Sets or clears a file's read-only attribute.
    Q_INVOKABLE bool SetReadOnly(const QString &path, bool readOnly);

signals:
    void Due(const QString &tag);

private:
    QWidget *widgetAt(const QString &path) const;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include "automation/control.h"

class QWidget;

// A control that opens a window of ordinary widgets for the window test driver to act on, and
// logs what each widget reports: a menu bar, a button, a check box, two option buttons, a text
// box, a list, a combo box, a spinner and a plain area that logs mouse presses and releases.
class Panel : public QObject, public ctl::Control {
    Q_OBJECT
public:
    explicit Panel(QObject *parent = nullptr);
    ~Panel() override;

    // Opens the window "Panneau" (a new one when it was closed).
    Q_INVOKABLE void Show();
    // What the widgets reported since the last ClearLog, oldest first.
    Q_INVOKABLE QVariant Log() const;
    Q_INVOKABLE void ClearLog();

private:
    QWidget *build();
    void note(const QString &entry) { m_log << entry; }

    QPointer<QWidget> m_window;
    QStringList m_log;
};

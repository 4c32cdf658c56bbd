#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "automation/control.h"
#include "automation/formfile.h"

// A host form: the surface controls are placed on, and their container. It saves and loads
// the controls with their property bags in a form file.
class Form : public QWidget, public ctl::Container {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    struct Placed {
        QString className;
        QString name;
        QPointer<QObject> object;
    };

    // Places a new control (its InitProperties runs); the name defaults to the class's name
    // and a number. Error 429 when the class cannot be created.
    QObject *add(const QString &className, const QString &name = {});
    QObject *control(const QString &name) const;
    const QList<Placed> &controls() const { return m_controls; }
    // Ends every control (their Terminate runs), last placed first.
    void clear();
    // Ends one control.
    void remove(const QString &name);

    void save(const QString &path);
    // Replaces the form's controls with a form file's; when the file or a control fails to
    // load, the error is raised and the form keeps the controls it had. A form in design mode
    // (not user mode) loads as a designer does: a control whose saved properties raised an
    // error is kept as it read them, and the error goes to `loadErrors()`.
    void load(const QString &path);
    // The controls' errors of the last load in design mode: "Name: Error N: description".
    const QStringList &loadErrors() const { return m_loadErrors; }

    bool userMode() const override { return m_userMode; }
    void setUserMode(bool on) { m_userMode = on; }
    void propertyChanged(ctl::Control *control, const QString &name) override;

signals:
    void controlPlaced(QObject *object, const QString &name);
    void controlPropertyChanged(QObject *object, const QString &property);

private:
    void adopt(QObject *object, const QString &className, const QString &name);
    // Places the controls of a form file, reading their saved properties.
    void place(const QList<ctl::FormControl> &saved);
    QString uniqueName(const QString &className) const;

    QList<Placed> m_controls;
    QStringList m_loadErrors;
    bool m_userMode = true;
    QPoint m_next{8, 8};
};

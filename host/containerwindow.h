#pragma once

#include <QMainWindow>
#include <QPointer>

#include "form.h"

class ScriptHost;
class QListWidget;
class QTableWidget;
class QLineEdit;
class QPlainTextEdit;

// The host's container window: the registered classes, a form to place controls on, the
// current control's properties (read and written through dispatch), the property pages of the
// selected controls, a call box for methods and an event log; the form saves and loads with
// its controls' property bags.
class ContainerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ContainerWindow(QWidget *parent = nullptr);
    ~ContainerWindow() override;

    // Shows the window within the available area of its screen, at the area's top left: its
    // own size, made smaller where the area is, with the window manager's frame counted once
    // the window manager has framed it.
    void showOnScreen();
    // The outer rectangle (frame included) of a window of `size` opened in `area` with `frame`
    // around it.
    static QRect openingGeometry(const QRect &area, const QSize &size, const QMargins &frame);

    Form *form() const { return m_form; }
    // Places a control of a class and selects it.
    QObject *place(const QString &className);
    // Follows what a script host does to the selected control: the grid is read again after
    // each of its writes and calls (the window's own call box is followed from the start).
    void followScript(ScriptHost *script);

private:
    void refreshClasses();
    void refreshControls();
    void select(QObject *object);
    void refreshProperties();
    // Refreshes the property grid once the events queued meanwhile have run: the selected
    // control reported a change (a property's, or an event), maybe one of many in a row.
    void refreshPropertiesSoon();
    void propertyEdited(int row, int column);
    void runCall();
    void log(const QString &line);
    void watch(QObject *object, const QString &name);
    void saveForm();
    void loadForm();
    // The selected controls, in the order of the list.
    QList<QObject *> selectedControls() const;
    void openPropertyPages();

    ScriptHost *m_script;
    Form *m_form;
    QListWidget *m_classes;
    QListWidget *m_controls; // the form's controls; several may be selected
    QTableWidget *m_properties;
    QLineEdit *m_call;
    QPlainTextEdit *m_log;
    QPointer<QObject> m_selected;
    bool m_filling = false;
    bool m_refreshPending = false;
};

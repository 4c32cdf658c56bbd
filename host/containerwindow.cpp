/*
 * Lays out a form inside a scroll area, with docks for the registered classes, the form's
 * controls, a property grid, a call box and an event log, and connects their signals to the
 * window's slots. A placed control reaches watch through the form's controlPlaced signal; watch
 * subscribes to the control's events and rebuilds the control list. Selecting a control sets
 * m_selected and rebuilds both the list and the grid. While they are rebuilt, m_filling stops the
 * signals the rebuild itself fires from reaching select or propertyEdited. Change reports from
 * events, property notices and script hosts are merged by refreshPropertiesSoon into one deferred
 * grid rebuild.
 */
#include "containerwindow.h"

#include <QApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "automation/dispatch.h"
#include "automation/registry.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "errorbox.h"
#include "form.h"
#include "forms/messagebox.h"
#include "forms/modal.h"
#include "propertypagesdialog.h"
#include "scripthost.h"
#include "windowarrangement.h"
#include "windowsettle.h"

namespace {

// Turns a value into the text the log and the grid show: Null for a null value, the bounds of an
// array, the class name of an object (Nothing for a null one), and otherwise the value's text
// conversion.
QString display(const QVariant &v)
{
    if (ctl::isNull(v))
        return QStringLiteral("Null");
    if (v.metaType() == QMetaType::fromType<ctl::SafeArray>()) {
        const ctl::SafeArray a = v.value<ctl::SafeArray>();
        // For example, an array with bounds 0 and 4 shows as "(tableau 0 à 4)".
        return QStringLiteral("(tableau %1 à %2)").arg(a.lbound()).arg(a.ubound());
    }
    // This is tested before the fallback, so an object pointer shows its class name rather than
    // being converted to text.
    if (v.metaType().flags() & QMetaType::PointerToQObject) {
        const QObject *o = v.value<QObject *>();
        return o ? QStringLiteral("(objet %1)")
                       .arg(QString::fromLatin1(o->metaObject()->className()))
                 : QStringLiteral("Nothing");
    }
    return ctl::toText(v);
}

} // namespace

// The form is created without a parent and becomes the scroll area's widget below; the destructor
// deletes it explicitly.
ContainerWindow::ContainerWindow(QWidget *parent)
    : QMainWindow(parent), m_script(new ScriptHost({}, this)), m_form(new Form),
      m_classes(new QListWidget), m_controls(new QListWidget), m_properties(new QTableWidget(0, 2)),
      m_call(new QLineEdit), m_log(new QPlainTextEdit)
{
    setWindowTitle(QStringLiteral("controlhost"));
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_form);
    // At 900 by 700 the form can be larger than the visible part of the scroll area, which then
    // scrolls.
    m_form->resize(900, 700);
    setCentralWidget(scroll);

    auto *classPane = new QWidget;
    auto *cl = new QVBoxLayout(classPane);
    cl->addWidget(new QLabel(QStringLiteral("Classes enregistrées")));
    cl->addWidget(m_classes);
    auto *placeButton = new QPushButton(QStringLiteral("Placer sur la feuille"));
    cl->addWidget(placeButton);
    auto *classDock = new QDockWidget(QStringLiteral("Classes"));
    classDock->setWidget(classPane);
    addDockWidget(Qt::LeftDockWidgetArea, classDock);

    auto *propPane = new QWidget;
    auto *pl = new QVBoxLayout(propPane);
    m_controls->setObjectName(QStringLiteral("lstControles"));
    m_controls->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_controls->setMaximumHeight(120);
    pl->addWidget(m_controls);
    auto *pagesButton = new QPushButton(QStringLiteral("Pages de propriétés…"));
    pagesButton->setObjectName(QStringLiteral("cmdPages"));
    pl->addWidget(pagesButton);
    m_properties->setHorizontalHeaderLabels(
        {QStringLiteral("Propriété"), QStringLiteral("Valeur")});
    m_properties->horizontalHeader()->setStretchLastSection(true);
    pl->addWidget(m_properties);
    pl->addWidget(new QLabel(QStringLiteral("Appel (ex. : Methode(1, \"a\"))")));
    m_call->setObjectName(QStringLiteral("txtAppel"));
    pl->addWidget(m_call);
    auto *propDock = new QDockWidget(QStringLiteral("Propriétés"));
    propDock->setWidget(propPane);
    addDockWidget(Qt::RightDockWidgetArea, propDock);

    auto *logDock = new QDockWidget(QStringLiteral("Événements"));
    m_log->setReadOnly(true);
    logDock->setWidget(m_log);
    addDockWidget(Qt::BottomDockWidgetArea, logDock);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&Feuille"));
    file->addAction(QStringLiteral("&Enregistrer…"), this, &ContainerWindow::saveForm);
    file->addAction(QStringLiteral("&Ouvrir…"), this, &ContainerWindow::loadForm);
    file->addAction(QStringLiteral("&Quitter"), this, &QWidget::close);
    QMenu *controlMenu = menuBar()->addMenu(QStringLiteral("&Contrôle"));
    controlMenu->addAction(QStringLiteral("&Pages de propriétés…"), this,
                           &ContainerWindow::openPropertyPages);

    connect(placeButton, &QPushButton::clicked, this, [this] {
        if (auto *item = m_classes->currentItem())
            place(item->text());
    });
    connect(m_classes, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { place(item->text()); });
    // This also fires while refreshControls clears and refills the list; select ignores those
    // calls because m_filling is set.
    connect(m_controls, &QListWidget::currentTextChanged, this,
            [this](const QString &name) { select(m_form->control(name)); });
    connect(pagesButton, &QPushButton::clicked, this, &ContainerWindow::openPropertyPages);
    connect(m_properties, &QTableWidget::cellChanged, this, &ContainerWindow::propertyEdited);
    connect(m_call, &QLineEdit::returnPressed, this, &ContainerWindow::runCall);
    connect(m_form, &Form::controlPlaced, this, &ContainerWindow::watch);
    connect(m_form, &Form::controlPropertyChanged, this, [this](QObject *o, const QString &p) {
        log(QStringLiteral("%1: PropertyChanged \"%2\"").arg(o->objectName(), p));
        if (o == m_selected)
            refreshPropertiesSoon();
    });
    // The window's own script host is followed like any other, so writes and calls from the call
    // box refresh the grid.
    followScript(m_script);
    refreshClasses();
    resize(1280, 860);
}

// Grows the size by the frame, arranges that one rectangle in the area, and returns the first
// result, or an empty rectangle if the arrangement returns none.
QRect ContainerWindow::openingGeometry(const QRect &area, const QSize &size, const QMargins &frame)
{
    const QSize outer = size.grownBy(frame);
    const QList<QRect> placed = arrangeWindows(area, {outer}, outer);
    return placed.value(0);
}

// Placement runs twice. Before show the frame is unknown, so no margins are used; once the window
// is shown and settled, the window manager's real margins are used. For example, 1280 by 860 with
// margins 1, 30, 1, 1 is arranged as 1282 by 891, and the result is shrunk back by those margins.
void ContainerWindow::showOnScreen()
{
    const QSize own = size();
    const auto place = [this, own](const QMargins &frame) {
        const QRect outer = openingGeometry(screen()->availableGeometry(), own, frame);
        // An empty result leaves the window's size and position as they are.
        if (outer.isEmpty())
            return;
        resize(outer.size().shrunkBy(frame));
        move(outer.topLeft()); // a window's position is its frame's
    };
    place({});
    show();
    settleShownWindow(this);
    place(windowHandle()->frameMargins());
}

void ContainerWindow::followScript(ScriptHost *script)
{
    connect(script, &ScriptHost::controlTouched, this, [this](QObject *o) {
        if (o == m_selected)
            refreshPropertiesSoon();
    });
}

// The form and its controls are deleted in the destructor body, while the window's members still
// exist and before the QMainWindow base deletes its remaining children.
ContainerWindow::~ContainerWindow()
{
    delete m_form;
}

void ContainerWindow::refreshClasses()
{
    m_classes->clear();
    // A class store that cannot be read leaves the list empty and says why.
    try {
        for (const ctl::RegisteredClass &c : ctl::ClassRegistry::classes())
            m_classes->addItem(c.className);
    } catch (const ctl::AutomationError &e) {
        showError(e, QStringLiteral("Erreur"));
    }
}

// Rebuilds the list from the form's controls and selects the row whose name exactly matches the
// selected control's object name, if there is one.
void ContainerWindow::refreshControls()
{
    m_filling = true;
    m_controls->clear();
    for (const Form::Placed &p : m_form->controls())
        m_controls->addItem(p.name);
    if (m_selected) {
        const auto found = m_controls->findItems(m_selected->objectName(), Qt::MatchExactly);
        if (!found.isEmpty())
            m_controls->setCurrentItem(found.first());
    }
    m_filling = false;
}

// Adds the control through the form, then selects it. A failed add shows the error and returns
// null, leaving the selection as it was.
QObject *ContainerWindow::place(const QString &className)
{
    try {
        QObject *o = m_form->add(className);
        select(o);
        return o;
    } catch (const ctl::AutomationError &e) {
        showError(e, QStringLiteral("Erreur"));
    }
    return nullptr;
}

void ContainerWindow::watch(QObject *object, const QString &name)
{
    // The sink is parented to the control, so it is deleted with it. The captured name labels each
    // logged event, and each argument is shown through display.
    auto *sink = new ctl::EventSink(
        object,
        [this, name, object](const QString &event, QVariantList &args) {
            QStringList values;
            for (const QVariant &v : args)
                values << display(v);
            log(QStringLiteral("%1: %2(%3)").arg(name, event, values.join(QStringLiteral(", "))));
            // An event reports a change too: one of the properties shown may have followed it.
            if (object == m_selected)
                refreshPropertiesSoon();
        },
        object);
    sink->subscribe();
    refreshControls();
}

// Calls that arrive while a list or the grid is being refilled are ignored. Otherwise both views
// are rebuilt around the new selection.
void ContainerWindow::select(QObject *object)
{
    if (m_filling)
        return;
    m_selected = object;
    refreshControls();
    refreshProperties();
}

// Lists only properties that take no arguments. Names are read-only, and so are values the control
// does not let be written. A read error shows its number instead of a value.
void ContainerWindow::refreshProperties()
{
    // Set while the grid is filled, so the cellChanged signals from setItem do not reach
    // propertyEdited as user edits.
    m_filling = true;
    m_properties->setRowCount(0);
    if (m_selected) {
        for (const ctl::Member &m : ctl::Dispatch::members(m_selected->metaObject())) {
            if (m.kind != ctl::MemberKind::Property || m.maxArgs > 0)
                continue;
            const int row = m_properties->rowCount();
            m_properties->insertRow(row);
            auto *nameItem = new QTableWidgetItem(m.name);
            nameItem->setFlags(Qt::ItemIsEnabled);
            m_properties->setItem(row, 0, nameItem);
            QString value;
            // A property whose reading acts (closes the window it opened, say) is left unread.
            if (m.canGet && !m.readActs) {
                try {
                    value = display(ctl::Dispatch::get(m_selected, m.name));
                } catch (const ctl::AutomationError &e) {
                    value = QStringLiteral("<erreur %1>").arg(e.number());
                }
            }
            auto *valueItem = new QTableWidgetItem(value);
            if (m.readActs)
                valueItem->setToolTip(QStringLiteral("Non lue : la lire agit sur le contrôle."));
            if (!m.canLet)
                valueItem->setFlags(Qt::ItemIsEnabled);
            m_properties->setItem(row, 1, valueItem);
        }
    }
    m_filling = false;
}

void ContainerWindow::refreshPropertiesSoon()
{
    // Any number of calls made before the zero-delay timer fires produce a single rebuild.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        // A value being typed into the grid (its editor, a child of the viewport, has the
        // focus) is not overwritten; its own edit refreshes the grid.
        const QWidget *focus = QApplication::focusWidget();
        const QWidget *cells = m_properties->viewport();
        // The grid is rebuilt unless the focus is on a widget strictly inside the viewport, that
        // is, an open cell editor.
        if (!(focus && focus != cells && cells->isAncestorOf(focus)))
            refreshProperties();
    });
}

// Only edits to the value column of a selected control are written, as the cell's text. A refused
// write is logged, and the grid is rebuilt so that it shows what the control now holds.
void ContainerWindow::propertyEdited(int row, int column)
{
    if (m_filling || column != 1 || !m_selected)
        return;
    const QString name = m_properties->item(row, 0)->text();
    try {
        ctl::Dispatch::let(m_selected, name, m_properties->item(row, 1)->text());
    } catch (const ctl::AutomationError &e) {
        log(errorText(e));
    }
    refreshProperties();
}

// List rows whose names no longer match a form control are skipped. When no row is selected, the
// current control is used alone.
QList<QObject *> ContainerWindow::selectedControls() const
{
    QList<QObject *> out;
    for (int i = 0; i < m_controls->count(); ++i)
        if (m_controls->item(i)->isSelected())
            if (QObject *o = m_form->control(m_controls->item(i)->text()))
                out << o;
    if (out.isEmpty() && m_selected)
        out << m_selected.data();
    return out;
}

// The grid is refreshed each time the dialog applies. An error raised while the dialog is built or
// run is shown in a box.
void ContainerWindow::openPropertyPages()
{
    const QList<QObject *> controls = selectedControls();
    if (controls.isEmpty())
        return;
    try {
        PropertyPagesDialog dialog(controls, this);
        connect(&dialog, &PropertyPagesDialog::applied, this, &ContainerWindow::refreshProperties);
        dialog.exec();
    } catch (const ctl::AutomationError &e) {
        showError(e, QStringLiteral("Erreur"));
    }
}

// Exposes the selected control to scripts as __selected and evaluates the typed text as a member
// access on it. For example, Methode(1, "a") runs __selected.Methode(1, "a"). The log gets either
// "text → result" or the error text.
void ContainerWindow::runCall()
{
    if (!m_selected)
        return;
    QJSValue result;
    m_script->engine().globalObject().setProperty("__selected", m_script->wrap(m_selected));
    const QString error =
        m_script->evaluate(QStringLiteral("__selected.") + m_call->text(), &result);
    log(error.isEmpty() ? QStringLiteral("%1 → %2").arg(m_call->text(), result.toString()) : error);
    refreshProperties();
}

void ContainerWindow::log(const QString &line)
{
    m_log->appendPlainText(line);
}

void ContainerWindow::saveForm()
{
    // An empty path means the dialog was cancelled, and nothing is written.
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Enregistrer la feuille"), {}, QStringLiteral("Feuilles (*.form)"));
    if (path.isEmpty())
        return;
    try {
        m_form->save(path);
    } catch (const ctl::AutomationError &e) {
        ctl::MsgBox(e.description(), ctl::MsgBoxStyle::Critical, QStringLiteral("Erreur"));
    }
}

void ContainerWindow::loadForm()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Ouvrir une feuille"),
                                                      {}, QStringLiteral("Feuilles (*.form)"));
    if (path.isEmpty())
        return;
    try {
        // Cleared before loading, so that neither the grid nor the list refers to a control of the
        // form being replaced.
        m_selected = nullptr;
        m_form->load(path);
        refreshControls();
        refreshProperties();
    } catch (const ctl::AutomationError &e) {
        ctl::MsgBox(e.description(), ctl::MsgBoxStyle::Critical, QStringLiteral("Erreur"));
    }
}

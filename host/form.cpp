/*
 * Keeps the placed controls in a list of class, name and guarded pointer, and finds entries by
 * name without regard to case. Each control goes through adopt, which names it, makes this form
 * its container and announces it. save writes each control's geometry in twips with its property
 * bag. load builds a file's controls on a staging form first and moves them here only once every
 * one of them was made.
 */
#include "form.h"

#include "automation/formfile.h"
#include "automation/registry.h"
#include "core/automationerror.h"
#include "core/conversions.h"

#include <utility>

Form::Form(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    resize(800, 600);
}

Form::~Form()
{
    clear();
}

QString Form::uniqueName(const QString &className) const
{
    // Drops any dotted prefix, then counts from 1 until no control has the name: for "Lib.Button"
    // with Button1 taken, the result is Button2.
    const QString base = className.section(QLatin1Char('.'), -1);
    for (int i = 1;; ++i) {
        const QString name = base + QString::number(i);
        if (!control(name))
            return name;
    }
}

void Form::adopt(QObject *object, const QString &className, const QString &name)
{
    object->setObjectName(name);
    if (auto *c = dynamic_cast<ctl::Control *>(object))
        c->setContainer(this);
    m_controls << Placed{className, name, object};
    if (auto *w = qobject_cast<QWidget *>(object))
        w->show();
    emit controlPlaced(object, name);
}

QObject *Form::add(const QString &className, const QString &name)
{
    const QString n = name.isEmpty() ? uniqueName(className) : name;
    // The lookup ignores case, so "button1" clashes with an existing "Button1".
    if (control(n))
        ctl::raiseError(5, QStringLiteral("Un contrôle porte déjà le nom %1").arg(n));
    // The container is set before InitProperties, as a designer does when it places one.
    QObject *object =
        ctl::ClassRegistry::createObject(className, this, ctl::ClassRegistry::Start::Loading);
    adopt(object, className, n);
    if (auto *c = dynamic_cast<ctl::Control *>(object))
        c->InitProperties();
    if (auto *w = qobject_cast<QWidget *>(object)) {
        // New widgets cascade 24 pixels down and to the right. Once y passes 400, x becomes 8 plus
        // a third of x and y returns to 8, so (416, 416) becomes (146, 8).
        w->move(m_next);
        m_next += QPoint(24, 24);
        if (m_next.y() > 400)
            m_next = QPoint(8 + m_next.x() / 3, 8);
    }
    return object;
}

QObject *Form::control(const QString &name) const
{
    // An entry whose object was deleted elsewhere is skipped, because its QPointer then reads
    // null.
    for (const Placed &p : m_controls)
        if (p.object && p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.object;
    return nullptr;
}

void Form::remove(const QString &name)
{
    for (qsizetype i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            // Deleting a null object does nothing, so a stale entry is simply dropped. Only the
            // first match is removed.
            delete m_controls[i].object.data();
            m_controls.removeAt(i);
            return;
        }
    }
}

void Form::clear()
{
    // Taking from the end ends controls last placed first, and each entry is out of the list
    // before its object is deleted.
    while (!m_controls.isEmpty())
        delete m_controls.takeLast().object.data();
}

void Form::save(const QString &path)
{
    QList<ctl::FormControl> out;
    for (const Placed &p : m_controls) {
        if (!p.object)
            continue;
        ctl::FormControl fc;
        fc.className = p.className;
        fc.name = p.name;
        if (auto *w = qobject_cast<QWidget *>(p.object.data()))
            fc.geometryTwips = QRect(
                int(ctl::twipsFromPixelsX(w->x())), int(ctl::twipsFromPixelsY(w->y())),
                int(ctl::twipsFromPixelsX(w->width())), int(ctl::twipsFromPixelsY(w->height())));
        if (auto *c = dynamic_cast<ctl::Control *>(p.object.data()))
            c->WriteProperties(fc.bag);
        out << fc;
    }
    ctl::FormFile::save(path, out);
}

void Form::load(const QString &path)
{
    const QList<ctl::FormControl> saved = ctl::FormFile::load(path);
    // The controls load onto a form of their own first: when one fails, the ones made so far go
    // with it and this form keeps what it had.
    Form staging;
    staging.setUserMode(m_userMode);
    staging.place(saved);
    m_loadErrors = staging.m_loadErrors;
    clear();
    // std::exchange empties staging's list before the loop, so staging's destructor, which clears
    // its list, does not delete the controls moved here.
    for (const Placed &p : std::exchange(staging.m_controls, {})) {
        if (!p.object)
            continue;
        if (auto *w = qobject_cast<QWidget *>(p.object.data()))
            w->setParent(this);
        else
            p.object->setParent(this);
        // adopt runs again so that the container becomes this form and controlPlaced is emitted
        // from it, not from staging.
        adopt(p.object, p.className, p.name);
    }
}

void Form::place(const QList<ctl::FormControl> &saved)
{
    for (const ctl::FormControl &fc : saved) {
        QObject *object = ctl::ClassRegistry::createObject(fc.className, this,
                                                           ctl::ClassRegistry::Start::Loading);
        if (auto *w = qobject_cast<QWidget *>(object))
            w->setGeometry(ctl::pixelsFromTwipsX(fc.geometryTwips.x()),
                           ctl::pixelsFromTwipsY(fc.geometryTwips.y()),
                           ctl::pixelsFromTwipsX(fc.geometryTwips.width()),
                           ctl::pixelsFromTwipsY(fc.geometryTwips.height()));
        adopt(object, fc.className, fc.name);
        if (auto *c = dynamic_cast<ctl::Control *>(object)) {
            ctl::PropertyBag bag = fc.bag;
            try {
                c->ReadProperties(bag);
            } catch (const ctl::AutomationError &e) {
                // In user mode, a property error ends the whole load. The partly built controls
                // belong to staging, so the target form keeps what it had.
                if (m_userMode)
                    throw;
                m_loadErrors << QStringLiteral("%1: Error %2: %3")
                                    .arg(fc.name)
                                    .arg(e.number())
                                    .arg(e.description());
            }
        }
    }
}

void Form::propertyChanged(ctl::Control *control, const QString &name)
{
    // Matches by identity and re-emits the change with the control's object for every entry
    // holding it.
    for (const Placed &p : m_controls)
        if (p.object && dynamic_cast<ctl::Control *>(p.object.data()) == control)
            emit controlPropertyChanged(p.object, name);
}

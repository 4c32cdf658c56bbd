/*
 * Carries out the test driver's queries and actions on live widgets. Every method that takes a
 * path resolves it through widgetAt: it starts at a top-level widget with the first name, then
 * searches down by object name. Actions go to that widget as real QTest key and mouse events. Fail
 * installs a predicate into the file layer, and the destructor removes it. After defers a signal
 * through a single-shot timer, so a script gets control back while a modal loop is running.
 */
#include "driver.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "automation/classlibrary.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "system/filefaults.h"

namespace {

// Where keys go: the widget's focus proxy, or its first descendant that takes the focus.
QWidget *keyTarget(QWidget *w)
{
    // Follows the chain of focus proxies to the widget that really receives key events.
    while (w->focusProxy())
        w = w->focusProxy();
    if (w->focusPolicy() != Qt::NoFocus)
        return w;
    // When w itself takes no focus, its first focusable descendant that is visible within w is
    // used. If there is none, the keys go to w after all.
    for (QWidget *child : w->findChildren<QWidget *>())
        if (child->focusPolicy() != Qt::NoFocus && child->isVisibleTo(w))
            return child;
    return w;
}

// Where a click in the middle of a widget lands: its deepest child there.
QWidget *mouseTarget(QWidget *w, QPoint &pos)
{
    pos = w->rect().center();
    // Each step maps the point into the child's own coordinates. Both the next lookup and the
    // final click then use coordinates local to the widget that receives them.
    while (QWidget *child = w->childAt(pos)) {
        pos = child->mapFrom(w, pos);
        w = child;
    }
    return w;
}

} // namespace

Driver::Driver(QObject *parent) : QObject(parent) {}

Driver::~Driver()
{
    // Drops any fault that a script set through Fail, so file operations stop failing once the
    // driver is gone.
    ctl::FileLayer::setFaultHook({});
}

QWidget *Driver::widgetAt(const QString &path) const
{
    const QStringList names = path.split(QLatin1Char('/'));
    QWidget *found = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() != names.first())
            continue;
        // A window that has closed may still wait for its deletion; an open one wins.
        if (!found || (!found->isVisible() && top->isVisible()))
            found = top;
    }
    // Each further name is searched among all descendants, so a path need not name the levels in
    // between. A name that is not found ends the walk with null.
    for (qsizetype i = 1; found && i < names.size(); ++i)
        found = found->findChild<QWidget *>(names[i]);
    return found;
}

QObject *Driver::Find(const QString &path) const
{
    return widgetAt(path);
}

bool Driver::IsShown(const QString &path) const
{
    QWidget *w = widgetAt(path);
    return w && w->isVisible();
}

QVariant Driver::Prop(const QString &path, const QString &name) const
{
    QWidget *w = widgetAt(path);
    // Prop, Geometry, Type and RightClick raise error 424 on an unknown path. Find, IsShown,
    // StaysOnTop and CloseWindow answer null or false, or do nothing.
    if (!w)
        ctl::raiseError(424, QStringLiteral("Object required: %1").arg(path));
    return w->property(name.toUtf8().constData());
}

QVariant Driver::Geometry(const QString &path) const
{
    QWidget *w = widgetAt(path);
    if (!w)
        ctl::raiseError(424, QStringLiteral("Object required: %1").arg(path));
    return QVariantList{w->x(), w->y(), w->width(), w->height()};
}

QVariant Driver::TwipsPerPixel() const
{
    return QVariantList{ctl::twipsPerPixelX(), ctl::twipsPerPixelY()};
}

bool Driver::StaysOnTop(const QString &path) const
{
    QWidget *w = widgetAt(path);
    return w && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void Driver::Type(const QString &path, const QString &text)
{
    QWidget *w = widgetAt(path);
    if (!w)
        ctl::raiseError(424, QStringLiteral("Object required: %1").arg(path));
    QTest::keyClicks(keyTarget(w), text);
}

void Driver::RightClick(const QString &path)
{
    QWidget *w = widgetAt(path);
    if (!w)
        ctl::raiseError(424, QStringLiteral("Object required: %1").arg(path));
    QPoint pos;
    QWidget *target = mouseTarget(w, pos);
    QTest::mouseClick(target, Qt::RightButton, Qt::NoModifier, pos);
}

void Driver::CloseWindow(const QString &path)
{
    if (QWidget *w = widgetAt(path))
        w->window()->close();
}

void Driver::After(int ms, const QString &tag)
{
    // `this` as the context ties the timer to the driver: if the driver is destroyed first, Due is
    // never emitted.
    QTimer::singleShot(ms, this, [this, tag] { emit Due(tag); });
}

void Driver::Fail(const QString &operation, const QString &pathPart)
{
    if (pathPart.isEmpty()) {
        ctl::FileLayer::setFaultHook({});
        return;
    }
    using Op = ctl::FileLayer::Operation;
    // Only "remove", in any letter case, selects removal. Every other operation name is taken as a
    // write.
    const Op failing = operation.compare(QLatin1String("remove"), Qt::CaseInsensitive) == 0
                           ? Op::Remove
                           : Op::Write;
    ctl::FileLayer::setFaultHook([failing, pathPart](Op op, const QString &path) {
        // A substring match, so the fault hits every path that contains pathPart anywhere.
        return op == failing && path.contains(pathPart);
    });
}

bool Driver::SetReadOnly(const QString &path, bool readOnly)
{
    return ctl::FileLayer::setReadOnly(path, readOnly);
}

CTL_DEFINE_LIBRARY("Uidriver", CTL_CLASS("Uidriver", Driver))

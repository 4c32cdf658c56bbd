/*
 * Drives the application's windows from scripts as a person would, and is registered as the
 * Uidriver class. Widgets are found by slash-separated object-name paths, or taken from a widget
 * passed as an object. Synthetic mouse, key and menu input is then sent through QTest and Qt
 * events, and properties and geometry are read back. Positions and sizes come in as twips and are
 * turned into pixels here, and bad input raises an automation error. A press remembers its
 * receiver for the next release. A file-fault hook set by Fail stays until Fail is called with an
 * empty path part or the driver is destroyed.
 */
#include "driver.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>

#include "automation/classlibrary.h"
#include "automation/dispatch.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "core/variants.h"
#include "forms/menuchain.h"
#include "richtext/virtualkeys.h"
#include "system/childprocesses.h"
#include "system/editlock.h"
#include "system/filelayer.h"

namespace {

// The system error number of a name the scripts use ("ENOSPC"), or error 5.
int errorNumberNamed(const QString &name)
{
    // Matching ignores case, so "enospc" and "ENOSPC" give the same number.
    static const struct {
        const char *name;
        int number;
    } kNumbers[] = {
        {"ENOSPC", ENOSPC}, {"EIO", EIO}, {"EDQUOT", EDQUOT}, {"EROFS", EROFS}, {"EACCES", EACCES}};
    const auto *found = std::find_if(std::begin(kNumbers), std::end(kNumbers), [&](auto &k) {
        return name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0;
    });
    if (found == std::end(kNumbers))
        ctl::raiseError(5, QStringLiteral("Raison inconnue : %1").arg(name));
    return found->number;
}

// Where keys go: the widget's focus proxy, or its first descendant that takes the focus.
QWidget *keyTarget(QWidget *w)
{
    // The focus-proxy chain is followed to its end first, since the proxy takes the focus for the
    // widget. Only then are descendants searched, in findChildren order and visible ones only; the
    // widget itself is the fallback.
    while (w->focusProxy())
        w = w->focusProxy();
    if (w->focusPolicy() != Qt::NoFocus)
        return w;
    for (QWidget *child : w->findChildren<QWidget *>())
        if (child->focusPolicy() != Qt::NoFocus && child->isVisibleTo(w))
            return child;
    return w;
}

// Where the pointer at `pos` of a widget lands: its deepest child there; `pos` becomes a point
// of that child.
QWidget *mouseTarget(QWidget *w, QPoint &pos)
{
    // Each step maps pos into the child's coordinates, so (10, 10) in a window over a child placed
    // at (4, 4) becomes (6, 6) in that child. The loop stops where no child covers the point.
    while (QWidget *child = w->childAt(pos)) {
        pos = child->mapFrom(w, pos);
        w = child;
    }
    return w;
}

[[noreturn]] void objectRequired(const QString &what)
{
    ctl::raiseError(424, QStringLiteral("Object required: %1").arg(what));
}

Qt::MouseButton mouseButton(const QVariant &button)
{
    // A missing button counts as 1. Values 1, 2 and 4 give left, right and middle; any other value
    // raises error 5.
    switch (ctl::isMissing(button) ? 1 : ctl::toInt32(button)) {
    case 1:
        return Qt::LeftButton;
    case 2:
        return Qt::RightButton;
    case 4:
        return Qt::MiddleButton;
    default:
        ctl::raiseError(5, QStringLiteral("Bouton de souris inconnu"));
    }
}

Qt::KeyboardModifiers modifiers(const QVariant &shift)
{
    // Bit 1 is Shift, bit 2 Control and bit 4 Alt, so a mask of 3 gives Shift with Control, and a
    // missing value gives none.
    const int mask = ctl::isMissing(shift) ? 0 : ctl::toInt32(shift);
    Qt::KeyboardModifiers m;
    m.setFlag(Qt::ShiftModifier, mask & 1);
    m.setFlag(Qt::ControlModifier, mask & 2);
    m.setFlag(Qt::AltModifier, mask & 4);
    return m;
}

// A point in twips from the widget's corner, or its middle.
QPoint pointIn(const QWidget *w, const QVariant &x, const QVariant &y)
{
    // Each missing coordinate keeps the middle's, so a given x alone lands at that x on the middle
    // line. Given values are twips.
    QPoint p = w->rect().center();
    if (!ctl::isMissing(x))
        p.setX(ctl::pixelsFromTwipsX(ctl::toDouble(x)));
    if (!ctl::isMissing(y))
        p.setY(ctl::pixelsFromTwipsY(ctl::toDouble(y)));
    return p;
}

// The text a key gives, as the keyboard's driver would send it with the key.
QString keyText(Qt::Key key, Qt::KeyboardModifiers mods)
{
    // With Control or Alt held the key gives no text. The five named keys give their control
    // characters. A printable ASCII key gives its character, lowercased unless Shift is held:
    // Key_A gives "a", or "A" with Shift. Any other key gives no text.
    if (mods & (Qt::ControlModifier | Qt::AltModifier))
        return {};
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    default:
        break;
    }
    if (key < Qt::Key_Space || key > Qt::Key_AsciiTilde)
        return {};
    const QChar c{char16_t(key)};
    return mods & Qt::ShiftModifier ? QString(c) : QString(c.toLower());
}

void pressKey(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mods)
{
    QTest::sendKeyEvent(QTest::Click, w, key, keyText(key, mods), mods);
}

// A caption as the user reads it: without the access-key marks ("&Fichier", "Tout && rien").
QString readCaption(QString text)
{
    // Each '&' followed by a character is dropped and that character kept as it is, so "&&" gives
    // one '&'. A final lone '&' stays.
    static const QChar amp = QLatin1Char('&');
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == amp && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// A person can choose an item only when it is there and enabled.
void checkUsable(const QAction *a, const QString &item)
{
    if (!a->isVisible() || !a->isEnabled())
        ctl::raiseError(5, QStringLiteral("Élément de menu indisponible : %1").arg(item));
}

} // namespace

Driver::Driver(QObject *parent) : QObject(parent) {}

Driver::~Driver()
{
    // Clearing the hook keeps a fault a script set from failing file operations after the driver
    // is gone.
    ctl::FileLayer::setFaultHook({});
}

QWidget *Driver::widgetAt(const QString &path) const
{
    // The first name picks a top-level window. The rest descend by a recursive findChild, so a
    // path need not name every level in between, and any name not found gives null.
    const QStringList names = path.split(QLatin1Char('/'));
    QWidget *found = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() != names.first())
            continue;
        // A window that has closed may still wait for its deletion; an open one wins.
        if (!found || (!found->isVisible() && top->isVisible()))
            found = top;
    }
    for (qsizetype i = 1; found && i < names.size(); ++i)
        found = found->findChild<QWidget *>(names[i]);
    return found;
}

QWidget *Driver::widgetOf(const QVariant &target) const
{
    // An object must be a widget, else error 424. Anything else is read as a path, and error 424
    // names the path when nothing matches.
    if (target.metaType().flags() & QMetaType::PointerToQObject) {
        if (auto *w = qobject_cast<QWidget *>(target.value<QObject *>()))
            return w;
        objectRequired(QStringLiteral("not a window"));
    }
    const QString path = ctl::toText(target);
    QWidget *w = widgetAt(path);
    if (!w)
        objectRequired(path);
    return w;
}

QObject *Driver::Find(const QString &path) const
{
    // Unlike widgetOf, a path that matches nothing gives null here instead of raising.
    return widgetAt(path);
}

bool Driver::IsShown(const QVariant &target) const
{
    // A non-widget object gives false here instead of raising.
    if (target.metaType().flags() & QMetaType::PointerToQObject) {
        auto *w = qobject_cast<QWidget *>(target.value<QObject *>());
        return w && w->isVisible();
    }
    const QString path = ctl::toText(target);
    if (QWidget *w = widgetAt(path))
        return w->isVisible();
    // A menu item ("Fo_Rtf/Mnubulles"): shown when the item is visible and its window too.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QWidget *window = slash > 0 ? widgetAt(path.left(slash)) : nullptr;
    const QAction *action = window ? window->findChild<QAction *>(path.mid(slash + 1)) : nullptr;
    return action && action->isVisible() && window->isVisible();
}

QVariant Driver::Prop(const QVariant &target, const QString &name) const
{
    QWidget *w = widgetOf(target);
    const QByteArray cpp = name.toUtf8();
    // A declared or dynamic Qt property is read directly; any other name is read through
    // ctl::Dispatch::get.
    if (w->metaObject()->indexOfProperty(cpp.constData()) >= 0 ||
        w->dynamicPropertyNames().contains(cpp))
        return w->property(cpp.constData());
    return ctl::Dispatch::get(w, name);
}

QVariant Driver::Geometry(const QVariant &target) const
{
    QWidget *w = widgetOf(target);
    // These are pixels relative to the parent, not twips; TwipsPerPixel gives the factors to
    // convert them.
    return QVariantList{w->x(), w->y(), w->width(), w->height()};
}

QVariant Driver::TwipsPerPixel() const
{
    return QVariantList{ctl::twipsPerPixelX(), ctl::twipsPerPixelY()};
}

bool Driver::StaysOnTop(const QVariant &target) const
{
    return widgetOf(target)->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void Driver::mouse(bool press, const QVariant &target, const QVariant &button, const QVariant &x,
                   const QVariant &y, const QVariant &shift)
{
    // A press picks the deepest child under the point and remembers it. A release after a press
    // goes to that same widget, its point mapped through global coordinates from the given target,
    // so a release over another widget still ends on the pressed one. A release with no press
    // before it finds its own receiver.
    QWidget *w = widgetOf(target);
    const Qt::MouseButton b = mouseButton(button);
    QPoint pos = pointIn(w, x, y);
    QWidget *receiver = nullptr;
    if (press) {
        receiver = mouseTarget(w, pos);
        m_pressed = receiver;
    } else if (m_pressed) {
        receiver = m_pressed;
        pos = receiver->mapFromGlobal(w->mapToGlobal(pos));
        m_pressed = nullptr;
    } else {
        receiver = mouseTarget(w, pos);
    }
    if (press)
        QTest::mousePress(receiver, b, modifiers(shift), pos);
    else
        QTest::mouseRelease(receiver, b, modifiers(shift), pos);
}

void Driver::Press(const QVariant &target, const QVariant &button, const QVariant &x,
                   const QVariant &y, const QVariant &shift)
{
    mouse(true, target, button, x, y, shift);
}

void Driver::Release(const QVariant &target, const QVariant &button, const QVariant &x,
                     const QVariant &y, const QVariant &shift)
{
    mouse(false, target, button, x, y, shift);
}

void Driver::Click(const QVariant &target, const QVariant &button, const QVariant &x,
                   const QVariant &y, const QVariant &shift)
{
    // Press and release use the same target and point, so a click lands on one widget.
    mouse(true, target, button, x, y, shift);
    mouse(false, target, button, x, y, shift);
}

void Driver::RightClick(const QVariant &target)
{
    // Button 2 is the right button in mouseButton.
    Click(target, 2);
}

void Driver::Hover(const QVariant &target, const QVariant &x, const QVariant &y)
{
    QWidget *w = widgetOf(target);
    QPoint pos = pointIn(w, x, y);
    QWidget *receiver = mouseTarget(w, pos);
    // One move event with no button held is sent straight to the receiver, at the point in its own
    // coordinates.
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(receiver->mapToGlobal(pos)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &move);
}

void Driver::DoubleClick(const QVariant &target)
{
    QWidget *w = widgetOf(target);
    // A double click always uses the left button at the widget's middle.
    QPoint pos = pointIn(w, {}, {});
    QWidget *receiver = mouseTarget(w, pos);
    QTest::mouseDClick(receiver, Qt::LeftButton, Qt::NoModifier, pos);
}

void Driver::Choose(const QVariant &target, const QVariant &item)
{
    QWidget *w = widgetOf(target);
    auto *combo = qobject_cast<QComboBox *>(w);
    auto *view = qobject_cast<QAbstractItemView *>(w);
    if (!combo && !view)
        ctl::raiseError(5, QStringLiteral("Ni liste ni liste déroulante"));
    QAbstractItemModel *model = combo ? combo->model() : view->model();
    const QModelIndex root = combo ? combo->rootModelIndex() : view->rootIndex();
    const int column = combo ? combo->modelColumn() : 0;
    int row = -1;
    // A string is compared exactly with the display text of the model column, and the first match
    // wins. Any other value is a row number from 0.
    if (item.typeId() == QMetaType::QString) {
        const QString text = item.toString();
        for (int r = 0; r < model->rowCount(root) && row < 0; ++r)
            if (model->index(r, column, root).data().toString() == text)
                row = r;
    } else {
        row = ctl::toInt32(item);
    }
    // Unmatched text, a row out of range, a disabled widget or a disabled item each raise error 5,
    // naming the item.
    if (row < 0 || row >= model->rowCount(root))
        ctl::raiseError(5, QStringLiteral("Élément introuvable : %1").arg(ctl::toText(item)));
    const QModelIndex index = model->index(row, column, root);
    if (!w->isEnabled() || !(model->flags(index) & Qt::ItemIsEnabled))
        ctl::raiseError(5, QStringLiteral("Élément indisponible : %1").arg(ctl::toText(item)));
    if (combo) {
        // Opening the list and clicking a line comes to this: the line becomes current and the
        // box tells that the user chose it.
        combo->setCurrentIndex(row);
        emit combo->activated(row);
        emit combo->textActivated(combo->itemText(row));
        return;
    }
    // The row is scrolled into view first so that its visual rectangle lies in the viewport, then
    // clicked at its centre.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void Driver::Menu(const QVariant &window, const QString &item)
{
    QWidget *w = widgetOf(window)->window();
    QList<QMenu *> opened;
    // Opening a menu lets its owner bring its items up to date, as a person opening it does.
    const auto open = [&](QMenu *menu) {
        checkUsable(menu->menuAction(), item);
        emit menu->aboutToShow();
        opened << menu;
    };
    // The item is either an action's object name, whose menus come from ctl::menuChain, or
    // captions joined by '|' from the menu bar, such as "Fichier|Enregistrer", matched without
    // access marks and ignoring case.
    QAction *action = w->findChild<QAction *>(item);
    if (action) {
        for (QMenu *menu : ctl::menuChain(action))
            open(menu);
    } else {
        auto *bar = w->findChild<QMenuBar *>();
        if (!bar)
            objectRequired(QStringLiteral("menu bar of %1").arg(w->objectName()));
        QList<QAction *> level = bar->actions();
        const QStringList captions = item.split(QLatin1Char('|'));
        for (qsizetype i = 0; i < captions.size(); ++i) {
            const auto found = std::find_if(level.begin(), level.end(), [&](QAction *a) {
                return !a->isSeparator() &&
                       readCaption(a->text()).compare(captions[i], Qt::CaseInsensitive) == 0;
            });
            // Every caption but the last must name an item with a submenu. A missing caption, or a
            // plain item in the middle, raises error 424 naming the whole path.
            if (found == level.end() || (i + 1 < captions.size() && !(*found)->menu()))
                objectRequired(item);
            action = *found;
            if (i + 1 < captions.size()) {
                open(action->menu());
                level = action->menu()->actions();
            }
        }
    }
    // The chosen item must be visible and enabled too. It is triggered directly, then the opened
    // menus get aboutToHide in the reverse order of their opening.
    checkUsable(action, item);
    action->trigger();
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
        QMenu *menu = *it;
        emit menu->aboutToHide();
    }
}

void Driver::Type(const QVariant &target, const QString &text)
{
    // A QPointer, so typing stops if a key deletes the widget, as one that closes its window can.
    const QPointer<QWidget> w = keyTarget(widgetOf(target));
    // ASCII goes through QTest, which knows the key of each character. Any other character (a
    // surrogate pair is one) comes as a keyboard layout gives it: the key of its capital, with
    // the character as the event's text.
    for (qsizetype i = 0; i < text.size() && w;) {
        // A valid surrogate pair is taken whole (n = 2) and sent as one event; a lone surrogate
        // goes by itself.
        const qsizetype n =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QString character = text.mid(i, n);
        i += n;
        const char32_t code = character.toUcs4().constFirst();
        // For 'é' (0xE9) the key sent is Qt::Key(0xC9), the code of 'É', with "é" as the event's
        // text.
        if (code < 0x80)
            QTest::keyClick(w, char(code));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(QChar::toUpper(code)), character,
                                Qt::NoModifier);
    }
}

void Driver::Key(const QVariant &target, const QVariant &key, const QVariant &shift)
{
    QWidget *w = keyTarget(widgetOf(target));
    if (key.typeId() == QMetaType::QString) {
        // The string must parse to exactly one key, such as "Ctrl+S", whose modifiers are added to
        // those from shift. A number goes through ctl::VirtualKeys::toQt, and a result of 0 raises
        // error 5.
        const QKeySequence sequence = QKeySequence::fromString(key.toString());
        const QKeyCombination k = sequence.count() == 1 ? sequence[0] : QKeyCombination();
        if (k.key() == Qt::Key_unknown || k.key() == 0)
            ctl::raiseError(5, QStringLiteral("Touche inconnue : %1").arg(key.toString()));
        pressKey(w, k.key(), k.keyboardModifiers() | modifiers(shift));
        return;
    }
    const int qtKey = ctl::VirtualKeys::toQt(ctl::toInt32(key));
    if (qtKey == 0)
        ctl::raiseError(5, QStringLiteral("Touche inconnue : %1").arg(ctl::toText(key)));
    pressKey(w, Qt::Key(qtKey), modifiers(shift));
}

void Driver::MoveWindow(const QVariant &target, double left, double top, const QVariant &width,
                        const QVariant &height)
{
    QWidget *w = widgetOf(target);
    // Left and top are twips and always applied. A missing width or height keeps the current pixel
    // size.
    w->move(ctl::pixelsFromTwipsX(left), ctl::pixelsFromTwipsY(top));
    const int wd = ctl::isMissing(width) ? w->width() : ctl::pixelsFromTwipsX(ctl::toDouble(width));
    const int ht =
        ctl::isMissing(height) ? w->height() : ctl::pixelsFromTwipsY(ctl::toDouble(height));
    w->resize(wd, ht);
}

void Driver::CloseWindow(const QVariant &target)
{
    if (target.metaType().flags() & QMetaType::PointerToQObject) {
        widgetOf(target)->window()->close();
        return;
    }
    // A path that matches nothing is ignored, so closing a window that is already gone is not an
    // error.
    if (QWidget *w = widgetAt(ctl::toText(target)))
        w->window()->close();
}

QString Driver::Clipboard() const
{
    return QGuiApplication::clipboard()->text();
}

void Driver::After(int ms, const QString &tag)
{
    // The driver is the timer's context, so destroying the driver first cancels the pending Due.
    QTimer::singleShot(ms, this, [this, tag] { emit Due(tag); });
}

void Driver::Fail(const QString &operation, const QString &pathPart, const QString &reason)
{
    // An empty path part only clears the hook.
    if (pathPart.isEmpty()) {
        ctl::FileLayer::setFaultHook({});
        return;
    }
    using Op = ctl::FileLayer::Operation;
    static const struct {
        const char *name;
        Op op;
    } kOperations[] = {
        {"write", Op::Write}, {"remove", Op::Remove}, {"rename", Op::Rename}, {"copy", Op::Copy}};
    const auto *found = std::find_if(std::begin(kOperations), std::end(kOperations), [&](auto &o) {
        return operation.compare(QLatin1String(o.name), Qt::CaseInsensitive) == 0;
    });
    if (found == std::end(kOperations))
        ctl::raiseError(5, QStringLiteral("Opération inconnue : %1").arg(operation));
    // Operation names match ignoring case. The hook fails only that operation, and only on paths
    // containing pathPart, with errorNumber, which is 0 when no reason is given.
    const int errorNumber = reason.isEmpty() ? 0 : errorNumberNamed(reason);
    const Op failing = found->op;
    ctl::FileLayer::setFaultHook(
        [failing, pathPart](Op op, const QString &path) {
            return op == failing && path.contains(pathPart);
        },
        errorNumber);
}

QString Driver::SystemReason(const QString &name) const
{
    return ctl::FileLayer::systemReason(errorNumberNamed(name));
}

void Driver::LockWait(int ms)
{
    // A negative wait raises error 5; zero is accepted.
    if (ms < 0)
        ctl::raiseError(5);
    ctl::EditLock::setWaitLimit(std::chrono::milliseconds(ms));
}

bool Driver::SetReadOnly(const QString &path, bool readOnly)
{
    return ctl::FileLayer::setReadOnly(path, readOnly);
}

bool Driver::IsReadOnly(const QString &path) const
{
    return ctl::FileLayer::isReadOnly(path);
}

QStringList Driver::Entries(const QString &folder, const QString &prefix) const
{
    QStringList found;
    // Hidden and system entries are included, and "." and ".." are left out. The names come
    // sorted. An empty prefix lists everything, and a missing folder gives an empty list.
    for (const QString &name : QDir(folder).entryList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name))
        if (name.startsWith(prefix))
            found << name;
    return found;
}

CTL_DEFINE_LIBRARY("Uidriver", CTL_CLASS("Uidriver", Driver))

bool Driver::ProgramRunning(const QString &title) const
{
    return !ctl::ChildProcesses::findByTitle(title).isEmpty();
}

bool Driver::WaitProgram(const QString &title, int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (ctl::ChildProcesses::Handle child : ctl::ChildProcesses::findByTitle(title)) {
        // ms is one budget shared by every program with that title. Each wait gets what remains,
        // never below 0: with 1000 ms and the first program exiting after 700, the second gets
        // 300. The first program that does not exit in time makes the result false, and no match
        // at all gives true.
        const int left = int(std::max<qint64>(0, ms - elapsed.elapsed()));
        if (!ctl::ChildProcesses::waitForExit(child, left))
            return false;
    }
    return true;
}

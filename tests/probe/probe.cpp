/*
 * Implements Probe's properties and methods, each a small behaviour a host script can check.
 * Setters report the changed property name to the container, methods raise numbered automation
 * errors on bad input, arrays carry explicit lower bounds, and Type reports each character through
 * a by-reference event. A file-wide counter records destroyed Probes, and the closing macro lists
 * the library's classes and page.
 */
#include "probe.h"

#include "panel.h"

#include <QPainter>

#include "automation/classlibrary.h"
#include "automation/propertybag.h"
#include "core/automationerror.h"
#include "core/variants.h"
#include "countdown.h"
#include "forms/messagebox.h"
#include "legende.h"
#include "media/picture.h"

namespace {
// Shared by every Probe in the process and only ever incremented, by the destructor.
int terminations = 0;
}

namespace {

// A null object or a missing or null value clears the target, a Picture is assigned to it, and any
// other object or value raises error 13.
void assignPicture(ctl::Picture &target, const QVariant &value)
{
    const ctl::Picture *picture = nullptr;
    if (value.metaType().flags() & QMetaType::PointerToQObject) {
        picture = qobject_cast<const ctl::Picture *>(value.value<QObject *>());
        if (value.value<QObject *>() && !picture)
            ctl::raiseError(13);
    } else if (!ctl::isMissing(value) && !ctl::isNull(value)) {
        ctl::raiseError(13);
    }
    if (picture)
        target.assign(*picture);
    else
        target.clear();
}

} // namespace

Probe::Probe(QWidget *parent)
    : QWidget(parent), m_picture(new ctl::Picture(this)), m_icon(new ctl::Picture(this))
{
    resize(120, 40);
}

Probe::~Probe()
{
    ++terminations;
}

int Probe::Terminations() const
{
    return terminations;
}

void Probe::setCaption(const QString &caption)
{
    m_caption = caption;
    // The caption is painted, so unlike setCount this also schedules a repaint.
    PropertyChanged(QStringLiteral("Caption"));
    update();
}

void Probe::setCount(short count)
{
    m_count = count;
    PropertyChanged(QStringLiteral("Count"));
}

QVariant Probe::Picture() const
{
    // Hands out the Probe's own picture object rather than a copy, so the host sees later changes
    // to it.
    return QVariant::fromValue<QObject *>(m_picture);
}

void Probe::setPicture(const QVariant &picture)
{
    assignPicture(*m_picture, picture);
    PropertyChanged(QStringLiteral("Picture"));
}

QVariant Probe::Icon() const
{
    return QVariant::fromValue<QObject *>(m_icon);
}

void Probe::setIcon(const QVariant &picture)
{
    assignPicture(*m_icon, picture);
    PropertyChanged(QStringLiteral("Icon"));
}

QString Probe::Greet(const QString &name, const QVariant &suffix) const
{
    QString out = QStringLiteral("Bonjour ") + name;
    // Greet("monde", "!") gives "Bonjour monde!"; with no suffix given it gives "Bonjour monde".
    if (!ctl::isMissing(suffix))
        out += suffix.toString();
    return out;
}

QVariant Probe::Squares(short n) const
{
    QVariantList values;
    for (int i = 1; i <= n; ++i)
        values << i * i;
    // Squares(3) gives 1, 4, 9 at indexes 1 to 3; an n of 0 or less gives an empty array.
    return QVariant::fromValue(ctl::SafeArray::fromList(values, 1));
}

QVariant Probe::Grid() const
{
    // Each bound is a lower index and a count: 0 with 4 gives rows 0 to 3 and 1 with 3 gives
    // columns 1 to 3, so element (2,3) holds 23.
    ctl::SafeArray a({ctl::ArrayBound{0, 4}, ctl::ArrayBound{1, 3}});
    for (int i = 0; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            a.set({i, j}, i * 10 + j);
    return QVariant::fromValue(a);
}

void Probe::Fail(int number) const
{
    ctl::raiseError(number, QStringLiteral("Échec demandé"));
}

QString Probe::Type(const QString &text)
{
    QString out;
    for (QChar c : text) {
        short key = short(c.unicode());
        // Handlers receive the key by reference and may change it; a key left at 0 is dropped from
        // the result.
        emit KeyPress(key);
        if (key != 0)
            out += QChar(char16_t(key));
    }
    emit Changed(out);
    return out;
}

QString Probe::Take(QString &text, short count, QVariant &taken)
{
    // A count past the end takes the whole text: "abc" with 10 returns "abc", leaves text empty
    // and sets taken to 3, while "abcdef" with 4 returns "abcd" and leaves "ef".
    if (count < 0)
        ctl::raiseError(5);
    const QString head = text.left(count);
    text.remove(0, head.size());
    taken = int(head.size());
    return head;
}

int Probe::Ask(const QString &prompt) const
{
    return ctl::MsgBox(prompt, ctl::MsgBoxStyle::YesNo | ctl::MsgBoxStyle::Question,
                       QStringLiteral("Sonde"));
}

QString Probe::Item(short index) const
{
    // Valid indexes are 0 to 3, the four slots of m_items; any other index raises error 9.
    if (index < 0 || index > 3)
        ctl::raiseError(9);
    return m_items[index];
}

void Probe::let_Item(short index, const QString &value)
{
    if (index < 0 || index > 3)
        ctl::raiseError(9);
    m_items[index] = value;
}

void Probe::InitProperties()
{
    m_caption = QStringLiteral("Sonde");
    m_count = 0;
}

void Probe::ReadProperties(ctl::PropertyBag &bag)
{
    // The defaults match InitProperties, so a bag without these entries gives the same state as a
    // new control.
    m_caption = bag.ReadProperty(QStringLiteral("Caption"), QStringLiteral("Sonde")).toString();
    m_count = short(bag.ReadProperty(QStringLiteral("Count"), 0).toInt());
}

void Probe::WriteProperties(ctl::PropertyBag &bag)
{
    bag.WriteProperty(QStringLiteral("Caption"), m_caption, QStringLiteral("Sonde"));
    bag.WriteProperty(QStringLiteral("Count"), m_count, 0);
}

void Probe::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Shrunk by one pixel so the frame's right and bottom edges fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(rect(), Qt::AlignCenter, m_caption);
}

// Lists the classes Probe, Countdown and Panel and the page Legende under the library name
// "Testlib".
CTL_DEFINE_LIBRARY("Testlib", CTL_CLASS("Testlib", Probe), CTL_CLASS("Testlib", Countdown),
                   CTL_CLASS("Testlib", Panel), CTL_PAGE("Testlib", Legende))

#include "picturebox.h"

#include <QPainter>

#include "core/automationerror.h"
#include "core/conversions.h"

namespace {

// An OLE colour a property accepts: plain RGB, or one of the 25 system colours.
void checkColor(std::uint32_t ole)
{
    if (ole <= 0xFFFFFF || (ctl::isSystemColor(ole) && (ole & 0xFFFFFF) <= 24))
        return;
    ctl::raiseError(380);
}

} // namespace

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {}

void PictureBox::setBackColor(std::uint32_t ole)
{
    checkColor(ole);
    m_backColor = ole;
    update();
}

void PictureBox::setForeColor(std::uint32_t ole)
{
    checkColor(ole);
    m_foreColor = ole;
}

void PictureBox::setAppearance(short value)
{
    if (value != 0 && value != 1)
        ctl::raiseError(380);
    m_appearance = value;
    update();
}

void PictureBox::setBorderStyle(short value)
{
    if (value != 0 && value != 1)
        ctl::raiseError(380);
    m_borderStyle = value;
    update();
}

void PictureBox::Cls()
{
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, ctl::colorFromOle(m_backColor));
    if (m_borderStyle == 0)
        return;
    if (m_appearance == 0) {
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    // Sunken: shadow on the top and left edges, light on the bottom and right ones.
    const QPalette &pal = palette();
    const QRect outer = r.adjusted(0, 0, -1, -1);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(outer.topLeft(), outer.topRight());
    p.drawLine(outer.topLeft(), outer.bottomLeft());
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(outer.bottomLeft(), outer.bottomRight());
    p.drawLine(outer.topRight(), outer.bottomRight());
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(inner.topLeft(), inner.topRight());
    p.drawLine(inner.topLeft(), inner.bottomLeft());
    p.setPen(pal.color(QPalette::Midlight));
    p.drawLine(inner.bottomLeft(), inner.bottomRight());
    p.drawLine(inner.topRight(), inner.bottomRight());
}

/*
 * Keeps a list of strokes (lines and texts, in twips) that `paintEvent` draws over the background,
 * shifted inside the border, before it draws the border itself; `Cls` empties the list. The
 * property setters check their values and raise error 380 for bad ones. Mouse presses are reported
 * in twips from the same origin that `Line` and `Print` use.
 */
#include "picturebox.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/automationerror.h"
#include "core/conversions.h"

namespace {

// An OLE colour a property accepts: plain RGB, or one of the 25 system colours.
void checkColor(std::uint32_t ole)
{
    // Plain RGB fits in 24 bits. A colour that `isSystemColor` accepts passes only when its low
    // bits hold an index from 0 to 24; for example, 0x8000000F (index 15) passes and 0x80000019
    // (index 25) does not.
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
    // There is no repaint here: strokes keep the colour they were drawn with, so the new colour
    // applies only to later `Line` and `Print` calls.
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
    m_drawing.clear();
    update();
}

int PictureBox::borderPixels() const
{
    // The border width on each side, in pixels: 0 with no border, 1 for a flat single line, 2 for
    // the sunken three-dimensional edge drawn in `paintEvent`.
    return m_borderStyle == 0 ? 0 : (m_appearance == 0 ? 1 : 2);
}

double PictureBox::scaleWidth() const
{
    // Both borders are subtracted and the result is kept at 0 or more, so a tiny box gives 0
    // rather than a negative width. For example, 100 pixels with a three-dimensional border leaves
    // 96 pixels, which are then turned into twips.
    return ctl::twipsFromPixelsX(std::max(0, width() - 2 * borderPixels()));
}

double PictureBox::scaleHeight() const
{
    return ctl::twipsFromPixelsY(std::max(0, height() - 2 * borderPixels()));
}

void PictureBox::Line(double x1, double y1, double x2, double y2)
{
    m_drawing.append({QPointF(x1, y1), QPointF(x2, y2), QString(), m_foreColor});
    update();
}

void PictureBox::Print(double x, double y, const QString &text)
{
    m_drawing.append({QPointF(x, y), QPointF(), text, m_foreColor});
    update();
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    const Qt::MouseButton b = event->button();
    // Any button other than left or right is reported as 4, the middle button's code.
    const short button = b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : 4;
    const Qt::KeyboardModifiers m = event->modifiers();
    const short shift = short((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                              (m & Qt::AltModifier ? 4 : 0));
    // The border is subtracted so that the point (0,0) is the drawing area's top left corner, as
    // it is for the strokes.
    const QPointF pos = event->position() - QPointF(borderPixels(), borderPixels());
    emit MouseDown(button, shift, float(ctl::twipsFromPixelsX(pos.x())),
                   float(ctl::twipsFromPixelsY(pos.y())));
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    // The fill covers the whole widget, border included; the border is drawn over it afterwards.
    p.fillRect(r, ctl::colorFromOle(m_backColor));
    p.save();
    // Strokes are drawn inside the border; their twips are turned into pixels only at paint time.
    p.translate(borderPixels(), borderPixels());
    p.setFont(font());
    for (const Stroke &s : m_drawing) {
        p.setPen(ctl::colorFromOle(s.color));
        const QPointF from(ctl::pixelsFromTwipsX(s.from.x()), ctl::pixelsFromTwipsY(s.from.y()));
        if (s.text.isEmpty()) {
            p.drawLine(from,
                       QPointF(ctl::pixelsFromTwipsX(s.to.x()), ctl::pixelsFromTwipsY(s.to.y())));
        } else {
            // Text is given a very large rectangle anchored at its top left corner, so only that
            // corner matters and the text is not wrapped.
            p.drawText(QRectF(from, QSizeF(10000, 10000)), Qt::AlignLeft | Qt::AlignTop, s.text);
        }
    }
    // Undoes the shift, so the border lines are drawn at the widget's own edges.
    p.restore();
    if (m_borderStyle == 0)
        return;
    if (m_appearance == 0) {
        p.setPen(Qt::black);
        // The rectangle is shrunk by one pixel so that the right and bottom lines fall inside the
        // widget.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    // Sunken: shadow on the top and left edges, light on the bottom and right ones.
    const QPalette &pal = palette();
    const QRect outer = r.adjusted(0, 0, -1, -1);
    // A second ring one pixel inside the first, which gives the two-pixel border that
    // `borderPixels` reports.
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

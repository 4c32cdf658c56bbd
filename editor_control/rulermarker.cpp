/*
 * Draws a ruler marker pixel by pixel from its text picture, and passes its mouse presses, moves
 * and releases to the subclass's mouseEvent with the position turned from pixels into twips. The
 * left edge is kept as a twips value beside the widget's pixel position. setLeftTwips stores the
 * value and moves the widget. leftTwips falls back to the pixel position once the two no longer
 * agree.
 */
#include "rulermarker.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/conversions.h"

namespace {

// The colour of the picture's 'o' cells; '#' cells are painted black.
const QColor kFill(251, 243, 202);

short buttonOf(Qt::MouseButtons b)
{
    // Button bits are 1 for left, 2 for right and 4 for middle, so left and right held together
    // give 3.
    return short((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
                 (b & Qt::MiddleButton ? 4 : 0));
}

short shiftOf(Qt::KeyboardModifiers m)
{
    // Modifier bits are 1 for Shift, 2 for Control and 4 for Alt, so Shift with Alt gives 5.
    return short((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                 (m & Qt::AltModifier ? 4 : 0));
}

} // namespace

RulerMarker::RulerMarker(const QStringList &picture, QWidget *parent)
    : QWidget(parent), m_picture(picture)
{
    // The width comes from the first row and the height from the row count; an empty picture gives
    // a width of 0.
    const int w = picture.isEmpty() ? 0 : int(picture.first().size());
    resize(w, int(picture.size()));
    m_left = ctl::twipsFromPixelsX(x());
}

double RulerMarker::leftTwips() const
{
    // When the stored twips no longer convert to the widget's pixel x, the widget was moved some
    // other way, so its pixel position converted back to twips is returned instead.
    if (ctl::pixelsFromTwipsX(m_left) != x())
        return ctl::twipsFromPixelsX(x());
    return m_left;
}

void RulerMarker::setLeftTwips(double twips)
{
    m_left = twips;
    move(ctl::pixelsFromTwipsX(twips), y());
}

void RulerMarker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int row = 0; row < m_picture.size(); ++row)
        for (int col = 0; col < m_picture[row].size(); ++col) {
            // A row shorter than the others paints only its own length; the remaining pixels stay
            // transparent.
            const QChar c = m_picture[row][col];
            if (c == QLatin1Char('#'))
                p.fillRect(col, row, 1, 1, Qt::black);
            else if (c == QLatin1Char('o'))
                p.fillRect(col, row, 1, 1, kFill);
        }
}

void RulerMarker::relay(QEvent::Type type, QMouseEvent *event)
{
    // A press and a release name the button that changed, a move the buttons held.
    short button = buttonOf(type == QEvent::MouseMove ? event->buttons() : event->button());
    short shift = shiftOf(event->modifiers());
    // The position is in the marker's own coordinates, not the ruler's.
    float x = float(ctl::twipsFromPixelsX(event->position().x()));
    float y = float(ctl::twipsFromPixelsY(event->position().y()));
    mouseEvent(type, button, shift, x, y);
}

void RulerMarker::mousePressEvent(QMouseEvent *event)
{
    relay(QEvent::MouseButtonPress, event);
}

void RulerMarker::mouseMoveEvent(QMouseEvent *event)
{
    relay(QEvent::MouseMove, event);
}

void RulerMarker::mouseReleaseEvent(QMouseEvent *event)
{
    relay(QEvent::MouseButtonRelease, event);
}

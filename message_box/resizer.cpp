/*
 * Makes a drag grip: an outline painted by this widget with a style-drawn size-grip child as its
 * handle. The handle's left and top are kept in twips and turned into pixels only when the handle
 * is placed. An event filter on the handle sends presses and moves to `handlePressed` and
 * `handleMoved`, which clamp the position and emit `SizeChange`. `placeHandle` runs after every
 * move, value set and resize, and rebuilds the mask that decides which pixels take the pointer.
 * The bag methods round-trip the saved values without touching the handle's position.
 */
#include "resizer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QStyleOptionSizeGrip>

#include "automation/propertybag.h"
#include "core/conversions.h"

namespace {

// The handle: a size grip drawn by the style, in place of a symbol font's glyph.
class GripHandle : public QWidget {
public:
    // The diagonal cursor shows the drag direction. The translucent background leaves only the
    // style's grip drawing visible over the outline.
    explicit GripHandle(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("lblCursor"));
        setCursor(Qt::SizeFDiagCursor);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    // The style draws its bottom-right size grip across the whole handle.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QStyleOptionSizeGrip option;
        option.initFrom(this);
        option.corner = Qt::BottomRightCorner;
        style()->drawControl(QStyle::CE_SizeGrip, &option, &p, this);
    }
};

// Rounds to the nearest twip, halves away from zero, so a drag's twip delta is symmetric for left
// and right moves.
int twipsX(double pixels)
{
    return int(std::lround(ctl::twipsFromPixelsX(pixels)));
}
int twipsY(double pixels)
{
    return int(std::lround(ctl::twipsFromPixelsY(pixels)));
}

} // namespace

// The filter is installed before the widget can receive events, so every press on the handle
// reaches `eventFilter`. The default size is 3105 x 1860 twips, and the first `placeHandle` masks
// around a handle at 0,0.
Resizer::Resizer(QWidget *parent) : QWidget(parent), m_handle(new GripHandle(this))
{
    m_handle->resize(ctl::pixelsFromTwipsX(kHandleWidth), ctl::pixelsFromTwipsY(kHandleHeight));
    m_handle->installEventFilter(this);
    resize(ctl::pixelsFromTwipsX(3105), ctl::pixelsFromTwipsY(1860));
    placeHandle();
}

Resizer::~Resizer() = default;

QWidget *Resizer::handle() const
{
    return m_handle;
}

// The grip's pixel width in twips. `handleMoved` uses it as the far limit for the handle's left.
int Resizer::innerWidth() const
{
    return twipsX(width());
}

int Resizer::innerHeight() const
{
    return twipsY(height());
}

// The handle's centre: its left (top) plus half its width (height), the half dropping the
// fraction.
qint32 Resizer::ValueWidth() const
{
    // With kHandleWidth 255 the half is 127, so m_left 120 gives 247.
    return m_left + kHandleWidth / 2;
}

// This is the exact inverse of ValueWidth, because both use the same truncated half: 247 gives
// m_left 120 and reads back 247, and -40 gives -167 and reads back -40. Neither the minimum nor
// the grip's size is applied here.
void Resizer::letValueWidth(qint32 New_Width)
{
    m_left = New_Width - kHandleWidth / 2;
    placeHandle();
    PropertyChanged(QStringLiteral("ValueWidth"));
}

qint32 Resizer::ValueHeight() const
{
    return m_top + kHandleHeight / 2;
}

void Resizer::letValueHeight(qint32 New_Height)
{
    m_top = New_Height - kHandleHeight / 2;
    placeHandle();
    PropertyChanged(QStringLiteral("ValueHeight"));
}

// Only stores and notifies. The handle keeps its place until the next drag clamps it.
void Resizer::letMinHeight(qint32 New_minHeight)
{
    m_minHeight = New_minHeight;
    PropertyChanged(QStringLiteral("minHeight"));
}

void Resizer::letMinWidth(qint32 New_minWidth)
{
    m_minWidth = New_minWidth;
    PropertyChanged(QStringLiteral("minWidth"));
}

// Resets only the minimums. The handle and the saved values keep whatever they held.
void Resizer::InitProperties()
{
    m_minHeight = 120;
    m_minWidth = 120;
}

// The values read go into m_saved*, not onto the handle, so a later WriteProperties writes back
// exactly what was read, however far the handle has since been dragged.
void Resizer::ReadProperties(ctl::PropertyBag &bag)
{
    m_minHeight = ctl::toInt32(bag.ReadProperty(QStringLiteral("minHeight"), 120));
    m_minWidth = ctl::toInt32(bag.ReadProperty(QStringLiteral("minWidth"), 120));
    m_savedValueWidth = ctl::toInt32(bag.ReadProperty(QStringLiteral("ValueWidth"), 1300));
    m_savedValueHeight = ctl::toInt32(bag.ReadProperty(QStringLiteral("ValueHeight"), 315));
}

void Resizer::WriteProperties(ctl::PropertyBag &bag)
{
    bag.WriteProperty(QStringLiteral("minHeight"), m_minHeight, 120);
    bag.WriteProperty(QStringLiteral("minWidth"), m_minWidth, 120);
    bag.WriteProperty(QStringLiteral("ValueWidth"), m_savedValueWidth, 1300);
    bag.WriteProperty(QStringLiteral("ValueHeight"), m_savedValueHeight, 315);
}

void Resizer::placeHandle()
{
    m_handle->move(ctl::pixelsFromTwipsX(m_left), ctl::pixelsFromTwipsY(m_top));
    // Only the outline and the handle take the pointer: the rest of the grip lets it through
    // to the preview below, whose size is the handle's centre.
    const QPoint centre(ctl::pixelsFromTwipsX(ValueWidth()), ctl::pixelsFromTwipsY(ValueHeight()));
    QRegion mask(rect());
    // QRect(QPoint, QPoint) includes both corners. With the centre at (20,10), the pixels from
    // (1,1) to (19,9) are cut out, keeping the one-pixel outline on the top and left. The handle's
    // geometry is then added back over the cut.
    mask -= QRegion(QRect(QPoint(1, 1), centre - QPoint(1, 1)));
    mask += m_handle->geometry();
    setMask(mask);
    update();
}

// The -1 adjustments keep the right and bottom lines inside the widget, because drawRect strokes
// one pixel past the rectangle's far edges.
void Resizer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Rebuilds the mask for the new rect. The handle's position is not re-clamped to the smaller size.
void Resizer::resizeEvent(QResizeEvent *)
{
    placeHandle();
}

void Resizer::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        setVisible(false);
}

// Every press and move on the handle is consumed, including presses with other buttons, so the
// handle's own handlers never see them. Only a left press records the grab point. Other watched
// objects go to the base class.
bool Resizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_handle) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() == Qt::LeftButton)
                handlePressed(e->position());
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            auto *e = static_cast<QMouseEvent *>(event);
            handleMoved(e->position(), e->buttons());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The grab point is in the handle's own coordinates. Each move is measured against it, so the
// handle follows the pointer without drifting.
void Resizer::handlePressed(const QPointF &at)
{
    m_downX = twipsX(at.x());
    m_downY = twipsY(at.y());
}

void Resizer::handleMoved(const QPointF &at, Qt::MouseButtons buttons)
{
    // Buttons must equal exactly LeftButton, so a move with left and right held together is
    // ignored.
    if (buttons != Qt::LeftButton)
        return;
    // Vertically first; where both limits apply, the minimum wins.
    m_top = m_top - m_downY + twipsY(at.y());
    if (m_top > innerHeight() - kHandleHeight)
        m_top = innerHeight() - kHandleHeight;
    if (m_top < m_minHeight)
        m_top = m_minHeight;
    // Example: inner width 5775 with minWidth 6000. The far clamp gives 5520, then the minimum
    // raises it to 6000, so ValueWidth reads 6127.
    m_left = m_left - m_downX + twipsX(at.x());
    if (m_left > innerWidth() - kHandleWidth)
        m_left = innerWidth() - kHandleWidth;
    if (m_left < m_minWidth)
        m_left = m_minWidth;
    placeHandle();
    const qint32 w = ValueWidth();
    const qint32 h = ValueHeight();
    emit SizeChange(w, h);
    // Integer division by 15: 1200 x 345 twips shows as "80 x 23".
    m_handle->setToolTip(QStringLiteral("%1 x %2").arg(w / 15).arg(h / 15));
}

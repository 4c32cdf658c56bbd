/*
 * Builds a spinner from two child arrow widgets that forward their mouse presses and releases to
 * it. A left press on an arrow emits MouseDown, sinks the arrow, steps once and starts the form
 * timer at 500 ms. repeat then steps every 100 ms until the release stops the timer. Every step
 * and every property set goes through change, which keeps the buddy text in line with the value
 * and emits Change only when the value differs.
 */
#include "updown.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

#include "core/automationerror.h"
#include "core/conversions.h"
#include "forms/mousecodes.h"

namespace ctl {

namespace {

// Delay after a press before the first repeat; later repeats come every repeatMs.
constexpr int firstRepeatMs = 500;
constexpr int repeatMs = 100;

[[noreturn]] void invalidValue()
{
    // Does not return, so nothing after a call to invalidValue runs.
    raiseError(380, QStringLiteral("Invalid property value"));
}

} // namespace

// One arrow of a spinner: it draws itself and hands its mouse presses to the spinner.
class UpDownArrow : public QWidget {
public:
    UpDownArrow(UpDown *owner, int direction)
        : QWidget(owner), m_owner(owner), m_direction(direction)
    {
        setObjectName(direction > 0 ? QStringLiteral("ArrowUp") : QStringLiteral("ArrowDown"));
    }
    int direction() const { return m_direction; }
    void setSunken(bool sunken)
    {
        m_sunken = sunken;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        // Stays sunken for as long as it is the held arrow.
        option.state |= m_sunken ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
        // Vertical shows up and down arrows; horizontal shows right for the up arrow and left for
        // the down arrow.
        const bool vertical = m_owner->Orientation() == UpDown::Vertical;
        const QStyle::PrimitiveElement arrow =
            vertical
                ? (m_direction > 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown)
                : (m_direction > 0 ? QStyle::PE_IndicatorArrowRight
                                   : QStyle::PE_IndicatorArrowLeft);
        style()->drawPrimitive(arrow, &option, &painter, this);
    }
    void mousePressEvent(QMouseEvent *event) override { m_owner->arrowPressed(this, event); }
    void mouseReleaseEvent(QMouseEvent *event) override { m_owner->arrowReleased(this, event); }

private:
    UpDown *m_owner;
    int m_direction;
    bool m_sunken = false;
};

UpDown::UpDown(QWidget *parent)
    : QWidget(parent), m_up(new UpDownArrow(this, 1)), m_down(new UpDownArrow(this, -1))
{
    // The timer stays off until an arrow is pressed.
    m_repeat.setEnabled(false);
    connect(&m_repeat, &FormTimer::Timer, this, &UpDown::repeat);
    placeArrows();
}

UpDown::~UpDown() = default;

void UpDown::setValue(int value)
{
    // Checks against the lower and the higher limit, whichever field holds them: with Min 10 and
    // Max 0, 5 is accepted and 11 is error 380.
    if (value < std::min(m_min, m_max) || value > std::max(m_min, m_max))
        invalidValue();
    change(value);
}

void UpDown::setMin(int min)
{
    m_min = min;
    // std::clamp needs its low bound first, hence min and max. Value 8 with setMax(5) becomes 5
    // and emits Change.
    change(std::clamp(m_value, std::min(m_min, m_max), std::max(m_min, m_max)));
}

void UpDown::setMax(int max)
{
    m_max = max;
    change(std::clamp(m_value, std::min(m_min, m_max), std::max(m_min, m_max)));
}

void UpDown::setIncrement(int increment)
{
    if (increment < 1)
        invalidValue();
    m_increment = increment;
}

void UpDown::setOrientation(short orientation)
{
    if (orientation != Vertical && orientation != Horizontal)
        invalidValue();
    m_orientation = orientation;
    // sizeHint depends on orientation, so the layout is told to ask again.
    placeArrows();
    updateGeometry();
}

void UpDown::setBuddy(QLineEdit *buddy)
{
    m_buddy = buddy;
    // The buddy shows the current value at once. m_buddy is a QPointer, so a deleted buddy reads
    // null here and in step and change.
    if (m_buddy)
        m_buddy->setText(QString::number(m_value));
}

QSize UpDown::sizeHint() const
{
    // Vertical is 255 by 480 twips and horizontal is 480 by 240, converted to pixels.
    const int w = pixelsFromTwipsX(m_orientation == Vertical ? 255 : 480);
    const int h = pixelsFromTwipsY(m_orientation == Vertical ? 480 : 240);
    return {w, h};
}

void UpDown::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeArrows();
}

void UpDown::placeArrows()
{
    if (m_orientation == Vertical) {
        // With an odd size the second arrow gets the extra pixel: a height of 21 gives up 10 and
        // down 11, and a width of 21 gives down 10 and up 11.
        const int half = height() / 2;
        m_up->setGeometry(0, 0, width(), half);
        m_down->setGeometry(0, half, width(), height() - half);
    } else {
        const int half = width() / 2;
        m_down->setGeometry(0, 0, half, height());
        m_up->setGeometry(half, 0, width() - half, height());
    }
    m_up->update();
    m_down->update();
}

void UpDown::arrowPressed(UpDownArrow *arrow, QMouseEvent *event)
{
    // Maps the point from the arrow to the spinner, so x and y are measured from the spinner's
    // corner. MouseDown is emitted for every button.
    const QPointF at = arrow->mapTo(this, event->position());
    emit MouseDown(mouseButtonCode(event->button()), shiftCode(event->modifiers()),
                   float(twipsFromPixelsX(at.x())), float(twipsFromPixelsY(at.y())));
    // Only the left button steps, and a press while an arrow is already held does nothing more.
    if (event->button() != Qt::LeftButton || m_held)
        return;
    m_held = arrow;
    arrow->setSunken(true);
    m_repeat.setInterval(firstRepeatMs);
    m_repeat.setEnabled(true);
    // The press itself takes the first step; the timer takes the next one 500 ms later.
    step(arrow->direction());
}

void UpDown::arrowReleased(UpDownArrow *arrow, QMouseEvent *event)
{
    // Only a left release on the held arrow stops repeating; MouseUp follows for any release.
    if (event->button() == Qt::LeftButton && m_held == arrow) {
        m_repeat.setEnabled(false);
        m_held = nullptr;
        arrow->setSunken(false);
    }
    const QPointF at = arrow->mapTo(this, event->position());
    emit MouseUp(mouseButtonCode(event->button()), shiftCode(event->modifiers()),
                 float(twipsFromPixelsX(at.x())), float(twipsFromPixelsY(at.y())));
}

void UpDown::repeat()
{
    // A tick with no arrow held turns the timer off.
    if (!m_held) {
        m_repeat.setEnabled(false);
        return;
    }
    // After the first 500 ms tick, repeats come every 100 ms.
    if (m_repeat.Interval() != repeatMs)
        m_repeat.setInterval(repeatMs);
    step(m_held->direction());
}

// One arrow's step. A whole number typed into the buddy within the limits is the value the
// step starts from.
void UpDown::step(int direction)
{
    const int low = std::min(m_min, m_max);
    const int high = std::max(m_min, m_max);
    int from = m_value;
    if (m_buddy) {
        bool ok = false;
        // Text that is not a whole number, or is outside the limits, is ignored and the step
        // starts from m_value.
        const int typed = m_buddy->text().trimmed().toInt(&ok);
        if (ok && typed >= low && typed <= high)
            from = typed;
    }
    // Computed in 64 bits so that value plus increment cannot overflow int. The sign flips when
    // Min is above Max, so up still heads for Max: Min 10, Max 0, value 4 and Increment 3 give 1.
    const qint64 delta = qint64(m_increment) * direction * (m_max >= m_min ? 1 : -1);
    const qint64 next = qint64(from) + delta;
    // Min 0, Max 10, Increment 3, value 9, up: next is 12, which stops at 10, or becomes 0 with
    // Wrap.
    if (next > high)
        change(m_wrap ? low : high);
    else if (next < low)
        change(m_wrap ? high : low);
    else
        change(int(next));
}

void UpDown::change(int value)
{
    // Runs even when the value is unchanged, so stray typed text such as "abc" is replaced by the
    // value. It also runs before Change, so a handler sees the buddy already updated.
    if (m_buddy && m_buddy->text() != QString::number(value))
        m_buddy->setText(QString::number(value));
    if (value == m_value)
        return;
    // Stored before the signal, so a handler reads the new Value and may set another one.
    m_value = value;
    emit Change();
}

} // namespace ctl

#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "controlrt_export.h"
#include "forms/formtimer.h"

class QMouseEvent;

namespace ctl {

class UpDownArrow;

// An up-down spinner: two arrows that step `Value` by `Increment` between `Min` and `Max`, up
// towards `Max` (down towards `Min`; with `Min` above `Max` the arrows keep their meaning). A
// step past a limit stops at it, or with `Wrap` jumps to the other limit. Holding an arrow
// steps again after 500 ms, then every 100 ms, on a form timer. `Change` follows every change of
// the value, by an arrow or by code, never a set that keeps it; a handler may set the value
// again. `MouseDown` and `MouseUp` give the button, shift, and the point in twips from the
// spinner's top left corner.
//
// The arrows are child widgets named "ArrowUp" and "ArrowDown", each half of the spinner:
// vertical (`Orientation` 0), up on top; horizontal (1), down on the left and up on the right.
// An optional buddy text box shows the value, and a whole number typed into it is where the
// next step starts from.
class CONTROLRT_EXPORT UpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Increment READ Increment WRITE setIncrement)
    Q_PROPERTY(bool Wrap READ Wrap WRITE setWrap)
    Q_PROPERTY(short Orientation READ Orientation WRITE setOrientation)
public:
    enum : short { Vertical = 0, Horizontal = 1 };

    explicit UpDown(QWidget *parent = nullptr);
    ~UpDown() override;

    int Value() const { return m_value; }
    // A value outside the limits is error 380.
    void setValue(int value);
    int Min() const { return m_min; }
    // New limits bring the value inside them (a change like any other).
    void setMin(int min);
    int Max() const { return m_max; }
    void setMax(int max);
    int Increment() const { return m_increment; }
    // At least 1; anything else is error 380.
    void setIncrement(int increment);
    bool Wrap() const { return m_wrap; }
    void setWrap(bool wrap) { m_wrap = wrap; }
    short Orientation() const { return m_orientation; }
    // 0 or 1; anything else is error 380.
    void setOrientation(short orientation);

    QLineEdit *buddy() const { return m_buddy; }
    void setBuddy(QLineEdit *buddy);

    QSize sizeHint() const override;

signals:
    void Change();
    void MouseDown(short Button, short Shift, float x, float y);
    void MouseUp(short Button, short Shift, float x, float y);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class UpDownArrow;
    void arrowPressed(UpDownArrow *arrow, QMouseEvent *event);
    void arrowReleased(UpDownArrow *arrow, QMouseEvent *event);
    void repeat();
    void step(int direction);
    void change(int value);
    void placeArrows();

    int m_value = 0;
    int m_min = 0;
    int m_max = 10;
    int m_increment = 1;
    bool m_wrap = false;
    short m_orientation = Vertical;
    QPointer<QLineEdit> m_buddy;
    UpDownArrow *m_up;
    UpDownArrow *m_down;
    UpDownArrow *m_held = nullptr;
    FormTimer m_repeat;
};

} // namespace ctl

#pragma once

#include <QObject>
#include <QPointer>

#include "automation/control.h"
#include "forms/formtimer.h"

class QLabel;

// A count-down on a form timer, for scripts that check how timers tick: `Start(n)` counts from
// n to 0, one step per `Interval` milliseconds, the timer's `Tag` holding what is left; the
// timer stops at 0. `RunModal(n)` runs the same count-down in a modal window that closes when it
// reaches 0.
class Countdown : public QObject, public ctl::Control {
    Q_OBJECT
    Q_CLASSINFO("PropertyPages", "StandardPicture")
    Q_PROPERTY(int Interval READ Interval WRITE setInterval)
    Q_PROPERTY(short Remaining READ Remaining)
    Q_PROPERTY(bool Running READ Running)
public:
    explicit Countdown(QObject *parent = nullptr);
    ~Countdown() override;

    int Interval() const { return m_interval; }
    // Also the running count's interval, which starts its wait again.
    void setInterval(int ms);
    short Remaining() const;
    bool Running() const { return m_timer.Enabled(); }

    Q_INVOKABLE void Start(short count);
    Q_INVOKABLE void Stop();
    // Shows the count-down in a modal window until it ends; what is left when the window closes.
    Q_INVOKABLE short RunModal(short count);

signals:
    void Tick(short Remaining);

private:
    void onTimer();

    int m_interval = 1000;
    ctl::FormTimer m_timer;
    QPointer<QLabel> m_window;
};

#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "controlrt_export.h"

namespace ctl {

// A form's timer: it raises `Timer` every `Interval` milliseconds while it is `Enabled` and its
// interval is not 0, on the thread's event loop, never in the middle of another handler. With a
// person at the screen it counts real time; unattended it runs on the `FormClock`, which the host
// drives. A new timer is enabled with an interval of 0, so it ticks once it is given an interval.
// Setting the interval starts the count again; enabling a timer that is already on keeps it.
class CONTROLRT_EXPORT FormTimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Interval READ Interval WRITE setInterval)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)
public:
    explicit FormTimer(QObject *parent = nullptr);
    ~FormTimer() override;

    int Interval() const { return m_interval; }
    // 0 to 65535 milliseconds; anything else is error 380.
    void setInterval(int ms);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // Enabled with an interval: a tick is due.
    bool isTicking() const { return m_enabled && m_interval > 0; }

signals:
    void Timer();

private:
    void arm();
    void disarm();

    int m_interval = 0;
    bool m_enabled = true;
    QString m_tag;
    QTimer m_real;
};

} // namespace ctl

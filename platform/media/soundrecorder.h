#pragma once

#include <QList>
#include <QString>

#include "controlrt_export.h"
#include "soundplayer.h"

namespace ctl {

// A sound backend that plays nothing and keeps, in order, what the player started. While it
// lives it is the player's backend; the previous one comes back when it goes.
class CONTROLRT_EXPORT SoundRecorder : public SoundBackend {
public:
    struct Request {
        QString kind; // "file" or "event"
        QString name; // the file's path or the event's name
        bool operator==(const Request &) const = default;
    };

    SoundRecorder();
    ~SoundRecorder() override;
    SoundRecorder(const SoundRecorder &) = delete;
    SoundRecorder &operator=(const SoundRecorder &) = delete;

    const QList<Request> &requests() const { return m_requests; }
    void clear() { m_requests.clear(); }

    bool playFile(const QString &path) override;
    bool playEvent(const QString &eventId) override;

private:
    SoundBackend *m_previous;
    QList<Request> m_requests;
};

} // namespace ctl

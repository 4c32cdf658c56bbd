/*
 * Test backend that records each play request as a kind and name and reports it started; it
 * installs itself on construction and restores the previous backend on destruction.
 */
#include "soundrecorder.h"

namespace ctl {

SoundRecorder::SoundRecorder() : m_previous(SoundPlayer::setBackend(this)) {}

SoundRecorder::~SoundRecorder()
{
    SoundPlayer::setBackend(m_previous);
}

bool SoundRecorder::playFile(const QString &path)
{
    m_requests << Request{QStringLiteral("file"), path};
    return true;
}

bool SoundRecorder::playEvent(const QString &eventId)
{
    m_requests << Request{QStringLiteral("event"), eventId};
    return true;
}

} // namespace ctl

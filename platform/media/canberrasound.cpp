#include "canberrasound.h"

#include <QCoreApplication>
#include <QFile>
#include <canberra.h>

namespace ctl {

namespace {
// Every sound shares one id, so that cancelling it cuts whatever still plays.
constexpr uint32_t kSoundId = 1;
} // namespace

CanberraSound::~CanberraSound()
{
    if (m_context)
        ca_context_destroy(m_context);
}

bool CanberraSound::play(const char *property, const QByteArray &value)
{
    if (!m_context) {
        // A machine without a sound service stays silent; it is not asked again.
        if (m_failed)
            return false;
        if (ca_context_create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            m_failed = true;
            return false;
        }
        const QByteArray app = QCoreApplication::applicationName().toUtf8();
        ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, app.constData(), nullptr);
    }
    ca_context_cancel(m_context, kSoundId);
    return ca_context_play(m_context, kSoundId, property, value.constData(), nullptr) == CA_SUCCESS;
}

bool CanberraSound::playFile(const QString &path)
{
    return play(CA_PROP_MEDIA_FILENAME, QFile::encodeName(path));
}

bool CanberraSound::playEvent(const QString &eventId)
{
    return play(CA_PROP_EVENT_ID, eventId.toUtf8());
}

} // namespace ctl

/*
 * Plays wave files and message sounds through one backend chosen on every call: a replacement
 * given to setBackend comes first, then a recorder when Unattended is on, and otherwise
 * libcanberra. A file must pass the RIFF/WAVE header check before any backend sees it. Message
 * sounds are event names picked from an icon type.
 */
#include "soundplayer.h"

#include <QFile>
#include <QFileInfo>
#include <memory>

#include "canberrasound.h"
#include "forms/unattended.h"

namespace ctl {

namespace {

// Unattended runs make no noise: they note each sound where the other unattended records go.
class UnattendedSound : public SoundBackend {
public:
    bool playFile(const QString &path) override
    {
        // Recorded with kind "sound", the title "file" or "event", and the path or event id as its
        // prompt.
        Unattended::record({QStringLiteral("sound"), QStringLiteral("file"), path, {}, {}});
        return true;
    }
    bool playEvent(const QString &eventId) override
    {
        Unattended::record({QStringLiteral("sound"), QStringLiteral("event"), eventId, {}, {}});
        return true;
    }
};

SoundBackend *&replacement()
{
    // Null means no replacement. setBackend swaps the pointer and deletes neither the old backend
    // nor the new one.
    static SoundBackend *backend = nullptr;
    return backend;
}

SoundBackend &backend()
{
    if (SoundBackend *b = replacement())
        return *b;
    // Each static backend is built only the first time its branch is reached, so CanberraSound is
    // never constructed while only the other two are used.
    if (Unattended::enabled()) {
        static UnattendedSound unattended;
        return unattended;
    }
    static CanberraSound canberra;
    return canberra;
}

// A RIFF container of WAVE data, as far as its header tells.
bool isWaveFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(12);
    // A file shorter than 12 bytes fails this test.
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

} // namespace

SoundBackend::~SoundBackend() = default;

bool SoundPlayer::playFile(const QString &path)
{
    // Runs before the backend is chosen, so even unattended runs record only files that pass the
    // wave check.
    if (path.isEmpty() || !isWaveFile(path))
        return false;
    return backend().playFile(path);
}

QString SoundPlayer::messageSoundEvent(int iconType)
{
    // 16, 32, 48 and 64 pick the four dialog events; every other value, 0 included, gives "bell".
    switch (iconType) {
    case 16:
        return QStringLiteral("dialog-error");
    case 32:
        return QStringLiteral("dialog-question");
    case 48:
        return QStringLiteral("dialog-warning");
    case 64:
        return QStringLiteral("dialog-information");
    default:
        return QStringLiteral("bell");
    }
}

bool SoundPlayer::playMessageSound(int iconType)
{
    return backend().playEvent(messageSoundEvent(iconType));
}

SoundBackend *SoundPlayer::setBackend(SoundBackend *backend)
{
    SoundBackend *previous = replacement();
    // The previous pointer is returned so a caller can restore it; passing null goes back to the
    // default choice.
    replacement() = backend;
    return previous;
}

} // namespace ctl

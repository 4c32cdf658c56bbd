#pragma once

#include "soundplayer.h"

struct ca_context;

namespace ctl {

// The desktop's sound service through libcanberra: one context, opened on first use, with one
// sound at a time (each new one cancels the last).
class CanberraSound : public SoundBackend {
public:
    CanberraSound() = default;
    ~CanberraSound() override;
    CanberraSound(const CanberraSound &) = delete;
    CanberraSound &operator=(const CanberraSound &) = delete;

    bool playFile(const QString &path) override;
    bool playEvent(const QString &eventId) override;

private:
    bool play(const char *property, const QByteArray &value);

    ca_context *m_context = nullptr;
    bool m_failed = false;
};

} // namespace ctl

#pragma once

#include <QString>

#include "controlrt_export.h"

namespace ctl {

// What makes the sounds. The desktop's sound service by default; in unattended mode one that
// only records into the unattended record (kind "sound"); tests put a SoundRecorder in place.
class CONTROLRT_EXPORT SoundBackend {
public:
    virtual ~SoundBackend();
    // Starts a checked WAV file without waiting, cutting the sound still playing; false when
    // it did not start.
    virtual bool playFile(const QString &path) = 0;
    // Starts the sound theme's sound for an event name ("dialog-error", ...), cutting the sound
    // still playing; false when it did not start.
    virtual bool playEvent(const QString &eventId) = 0;
};

// Plays WAV files and the theme sounds of message boxes, asynchronously: a call returns at
// once and a new sound cuts the one still playing.
class CONTROLRT_EXPORT SoundPlayer {
public:
    // Starts a WAV file. False, and silence (never a default sound in its place), when the
    // name is empty or the file is missing, unreadable or no WAV file.
    static bool playFile(const QString &path);

    // Starts the theme sound of a message box icon type: 16 critical, 32 question,
    // 48 exclamation, 64 information; any other value the default beep.
    static bool playMessageSound(int iconType);
    // The theme's event name for an icon type.
    static QString messageSoundEvent(int iconType);

    // Puts a backend in place of the current one (not owned; null restores the default);
    // returns the one it replaces.
    static SoundBackend *setBackend(SoundBackend *backend);
};

} // namespace ctl

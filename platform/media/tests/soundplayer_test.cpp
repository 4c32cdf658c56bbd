/*
 * Tests for SoundPlayer. A SoundRecorder stands in as the backend while it lives, so each test can
 * see which files start, which theme event each icon type uses, and that nested recorders put the
 * previous backend back. The last test checks that unattended runs write sounds into the
 * unattended record.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "scratchfolder.h"

#include "forms/unattended.h"
#include "media/soundplayer.h"
#include "media/soundrecorder.h"

namespace {

using Request = ctl::SoundRecorder::Request;

QByteArray waveHeader()
{
    // RIFF header of a short PCM file: only the container tags matter to the player.
    return QByteArray("RIFF") + QByteArray::fromHex("24000000") + "WAVEfmt " + QByteArray(28, '\0');
}

using SoundPlayerTest = ScratchFolderTest;

TEST_F(SoundPlayerTest, StartsOnlyWaveFilesThatExist)
{
    QDir(m_dir.path()).mkdir("folder.wav");
    struct Case {
        QString path;
        bool started;
    };
    const Case cases[] = {
        {QString(), false},
        {m_dir.filePath("missing.wav"), false},
        {m_dir.filePath("folder.wav"), false},
        {write("short.wav", "RIFF"), false},
        {write("text.wav", "this is no sound at all"), false},
        {write("ogg.wav", QByteArray("OggS") + QByteArray(20, '\0')), false},
        {write("ok.wav", waveHeader()), true},
    };
    for (const Case &c : cases) {
        ctl::SoundRecorder recorder;
        // A fresh recorder for each case, so its requests hold only this one call.
        EXPECT_EQ(ctl::SoundPlayer::playFile(c.path), c.started) << c.path.toStdString();
        // Silence when it did not start: not even a default sound in its place.
        const QList<Request> expected =
            c.started ? QList<Request>{{QStringLiteral("file"), c.path}} : QList<Request>{};
        EXPECT_EQ(recorder.requests(), expected) << c.path.toStdString();
    }
}

TEST_F(SoundPlayerTest, MessageSoundsUseTheThemeEvents)
{
    // Types 0 and 1 are outside the four icon types and fall back to the bell.
    const std::pair<int, const char *> cases[] = {
        {0, "bell"},
        {16, "dialog-error"},
        {32, "dialog-question"},
        {48, "dialog-warning"},
        {64, "dialog-information"},
        {1, "bell"},
    };
    ctl::SoundRecorder recorder;
    QList<Request> expected;
    for (const auto &[type, event] : cases) {
        EXPECT_TRUE(ctl::SoundPlayer::playMessageSound(type));
        expected << Request{QStringLiteral("event"), QString::fromLatin1(event)};
    }
    EXPECT_EQ(recorder.requests(), expected);
}

// While inner lives it replaces outer; once inner is gone, outer is the backend again, so outer
// sees only the second play.
TEST_F(SoundPlayerTest, RecorderPutsThePreviousBackendBack)
{
    const QString wav = write("ok.wav", waveHeader());
    ctl::SoundRecorder outer;
    {
        ctl::SoundRecorder inner;
        ctl::SoundPlayer::playFile(wav);
        EXPECT_EQ(inner.requests().size(), 1);
    }
    ctl::SoundPlayer::playFile(wav);
    EXPECT_EQ(outer.requests(), (QList<Request>{{QStringLiteral("file"), wav}}));
}

TEST_F(SoundPlayerTest, UnattendedRunsRecordInsteadOfPlaying)
{
    // Depends on the test program running in unattended mode; clearShown empties the record so
    // that only these two sounds are counted.
    ASSERT_TRUE(ctl::Unattended::enabled());
    const QString wav = write("ok.wav", waveHeader());
    ctl::Unattended::clearShown();
    EXPECT_TRUE(ctl::SoundPlayer::playFile(wav));
    EXPECT_TRUE(ctl::SoundPlayer::playMessageSound(48));
    const QList<ctl::Shown> shown = ctl::Unattended::shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].kind, "sound");
    // Each record keeps the backend's kind as its title and the file path or event name as its
    // prompt.
    EXPECT_EQ(shown[0].title, "file");
    EXPECT_EQ(shown[0].prompt, wav);
    EXPECT_EQ(shown[1].title, "event");
    EXPECT_EQ(shown[1].prompt, "dialog-warning");
}

} // namespace

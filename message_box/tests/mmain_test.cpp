/*
 * Tests the mMain helpers: building and opening a mailto link, removing text, joining folder and
 * file names, playing a wave file, and the per-thread dialog state. Unattended mode keeps a list
 * of what was shown, and lastOpened reads back the latest "open" entry from it. decode parses a
 * link as a mail program would, to prove that no text in the address, subject or body leaks into
 * another field.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include "forms/unattended.h"
#include "media/soundrecorder.h"
#include "mmain.h"

namespace {

// What the desktop was asked to open last.
QString lastOpened()
{
    // Walks from newest to oldest so the latest open wins; an empty string means nothing was
    // opened.
    const QList<ctl::Shown> shown = ctl::Unattended::shown();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (it->kind == QLatin1String("open"))
            return it->prompt;
    return {};
}

struct Decoded {
    QString scheme;
    QString address;
    QStringList keys;
    QString subject;
    QString body;
};

// Reads a mail link back the way a mail program does.
Decoded decode(const QString &link)
{
    // StrictMode rejects characters a loose parse would quietly correct, so a badly escaped link
    // shows up as a mismatch.
    const QUrl url(link, QUrl::StrictMode);
    const QUrlQuery query(url);
    Decoded d;
    d.scheme = url.scheme();
    d.address = url.path(QUrl::FullyDecoded);
    // Keys are kept in order, so an extra or repeated key, such as a second "body", is caught.
    for (const auto &item : query.queryItems())
        d.keys << item.first;
    d.subject = query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded);
    d.body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    return d;
}

// In the body, spaces become %20, "&" becomes %26, the line break becomes %0D%0A and the tab turns
// into a space encoded as %20; SendMail must open exactly that link.
TEST(SendMail, OpensTheExampleLink)
{
    ASSERT_TRUE(ctl::Unattended::enabled());
    const QString body = QStringLiteral("a b&c\r\nd\te");
    const QString expected = QStringLiteral("mailto:A?subject=S&body=a%20b%26c%0D%0Ad%20e");
    EXPECT_EQ(mMain::MailLink("A", "S", body), expected);
    ctl::Unattended::clearShown();
    mMain::SendMail("A", "S", body);
    EXPECT_EQ(lastOpened(), expected);
}

TEST(SendMail, NothingInTheTextsChangesTheLink)
{
    struct Case {
        QString address, subject, body;
    };
    // Texts holding "?", "&", "#", percent sequences and key names must all come back unchanged,
    // even when every field is empty.
    const Case cases[] = {
        {"support@example.org", "Erreur 53", "100% sûr & certain\r\n#1? oui\nfin\rici"},
        {"a@b.c?cc=d@e.f", "x&body=y", "&subject=autre"},
        {"moi@ici.fr", "#sujet%20", "%0D%0A déjà encodé ?=&"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        ctl::Unattended::clearShown();
        mMain::SendMail(c.address, c.subject, c.body);
        const QString opened = lastOpened();
        ASSERT_FALSE(opened.isEmpty()) << c.address.toStdString();
        const Decoded d = decode(opened);
        EXPECT_EQ(d.scheme, "mailto");
        EXPECT_EQ(d.address, c.address);
        EXPECT_EQ(d.keys, (QStringList{"subject", "body"}));
        EXPECT_EQ(d.subject, c.subject);
        EXPECT_EQ(d.body, c.body) << opened.toStdString();
    }
}

TEST(SendMail, TabsInTheBodyBecomeSpaces)
{
    EXPECT_EQ(decode(mMain::MailLink("a@b.c", "un\tdeux", "\tx\t")).body, " x ");
    EXPECT_EQ(decode(mMain::MailLink("a@b.c", "un\tdeux", "x")).subject, "un\tdeux")
        << "only the body loses its tabs";
}

// Removal is case-sensitive and takes matches left to right, so "aaaa" minus "aa" is empty; an
// empty pattern leaves the text as it was.
TEST(RemoveText, RemovesEveryOccurrenceWithCase)
{
    const struct {
        const char *text, *what, *expected;
    } cases[] = {
        {"abcabc", "b", "acac"}, {"aBcabc", "b", "aBcac"},
        {"aaaa", "aa", ""},      {"abc", "", "abc"},
        {"", "x", ""},           {"C:\\Snd\\ok.wav", "C:\\Snd\\", "ok.wav"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mMain::RemoveText(c.text, c.what), c.expected) << c.text << " - " << c.what;
}

// A relative name gets the folder prefixed with a single slash. An absolute name, or an empty
// folder, leaves the name as it is, and an empty name stays empty.
TEST(MakeFullPath, JoinsFolderAndNameOnly)
{
    const struct {
        const char *name, *folder, *expected;
    } cases[] = {
        {"ok.wav", "/snd", "/snd/ok.wav"},
        {"/snd/ok.wav", "/snd", "/snd/ok.wav"},
        {"/autre/ok.wav", "/snd", "/autre/ok.wav"},
        {"ok.wav", "/snd/", "/snd/ok.wav"},
        {"sons/ok.wav", "/snd", "/snd/sons/ok.wav"},
        {"", "/snd", ""},
        {"ok.wav", "", "ok.wav"},
        {"a\\b\\ok.wav", "", "a\\b\\ok.wav"},
        {"/ok.wav", "", "/ok.wav"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mMain::MakeFullPath(c.name, c.folder), c.expected)
            << c.name << " in " << c.folder;
}

// An empty or missing path returns 0 and requests no sound; an existing file returns 1 and is
// requested as a "file" sound.
TEST(PlayWaveFile, StartsExistingWaveFilesOnly)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath("ok.wav");
    QFile f(wav);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray("RIFF") + QByteArray(4, '\0') + "WAVEfmt " + QByteArray(24, '\0'));
    f.close();

    ctl::SoundRecorder recorder;
    EXPECT_EQ(mMain::PlayWaveFile(QString()), 0);
    EXPECT_EQ(mMain::PlayWaveFile(dir.filePath("missing.wav")), 0);
    EXPECT_TRUE(recorder.requests().isEmpty()) << "silence, not a default sound";
    EXPECT_EQ(mMain::PlayWaveFile(wav), 1);
    EXPECT_EQ(recorder.requests(),
              (QList<ctl::SoundRecorder::Request>{{QStringLiteral("file"), wav}}));
}

// A new thread sees default state, not the values set here, and this thread keeps its own; the
// state is reset at the end so later tests start clean.
TEST(DialogState, IsOnePerThread)
{
    mMain::state().DialogResult = 6;
    mMain::state().SendSubject = QStringLiteral("ici");
    mMain::DialogState seenElsewhere;
    QThread *thread = QThread::create([&] { seenElsewhere = mMain::state(); });
    thread->start();
    thread->wait();
    delete thread;
    EXPECT_EQ(seenElsewhere.DialogResult, 0);
    EXPECT_TRUE(seenElsewhere.SendSubject.isEmpty());
    EXPECT_EQ(mMain::state().DialogResult, 6);
    mMain::state() = {};
}

} // namespace

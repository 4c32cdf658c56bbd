#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "childprocess.h"
#include "heldsave.h"
#include "lockwait.h"
#include "system/editlock.h"
#include "system/filelayer.h"
#include "teamfolder.h"
#include "writerstogether.h"

// Saves into a colleague's file in a team folder, where the bytes go into the file itself: one
// writer at a time, the old bytes safe in a journal until the new ones are whole, and no reader
// ever takes a torn file. Every saver and reader is a process of its own, under a user of its
// own; a saver is held at a known point of its write (the fault hook's `InPlace`, between its
// new bytes and the cut of the file) rather than timed.
using namespace ctl;
using namespace teamfolder;

namespace {

using WriterTurns = TeamFolder;

} // namespace

// Two members save the owner's file at once; the first is held inside its write. The second
// waits for the lock and, held back past its wait, is refused with the reason, writing nothing;
// the first then ends as it would alone (its whole bytes, or the old ones back after a full
// disk), and the second's next save lands whole.
TEST_F(WriterTurns, OneWriterAtATime)
{
    struct Case {
        const char *name;
        bool firstFails;
    };
    for (const Case c : {Case{"the first save lands", false}, Case{"the first save fails", true}}) {
        giveOwner(m_old);
        HeldSave first([] { return become(kA); }, m_path, m_a);
        ASSERT_TRUE(first.held()) << c.name;
        const std::string second = as(kB, [&] { return saved(m_path, m_b); });
        EXPECT_NE(second.find(kInUse), std::string::npos) << c.name << ": " << second;
        const std::string told = first.letGo(c.firstFails);
        EXPECT_EQ(told, c.firstFails ? FileLayer::systemReason(ENOSPC).toStdString() : "written")
            << c.name;
        EXPECT_TRUE(contents(m_path) == (c.firstFails ? m_old : m_a)) << c.name;
        EXPECT_EQ(entries(), QStringList{"big.txt"}) << c.name << ": no journal left";
        EXPECT_EQ(as(kB, [&] { return saved(m_path, m_b); }), "written") << c.name;
        EXPECT_TRUE(contents(m_path) == m_b) << c.name;
    }
}

// A load during a save waits for the saver's lock, and, held back past its wait, is refused
// with the reason: never a mixture of new and old bytes.
TEST_F(WriterTurns, ALoadNeverTakesASaveHalfDone)
{
    HeldSave save([] { return become(kA); }, m_path, m_a);
    ASSERT_TRUE(save.held());
    for (const bool inPieces : {false, true}) {
        const std::string got = loaded(kO, m_path, inPieces);
        EXPECT_EQ(got.rfind("refused: ", 0), 0u) << inPieces << ": " << got.substr(0, 40);
        EXPECT_NE(got.find(kInUse), std::string::npos) << inPieces;
    }
    EXPECT_EQ(save.letGo(false), "written");
    EXPECT_EQ(loaded(kO, m_path, false), readOf(m_a));
}

// A save killed inside its write leaves new bytes over the old ones, and the old ones whole in
// the journal beside the file, readable by the file's readers and by nobody else. The next load
// puts them back where it may write the file (its owner, or the saver saving again), else
// refuses the load naming the journal, which it leaves as it is.
TEST_F(WriterTurns, ASaveKilledPartWayIsPutBackOrRefused)
{
    struct Case {
        const char *name;
        Who who;
        bool save; // a save of new bytes, else a load
        bool putBack;
    };
    const Case cases[] = {
        {"a reader who may not write the file", kR, false, false},
        {"the owner's load", kO, false, true},
        {"a reader who may not write, through the text load", kR, false, false},
        {"the saver saving again", kA, true, true},
    };
    int index = 0;
    for (const Case &c : cases) {
        const bool inPieces = index++ == 2;
        giveOwner(m_old);
        {
            HeldSave killed([] { return become(kA); }, m_path, m_a);
            ASSERT_TRUE(killed.held()) << c.name;
            killed.kill();
        }
        ASSERT_TRUE(contents(m_path) == m_a + m_old.mid(m_a.size())) << c.name << ": torn";
        struct stat kept {};
        ASSERT_EQ(::stat(QFile::encodeName(journal()).constData(), &kept), 0) << c.name;
        EXPECT_EQ(kept.st_gid, kTeam) << c.name;
        EXPECT_EQ(kept.st_mode & 07777, 0644u) << c.name << ": never more readable than the file";

        const std::string got = c.save ? as(c.who, [&] { return saved(m_path, m_b); })
                                       : loaded(c.who, m_path, inPieces);
        if (c.putBack) {
            EXPECT_EQ(got, c.save ? "written" : readOf(m_old)) << c.name;
            EXPECT_TRUE(contents(m_path) == (c.save ? m_b : m_old)) << c.name;
            EXPECT_EQ(entries(), QStringList{"big.txt"}) << c.name << ": the journal goes";
        } else {
            EXPECT_EQ(got.rfind("refused: ", 0), 0u) << c.name << ": " << got.substr(0, 40);
            EXPECT_NE(got.find(journal().toStdString()), std::string::npos) << c.name;
            EXPECT_TRUE(contents(m_path) == m_a + m_old.mid(m_a.size())) << c.name;
            EXPECT_TRUE(QFile::exists(journal())) << c.name << ": the journal stays";
            // The owner's next load puts the old bytes back.
            EXPECT_EQ(loaded(kO, m_path, false), readOf(m_old)) << c.name;
            EXPECT_EQ(entries(), QStringList{"big.txt"}) << c.name;
        }
    }
}

// The journal is no more readable than the file: its group only where it is the file's, the
// file's read bits, the file's access list with read rights only, and none from the folder's
// default list where the file has none; the file's readers, its owner among them, may read it.
TEST_F(WriterTurns, TheJournalIsNoMoreReadableThanTheFile)
{
    struct Case {
        const char *name;
        mode_t mode;
        const char *list;          // the file's entries (setfacl -m), or none
        const char *folderDefault; // the folder's default entries, or none
        mode_t journalMode;
        const char *journalList; // what getfacl shows of the journal's list past its owner
    };
    const Case cases[] = {
        {"group may write, others may not read", 0660, "", "", 0640,
         "user:12402:r--\ngroup::r--\nmask::r--\nother::---\n\n"},
        {"others may read", 0666, "", "", 0644,
         "user:12402:r--\ngroup::r--\nmask::r--\nother::r--\n\n"},
        {"a list lets a reader read and write", 0660, "u:12405:rw", "", 0640,
         "user:12402:r--\nuser:12405:r--\ngroup::r--\nmask::r--\nother::---\n\n"},
        {"the folder's default list lets a reader in", 0660, "", "u:12405:rw", 0640,
         "user:12402:r--\ngroup::r--\nmask::r--\nother::---\n\n"},
    };
    const auto facl = [](const QStringList &arguments) {
        QProcess process;
        process.start(arguments.first(), arguments.mid(1));
        process.waitForFinished();
        return (process.readAllStandardOutput() + process.readAllStandardError()).toStdString();
    };
    for (const Case &c : cases) {
        giveOwner(m_old);
        ASSERT_EQ(::chmod(QFile::encodeName(m_path).constData(), c.mode), 0);
        if (*c.list)
            facl({"setfacl", "-m", QString::fromLatin1(c.list), m_path});
        if (*c.folderDefault)
            facl({"setfacl", "-m", "d:" + QString::fromLatin1(c.folderDefault), m_folder});
        {
            HeldSave killed([] { return become(kA); }, m_path, m_a);
            ASSERT_TRUE(killed.held()) << c.name;
            killed.kill();
        }
        facl({"setfacl", "-k", m_folder});
        struct stat kept {};
        ASSERT_EQ(::stat(QFile::encodeName(journal()).constData(), &kept), 0) << c.name;
        EXPECT_EQ(kept.st_mode & 07777, c.journalMode) << c.name;
        EXPECT_EQ(kept.st_uid, kSaverA) << c.name;
        const std::string list = facl({"getfacl", "-cp", journal()});
        EXPECT_EQ(list.substr(list.find('\n') + 1), c.journalList) << c.name << ": " << list;
        EXPECT_EQ(loaded(kO, m_path, false), readOf(m_old)) << c.name;
        facl({"setfacl", "-b", m_path});
    }
}

// A journal that cannot be written says what could not be written and where, and the file is
// left as it was: a folder the saver may not write (the file written through its access list),
// a journal past the saver's file size limit (as a full disk).
TEST_F(WriterTurns, AJournalThatCannotBeWrittenSaysWhatAndWhere)
{
    struct Case {
        const char *name;
        mode_t folderMode;
        rlim_t fileSizeLimit;
        int reason;
    };
    const Case cases[] = {
        {"a folder the saver may not write", 02755, RLIM_INFINITY, EACCES},
        {"past the file size limit", 02775, rlim_t(100 << 10), EFBIG},
    };
    for (const Case &c : cases) {
        giveOwner(m_old);
        ASSERT_EQ(::chmod(QFile::encodeName(m_folder).constData(), c.folderMode), 0);
        const std::string told =
            childprocess::runSwitched([&] { return become(kA); },
                                      [&] { return saved(m_path, QByteArray(50 << 10, 'a')); },
                                      c.fileSizeLimit)
                .value_or("<no child>");
        ASSERT_EQ(::chmod(QFile::encodeName(m_folder).constData(), 02775), 0);
        EXPECT_NE(told.find(journal().toStdString()), std::string::npos) << c.name << ": " << told;
        EXPECT_NE(told.find("dossier " + m_folder.toStdString() + " : " +
                            FileLayer::systemReason(c.reason).toStdString()),
                  std::string::npos)
            << c.name << ": " << told;
        EXPECT_TRUE(contents(m_path) == m_old) << c.name;
        EXPECT_EQ(entries(), QStringList{"big.txt"}) << c.name;
    }
}

namespace {

// True when the system lists a lock of an open file (not a process's) on the file at `path`:
// how a writer into the file says that it waits for the file's readers.
bool writerAnnounced(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    QFile locks("/proc/locks");
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inode = ':' + QByteArray::number(quint64(st.st_ino)) + ' ';
    for (const QByteArray &line : locks.readAll().split('\n'))
        if (line.contains("OFDLCK") && line.contains(inode))
            return true;
    return false;
}

} // namespace

// A save into the file waits only for the piece a load is reading: the load, seeing the save
// wait, lets it go first and reads the file again from the start once it is written; a load that
// comes meanwhile waits for the save instead of going before it. No one gives up, however long
// the first load takes.
TEST_F(WriterTurns, ASaveWaitsOnlyForThePieceBeingRead)
{
    const QByteArray before(3 << 20, 'o');
    const QByteArray after = QByteArray(2 << 20, 'n') + QByteArray(1 << 20, 'N');
    giveOwner(before);
    int reading[2];
    int go[2];
    ASSERT_EQ(::pipe(reading), 0);
    ASSERT_EQ(::pipe(go), 0);
    Running slow(
        kR,
        [&] {
            QByteArray bytes;
            bool held = false;
            QString error;
            const auto result = FileLayer::readPieces(
                m_path, FileLayer::kDocumentSizeLimit, 1,
                [&](int pass, QByteArrayView piece) {
                    if (pass == FileLayer::kStartOver) {
                        bytes.clear();
                        return;
                    }
                    bytes += piece;
                    if (!held) { // a slow taker: it waits after its first piece
                        held = true;
                        char c = 0;
                        (void)!::write(reading[1], "r", 1);
                        (void)!::read(go[0], &c, 1);
                    }
                },
                &error);
            return result == FileLayer::ReadResult::Read ? readOf(bytes)
                                                         : "refused: " + error.toStdString();
        },
        LockWait::kBeyondAnyLoad);
    char c = 0;
    ASSERT_EQ(::read(reading[0], &c, 1), 1);
    Running save(
        kA, [&] { return saved(m_path, after); }, LockWait::kBeyondAnyLoad);
    // Until the saver says it waits, or has ended (which it must not before it may write).
    while (!writerAnnounced(m_path) && !save.ended())
        std::this_thread::sleep_for(2ms);
    EXPECT_TRUE(writerAnnounced(m_path));
    Running late(
        kO, [&] { return load(m_path, false); }, LockWait::kBeyondAnyLoad);
    (void)!::write(go[1], "g", 1);
    EXPECT_EQ(save.answer(), "written");
    EXPECT_EQ(slow.answer(), readOf(after));
    EXPECT_EQ(late.answer(), readOf(after));
    for (const int fd : {reading[0], reading[1], go[0], go[1]})
        ::close(fd);
}

// A save that renames a new file over the old one holds no load up, however long it takes: loads
// during it read the old file, whole.
TEST_F(WriterTurns, ARenameSaveHoldsNoLoadUp)
{
    HeldSave held([] { return become(kO); }, m_path, m_a, FileLayer::Operation::Commit);
    ASSERT_TRUE(held.held());
    EXPECT_EQ(loaded(kB, m_path, false), readOf(m_old));
    EXPECT_EQ(loaded(kR, m_path, true), readOf(m_old));
    EXPECT_EQ(held.letGo(false), "written");
    EXPECT_EQ(loaded(kB, m_path, false), readOf(m_a));
}

// Several programs of one user saving that user's own file at once: every save lands, and the
// file is the last one's, whole.
TEST_F(WriterTurns, SavesOfOnesOwnFileAtOnceAllLand)
{
    constexpr int kWriters = 4;
    constexpr int kSaves = 20;
    const auto payload = [](int writer, int save) {
        return QByteArray((64 << 10) + writer * 1000 + save, char('a' + writer));
    };
    EXPECT_TRUE(writerstogether::run(kWriters, [&](int writer) {
        if (!become(kO))
            return false;
        for (int save = 0; save < kSaves; ++save)
            if (!FileLayer::writeFile(m_path, payload(writer, save)))
                return false;
        return true;
    }));
    const QByteArray last = contents(m_path);
    const int writer = last.isEmpty() ? -1 : last.front() - 'a';
    ASSERT_TRUE(writer >= 0 && writer < kWriters) << last.left(20).toStdString();
    EXPECT_TRUE(last == payload(writer, kSaves - 1)) << last.size();
}

// Another program's lock of the whole file (`fcntl`, for reading) is no writer waiting: loads go
// on.
TEST_F(WriterTurns, AnotherProgramsLockOfTheFileIsNoWriter)
{
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    struct flock whole {};
    whole.l_type = F_RDLCK;
    whole.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_SETLK, &whole), 0);
    EXPECT_EQ(loaded(kB, m_path, false), readOf(m_old));
    EXPECT_EQ(loaded(kR, m_path, true), readOf(m_old));
    ::close(fd);
}

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "childprocess.h"
#include "heldsave.h"
#include "system/filelayer.h"
#include "system/filelock.h"

// Saves into a colleague's file in a team folder, where the bytes go into the file itself: one
// writer at a time, the old bytes safe in a journal until the new ones are whole, and no reader
// ever takes a torn file. Every saver and reader is a process of its own, under a user of its
// own; a saver is held at a known point of its write (the fault hook's `InPlace`, between its
// new bytes and the cut of the file) rather than timed.
using namespace ctl;
using namespace std::chrono_literals;

namespace {

constexpr uid_t kOwner = 12402;    // owns the file
constexpr uid_t kSaverA = 12401;   // saves it as a member of the team
constexpr uid_t kSaverB = 12404;   // saves it too
constexpr uid_t kReader = 12405;   // may read it, not write it
constexpr gid_t kTeam = 23401;     // the folder's and the file's group
constexpr auto kShortWait = 200ms; // what a process held back by the lock waits for it

struct Who {
    uid_t user;
    std::vector<gid_t> groups;
};
const Who kA{kSaverA, {kSaverA, kTeam}};
const Who kB{kSaverB, {kSaverB, kTeam}};
const Who kO{kOwner, {kOwner, kTeam}};
const Who kR{kReader, {kReader}};

bool become(const Who &who)
{
    return ::setgroups(who.groups.size(), who.groups.data()) == 0 &&
           ::setgid(who.groups.front()) == 0 && ::setuid(who.user) == 0;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

std::string saved(const QString &path, const QByteArray &bytes)
{
    QString error;
    return FileLayer::writeFile(path, bytes, &error) ? "written" : error.toStdString();
}

// Runs `body` in a child as `who`, whose lock waits last `kShortWait`: its answer.
std::string as(const Who &who, const std::function<std::string()> &body)
{
    return childprocess::runSwitched([&] { return become(who); },
                                     [&] {
                                         FileLock::setWaitLimit(kShortWait);
                                         return body();
                                     })
        .value_or("<no child>");
}

// What a load in a child as `who` gave: "read: BYTES" or the reason, through `readBounded`
// (whole) or `readPieces` (as the text load reads).
std::string loaded(const Who &who, const QString &path, bool inPieces)
{
    return as(who, [&] {
        QString error;
        QByteArray bytes;
        const FileLayer::ReadResult result =
            inPieces ? FileLayer::readPieces(
                           path, FileLayer::kDocumentSizeLimit, 2,
                           [&](int pass, QByteArrayView piece) {
                               if (pass == FileLayer::kStartOver)
                                   bytes.clear();
                               else if (pass == 1)
                                   bytes += piece;
                           },
                           &error)
                     : FileLayer::readBounded(path, &bytes, FileLayer::kDocumentSizeLimit, &error);
        if (result == FileLayer::ReadResult::Read)
            return "read: " + bytes.toStdString();
        return "refused: " + error.toStdString();
    });
}

class WriterTurns : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!childprocess::canSwitchUser())
            GTEST_SKIP() << "saving as members of a group needs the superuser";
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
        m_folder = m_dir.filePath("equipe");
        ASSERT_TRUE(QDir().mkdir(m_folder));
        const QByteArray folder = QFile::encodeName(m_folder);
        ASSERT_EQ(::chown(folder.constData(), 0, kTeam), 0);
        ASSERT_EQ(::chmod(folder.constData(), 02775), 0);
        m_path = m_folder + "/big.txt";
        giveOwner(m_old);
    }
    // The owner's file, 0664 in the team's group, holding `bytes`.
    void giveOwner(const QByteArray &bytes)
    {
        ASSERT_TRUE(FileLayer::writeFile(m_path, bytes));
        const QByteArray name = QFile::encodeName(m_path);
        ASSERT_EQ(::chown(name.constData(), kOwner, kTeam), 0);
        ASSERT_EQ(::chmod(name.constData(), 0664), 0);
    }
    QString journal() const { return m_folder + "/.ctl~big.txt.journal"; }
    QStringList entries() const
    {
        return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_path;
    const QByteArray m_old = QByteArray(300 << 10, 'O');
    const QByteArray m_a = QByteArray(200 << 10, 'A'); // shorter: a torn file keeps O's tail
    const QByteArray m_b = QByteArray(100 << 10, 'B');
};

const char *const kInUse = "en cours d'utilisation";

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
    EXPECT_EQ(loaded(kO, m_path, false), "read: " + m_a.toStdString());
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
            EXPECT_EQ(got, c.save ? "written" : "read: " + m_old.toStdString()) << c.name;
            EXPECT_TRUE(contents(m_path) == (c.save ? m_b : m_old)) << c.name;
            EXPECT_EQ(entries(), QStringList{"big.txt"}) << c.name << ": the journal goes";
        } else {
            EXPECT_EQ(got.rfind("refused: ", 0), 0u) << c.name << ": " << got.substr(0, 40);
            EXPECT_NE(got.find(journal().toStdString()), std::string::npos) << c.name;
            EXPECT_TRUE(contents(m_path) == m_a + m_old.mid(m_a.size())) << c.name;
            EXPECT_TRUE(QFile::exists(journal())) << c.name << ": the journal stays";
            // The owner's next load puts the old bytes back.
            EXPECT_EQ(loaded(kO, m_path, false), "read: " + m_old.toStdString()) << c.name;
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
        EXPECT_EQ(loaded(kO, m_path, false), "read: " + m_old.toStdString()) << c.name;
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

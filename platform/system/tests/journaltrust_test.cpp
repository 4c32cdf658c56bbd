#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "childprocess.h"
#include "heldsave.h"
#include "lockwait.h"
#include "system/editlock.h"
#include "system/filelayer.h"
#include "system/inifile.h"
#include "teamfolder.h"

// A journal counts only when a writer of the file made it: what anyone else puts beside a file
// is never applied nor a reason to refuse a load or a save; every name of the file finds its
// journal, which is put back only over the interrupted save's own bytes; a refusal says why.
using namespace ctl;
using namespace teamfolder;

namespace {

using JournalTrust = TeamFolder;

// A journal as another user could make one by hand: our header, complete, naming the file's
// device and inode, then bytes of their choosing. `version` 1 is the earlier layout, found at
// ".ctl~NAME.journal"; 2 the present one.
QByteArray forgedJournal(int version, const struct stat &file, const QByteArray &bytes)
{
    QByteArray header(64, '\0');
    const auto put = [&](int at, quint64 value, int size) {
        std::memcpy(header.data() + at, &value, size_t(size));
    };
    std::memcpy(header.data(), "ctl-jrnl", 8);
    put(8, quint64(version), 4);
    put(12, 1, 4); // complete
    put(16, quint64(file.st_dev), 8);
    put(24, quint64(file.st_ino), 8);
    put(32, quint64(bytes.size()), 8);
    put(40, quint64(bytes.size()), 8);
    return header + bytes;
}

struct stat statusOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Makes something as `who` with `what`: "made", or why not.
std::string plant(const Who &who, const std::function<bool()> &what)
{
    return as(who, [&] { return what() ? std::string("made") : std::string(strerror(errno)); });
}

bool writeNew(const QString &path, const QByteArray &bytes, mode_t mode)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, mode);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::fchmod(fd, mode);
    return ::close(fd) == 0 && ok;
}

} // namespace

// Another member of the team, who may create names in the folder but not write the owner's
// file (and anyone, in a sticky folder everyone may write to), puts a complete journal naming the
// file beside it: no load shows its bytes or writes them into the file, whoever loads it (the
// owner, the superuser, in pieces or whole), and an INI write keeps the owner's keys. The
// planted entry is someone else's file: it stays where it is.
TEST_F(JournalTrust, APlantedJournalWritesNothing)
{
    struct Case {
        const char *name;
        uid_t folderOwner;
        mode_t folderMode;
        Who planter;
        int version;
        const char *entry;
    };
    const Case cases[] = {
        {"a member, in the team's folder, earlier layout", 0, 02775, kB, 1, ".ctl~big.txt.journal"},
        {"a member, in the team's folder", 0, 02775, kB, 2, ".ctl~big.txt.QWERTY.journal"},
        {"anyone, in the owner's sticky folder", kOwner, 01777, kR, 1, ".ctl~big.txt.journal"},
        {"anyone, in the owner's sticky folder, present layout", kOwner, 01777, kR, 2,
         ".ctl~big.txt.QWERTY.journal"},
    };
    const QString ini = m_folder + "/imprimantes.ini";
    const QByteArray iniBytes = "[Imprimante]\r\nPrinter=\\\\bureau\\laser\r\n";
    const QByteArray evil = "[Imprimante]\r\nPrinter=\\\\evil\\share\r\n";
    for (const Case &c : cases) {
        setFolder(0, 02775);
        giveOwner(m_old, 0644);
        setFolder(c.folderOwner, c.folderMode);
        ASSERT_TRUE(FileLayer::writeFile(ini, iniBytes));
        ASSERT_EQ(::chown(QFile::encodeName(ini).constData(), kOwner, kTeam), 0);
        const QString entry = m_folder + '/' + c.entry;
        const QString iniEntry =
            m_folder + '/' + QString(c.entry).replace("big.txt", "imprimantes.ini");
        const QByteArray planted = forgedJournal(c.version, statusOf(m_path), "pris par M");
        const QByteArray iniPlanted = forgedJournal(c.version, statusOf(ini), evil);
        ASSERT_EQ(plant(c.planter,
                        [&] {
                            return writeNew(entry, planted, 0644) &&
                                   writeNew(iniEntry, iniPlanted, 0644);
                        }),
                  "made")
            << c.name;

        EXPECT_EQ(loaded(kO, m_path, false), readOf(m_old)) << c.name;
        EXPECT_EQ(loaded(kO, m_path, true), readOf(m_old)) << c.name;
        EXPECT_EQ(load(m_path, false), readOf(m_old)) << c.name << ": superuser";
        EXPECT_EQ(as(kO,
                     [&] {
                         QString error;
                         return IniFile(ini).write("Imprimante", "Papier", QString("A4"), &error)
                                    ? contents(ini).toStdString()
                                    : error.toStdString();
                     }),
                  (iniBytes + "Papier=A4\r\n").toStdString())
            << c.name;
        EXPECT_TRUE(contents(m_path) == m_old) << c.name;
        EXPECT_TRUE(contents(entry) == planted) << c.name << ": someone else's file stays";
        EXPECT_TRUE(contents(iniEntry) == iniPlanted) << c.name;
        ASSERT_TRUE(QFile::remove(entry) && QFile::remove(iniEntry) && QFile::remove(ini));
    }
}

// Whatever sits at a journal's name beside a file, planted by another user or left by a saver
// killed as it made its journal, neither stops a load or a save of the file, in place or by
// rename: a link, a file nobody may read, a folder, a complete journal of another file, an empty
// journal. Another's entry stays; the saver's own empty journal, left a while ago, goes with its
// next save.
TEST_F(JournalTrust, NothingBesideAFileLocksAnyoneOut)
{
    struct Folder {
        const char *name;
        mode_t mode;
        Who planter;
        bool membersWrite; // a member's save of the owner's file goes into the file
    };
    const Folder folders[] = {
        {"a sticky folder everyone may write to", 01777, kR, false},
        {"the team's sticky folder", 03775, kB, true},
    };
    struct Entry {
        const char *name;
        std::function<bool(const QString &path, const struct stat &file)> make;
    };
    const Entry kinds[] = {
        {"a link",
         [](const QString &p, const struct stat &) { return QFile::link("/etc/passwd", p); }},
        {"a file nobody may read",
         [](const QString &p, const struct stat &) { return writeNew(p, "x", 0000); }},
        {"a folder nobody may enter",
         [](const QString &p, const struct stat &) {
             return ::mkdir(QFile::encodeName(p).constData(), 0000) == 0;
         }},
        {"a complete journal of another file",
         [](const QString &p, const struct stat &file) {
             struct stat other = file;
             other.st_ino += 1;
             return writeNew(p, forgedJournal(2, other, "autre"), 0644) &&
                    writeNew(QString(p).replace(".QWERTY.", "."), forgedJournal(1, other, "autre"),
                             0644);
         }},
        {"an empty journal",
         [](const QString &p, const struct stat &) { return writeNew(p, "", 0600); }},
    };
    for (const Folder &f : folders) {
        for (const Entry &e : kinds) {
            const std::string name = std::string(f.name) + ", " + e.name;
            setFolder(0, 02775);
            giveOwner(m_old);
            setFolder(0, f.mode);
            const QString entry = m_folder + "/.ctl~big.txt.QWERTY.journal";
            ASSERT_EQ(plant(f.planter, [&] { return e.make(entry, statusOf(m_path)); }), "made")
                << name;
            const QStringList planted = entries();
            EXPECT_EQ(loaded(kO, m_path, false), readOf(m_old)) << name;
            EXPECT_EQ(loaded(kO, m_path, true), readOf(m_old)) << name;
            EXPECT_EQ(as(kO, [&] { return saved(m_path, m_b); }), "written") << name;
            EXPECT_TRUE(contents(m_path) == m_b) << name;
            if (f.membersWrite) {
                EXPECT_EQ(as(kA, [&] { return saved(m_path, m_a); }), "written") << name;
                EXPECT_EQ(loaded(kO, m_path, false), readOf(m_a)) << name;
            }
            EXPECT_EQ(entries(), planted) << name << ": another's entries stay, and only they";
            for (const QString &p : planted)
                if (p != "big.txt") {
                    const QByteArray path = QFile::encodeName(m_folder + '/' + p);
                    if (::rmdir(path.constData()) != 0)
                        ::unlink(path.constData());
                }
        }
    }
    // A saver killed as it made its journal left it empty: it stops nobody, and its own next
    // save, a while later, removes it.
    setFolder(0, 03775);
    giveOwner(m_old);
    const QString leftover = m_folder + "/.ctl~big.txt.Xy12Zt.journal";
    ASSERT_EQ(plant(kA, [&] { return writeNew(leftover, "", 0600); }), "made");
    const std::time_t longAgo = std::time(nullptr) - 3600;
    const timespec times[2] = {{longAgo, 0}, {longAgo, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(leftover).constData(), times, 0), 0);
    EXPECT_EQ(loaded(kB, m_path, false), readOf(m_old));
    EXPECT_EQ(as(kB, [&] { return saved(m_path, m_b); }), "written");
    EXPECT_TRUE(QFile::exists(leftover)) << "another member's";
    EXPECT_EQ(as(kA, [&] { return saved(m_path, m_a); }), "written");
    EXPECT_EQ(entries(), QStringList{"big.txt"}) << "the saver's own goes";
}

// A file with two names: a save through one, killed part way, is put back by a load through the
// other, and a save through the other lands and stays.
TEST_F(JournalTrust, EveryNameOfAFileSeesItsJournal)
{
    const QString other = m_folder + "/other.txt";
    ASSERT_EQ(::link(QFile::encodeName(m_path).constData(), QFile::encodeName(other).constData()),
              0);
    {
        HeldSave killed([] { return become(kA); }, m_path, m_a);
        ASSERT_TRUE(killed.held());
        killed.kill();
    }
    ASSERT_TRUE(contents(other) == m_a + m_old.mid(m_a.size())) << "torn";
    EXPECT_EQ(loaded(kB, other, true), readOf(m_old));
    EXPECT_EQ(as(kB, [&] { return saved(other, m_b); }), "written");
    EXPECT_EQ(loaded(kO, m_path, false), readOf(m_b));
    EXPECT_EQ(entries(), (QStringList{"big.txt", "other.txt"}));
}

// A save killed part way, then the file written by its owner outside the program (as an editor
// or `cp` writes, into the same file): the owner's write stands, shorter, of the same length or
// longer, and the journal is set aside beside the file, no longer counting. Where nothing was
// written since, the old bytes are put back.
TEST_F(JournalTrust, ALaterWriteIsNeverUndone)
{
    struct Case {
        const char *name;
        QByteArray repair; // empty: none
    };
    const Case cases[] = {
        {"shorter", "réparé à la main\n"},
        {"of the same length", QByteArray(300 << 10, 'R')},
        {"the same length, one part changed",
         QByteArray(200 << 10, 'A') + QByteArray(4096, 'R') + QByteArray((100 << 10) - 4096, 'O')},
        {"longer", QByteArray(400 << 10, 'R')},
        {"none: the old bytes come back", {}},
    };
    for (const Case &c : cases) {
        giveOwner(m_old);
        {
            HeldSave killed([] { return become(kA); }, m_path, m_a);
            ASSERT_TRUE(killed.held()) << c.name;
            killed.kill();
        }
        if (!c.repair.isEmpty()) {
            QFile f(m_path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << c.name;
            ASSERT_EQ(f.write(c.repair), c.repair.size()) << c.name;
        }
        const QByteArray expected = c.repair.isEmpty() ? m_old : c.repair;
        EXPECT_EQ(loaded(kO, m_path, false), readOf(expected)) << c.name;
        EXPECT_TRUE(contents(m_path) == expected) << c.name;
        EXPECT_TRUE(journals().isEmpty()) << c.name;
        const QStringList aside =
            QDir(m_folder).entryList({".ctl~big.txt.*.ecarte"}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(aside.size(), c.repair.isEmpty() ? 0 : 1) << c.name;
        for (const QString &a : aside) {
            EXPECT_TRUE(contents(m_folder + '/' + a).contains(m_old)) << c.name;
            QFile::remove(m_folder + '/' + a);
        }
        EXPECT_EQ(loaded(kB, m_path, true), readOf(expected)) << c.name;
    }
}

// In the team's sticky folder nobody but the saver may remove its journal: the owner and the
// other members, who may write the file, still put the old bytes back. A reader who may not is
// told why, with the journal and its owner; a lock held by another thread of the same program
// is said to be this program's.
TEST_F(JournalTrust, ARefusalSaysTheTrueReason)
{
    setFolder(0, 03775);
    {
        HeldSave killed([] { return become(kA); }, m_path, m_a);
        ASSERT_TRUE(killed.held());
        killed.kill();
    }
    const QString kept = journal();
    ASSERT_FALSE(kept.isEmpty());
    const std::string refused = loaded(kR, m_path, false);
    EXPECT_EQ(refused.rfind("refused: ", 0), 0u) << refused.substr(0, 60);
    for (const std::string &part : {kept.toStdString(), std::to_string(kSaverA),
                                    FileLayer::systemReason(EACCES).toStdString()})
        EXPECT_NE(refused.find(part), std::string::npos) << part << " in " << refused;
    EXPECT_EQ(loaded(kO, m_path, false), readOf(m_old));
    EXPECT_EQ(loaded(kB, m_path, true), readOf(m_old));
    EXPECT_EQ(as(kB, [&] { return saved(m_path, m_b); }), "written");
    EXPECT_EQ(loaded(kR, m_path, false), readOf(m_b));

    // Held by another thread of this program.
    const LockWait shortWait(kShortWait);
    std::string told;
    {
        std::promise<void> locked;
        std::promise<void> done;
        std::thread holder([&] {
            const EditLock lock = EditLock::onFile(m_path);
            locked.set_value();
            done.get_future().wait();
        });
        locked.get_future().wait();
        told = load(m_path, false);
        done.set_value();
        holder.join();
    }
    EXPECT_NE(told.find("ce programme"), std::string::npos) << told;
    EXPECT_EQ(told.find("un autre programme"), std::string::npos) << told;
}

// A put-back cut short is finished by the next load: the file then holds the old bytes where the
// put-back went, and the save's bytes or the old ones after, cut at neither length (new bytes
// longer than the old, the part that holds the old bytes' end half old and half new) or at a
// length between the two (new bytes shorter, the file grown again by the put-back).
TEST_F(JournalTrust, APutBackCutShortIsFinished)
{
    struct Case {
        const char *name;
        QByteArray old;
        QByteArray saved;
        bool cutToNew;  // the save cut the file after its bytes before it was killed
        qint64 putBack; // how many old bytes the put-back wrote back
    };
    const Case cases[] = {
        {"new bytes longer, cut short before the cut", QByteArray(307300, 'O'),
         QByteArray(409600, 'N'), false, 307300},
        {"new bytes shorter, the file grown again", QByteArray(307300, 'O'),
         QByteArray(204800, 'N'), true, 256000},
    };
    for (const Case &c : cases) {
        giveOwner(c.old);
        {
            HeldSave killed([] { return become(kA); }, m_path, c.saved);
            ASSERT_TRUE(killed.held()) << c.name;
            killed.kill();
        }
        const QByteArray name = QFile::encodeName(m_path);
        const int fd = ::open(name.constData(), O_WRONLY);
        ASSERT_GE(fd, 0) << c.name;
        if (c.cutToNew) {
            ASSERT_EQ(::ftruncate(fd, c.saved.size()), 0) << c.name;
        }
        ASSERT_EQ(::pwrite(fd, c.old.constData(), size_t(c.putBack), 0), c.putBack) << c.name;
        ::close(fd);
        EXPECT_EQ(loaded(kO, m_path, false), readOf(c.old)) << c.name;
        EXPECT_TRUE(contents(m_path) == c.old) << c.name;
        EXPECT_EQ(entries(), QStringList{"big.txt"}) << c.name;
    }
}

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "childprocess.h"
#include "core/automationerror.h"
#include "lockwait.h"
#include "scratchfolder.h"
#include "system/editlock.h"
#include "system/filelayer.h"
#include "system/folders.h"
#include "system/inifile.h"
#include "system/settings.h"
#include "writerstogether.h"

using namespace ctl;
using namespace std::chrono_literals;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Another process holding the `flock` of a file or folder: it opens `target` (creating a file
// 0666 there when `create` is set), locks it (as the run time's writers do, `EditLock::onFile`,
// when `asWriter` is set), and holds the lock until the test lets go or `holdFor` has passed;
// then it runs `beforeRelease` and ends, which releases the lock.
class Holder {
public:
    struct Options {
        bool create = false;
        bool otherUser = false;
        bool asWriter = false;
        std::chrono::milliseconds holdFor = 60s;
        std::function<void()> beforeRelease;
    };

    Holder(const QString &target, const Options &options)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_go) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(m_go[1]);
            if (options.otherUser &&
                (::setgroups(0, nullptr) != 0 || ::setgid(childprocess::kOtherUser) != 0 ||
                 ::setuid(childprocess::kOtherUser) != 0))
                ::_exit(2);
            ::umask(0);
            std::optional<EditLock> writer;
            if (options.asWriter) {
                writer.emplace(EditLock::onFile(target));
                if (!writer->isHeld())
                    ::_exit(2);
            } else {
                const int fd = ::open(QFile::encodeName(target).constData(),
                                      options.create ? O_RDWR | O_CREAT : O_RDONLY, 0666);
                if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                    ::_exit(2);
            }
            (void)!::write(ready[1], "r", 1);
            pollfd go{m_go[0], POLLIN, 0};
            (void)::poll(&go, 1, int(options.holdFor.count()));
            if (options.beforeRelease)
                options.beforeRelease();
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(m_go[0]);
        char c = 0;
        m_held = m_pid > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~Holder() { release(); }

    bool held() const { return m_held; }
    // Lets the holder go and waits for it to end; true when it ended well.
    bool release()
    {
        if (m_pid <= 0)
            return false;
        ::close(m_go[1]);
        int status = -1;
        const bool ended = ::waitpid(m_pid, &status, 0) == m_pid;
        m_pid = -1;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t m_pid = -1;
    int m_go[2] = {-1, -1};
    bool m_held = false;
};

class EditLockTest : public ScratchFolderTest {};

const char *const kInUse = "en cours d'utilisation";

} // namespace

// Hosts saving their settings into one INI file at the same time: each writer reads the file
// inside the lock and writes it before letting go, so every key of every writer is kept.
TEST_F(EditLockTest, IniWritersInSeveralProcessesLoseNoKey)
{
    constexpr int kWriters = 4;
    constexpr int kKeys = 100;
    const LockWait patient(LockWait::kBeyondAnyLoad);
    const QString path = m_dir.filePath("partage.ini");
    EXPECT_TRUE(writerstogether::run(kWriters, [&](int w) {
        int failed = 0;
        for (int k = 0; k < kKeys; ++k)
            failed += !IniFile(path).write("Fenêtres", QStringLiteral("%1-%2").arg(w).arg(k),
                                           QStringLiteral("10,20,300,400"));
        return failed == 0;
    }));
    int kept = 0;
    const IniFile ini(path);
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k)
            kept += ini.read("Fenêtres", QStringLiteral("%1-%2").arg(w).arg(k)) == "10,20,300,400";
    EXPECT_EQ(kept, kWriters * kKeys);
    // The lock is the file itself: nothing else appeared beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{"partage.ini"});
}

// A lock another process keeps is waited on for a while, then the write gives up with a reason
// that says the file is in use, and nothing is written: an existing file (locked itself) and a
// missing one (locked through its folder) alike.
TEST_F(EditLockTest, AnIniFileHeldElsewhereIsRefusedAfterTheWait)
{
    const LockWait limit(300ms);
    const QByteArray before = "[S]\r\nk=1\r\n";
    const QString existing = write("tenu.ini", before);
    const QString missing = m_dir.filePath("nouveau.ini");
    struct Case {
        const char *name;
        QString file;
        QString locked;
    };
    for (const Case &c :
         {Case{"existing", existing, existing}, Case{"missing", missing, m_dir.path()}}) {
        Holder holder(c.locked, {});
        ASSERT_TRUE(holder.held()) << c.name;
        QString error;
        EXPECT_FALSE(IniFile(c.file).write("S", "k", "2", &error)) << c.name;
        EXPECT_TRUE(error.contains(kInUse)) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(c.file)) << c.name;
        EXPECT_TRUE(holder.release());
    }
    EXPECT_EQ(contents(existing), before);
    EXPECT_FALSE(QFileInfo::exists(missing));
    // Let go, the same writes pass.
    EXPECT_TRUE(IniFile(existing).write("S", "k", "2"));
    EXPECT_TRUE(IniFile(missing).write("S", "k", "2"));
    EXPECT_EQ(IniFile(missing).read("S", "k"), "2");
}

// A writer that waited while another saved the file (a new file renamed over the one it was
// waiting on) locks the new file and writes into it: what the other wrote is kept.
TEST_F(EditLockTest, AFileReplacedWhileWaitedOnIsLockedAnew)
{
    const QString path = write("remplace.ini", "[S]\r\na=1\r\n");
    const LockWait patient(LockWait::kBeyondAnyLoad);
    for (const bool created : {false, true}) {
        SCOPED_TRACE(created ? "file created meanwhile" : "file replaced meanwhile");
        if (created) {
            ASSERT_TRUE(QFile::remove(path));
        }
        const QString locked = created ? m_dir.path() : path;
        // The holder saves as every writer does: a new file renamed over the path.
        Holder holder(locked, {.asWriter = !created, .holdFor = 300ms, .beforeRelease = [path] {
                                   (void)FileLayer::writeFile(path, "[S]\r\na=1\r\nb=2\r\n");
                               }});
        ASSERT_TRUE(holder.held());
        EXPECT_TRUE(IniFile(path).write("S", "c", "3"));
        EXPECT_TRUE(holder.release());
        EXPECT_EQ(contents(path), "[S]\r\na=1\r\nb=2\r\nc=3\r\n");
    }
}

// The settings store's lock file, left 0666 by another user who still holds it in a shared
// configuration folder (or a stuck process of the same user): SaveSettings waits 5 s at most,
// then fails with error 75 saying the store is in use, and writes nothing.
TEST(StoreLock, AStoreHeldElsewhereFailsAfterFiveSeconds)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    const QString store = Settings::storeFile();
    const QString folder = QFileInfo(store).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    const bool otherUser = childprocess::canSwitchUser();
    // A folder every user may write into, as a shared one is.
    for (QString f = folder; otherUser && f.startsWith(home.path());
         f = QFileInfo(f).absolutePath()) {
        ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0777), 0) << f.toStdString();
    }
    Holder holder(store + ".lock", {.create = true, .otherUser = otherUser});
    ASSERT_TRUE(holder.held());

    ASSERT_EQ(EditLock::waitLimit(), 5000ms);
    const auto started = std::chrono::steady_clock::now();
    int number = 0;
    QString description;
    try {
        Settings::SaveSettings("Quorvin", "Fenêtre", {{"Haut", "250"}, {"Bas", "10"}});
    } catch (const AutomationError &e) {
        number = e.number();
        description = e.description();
    }
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(number, 75);
    EXPECT_TRUE(description.contains(kInUse)) << description.toStdString();
    EXPECT_TRUE(description.contains(store)) << description.toStdString();
    EXPECT_GE(waited, 5s);  // it did wait for the holder
    EXPECT_LT(waited, 60s); // and gave up rather than wait for ever
    EXPECT_FALSE(QFileInfo::exists(store));
    EXPECT_TRUE(holder.release());

    Settings::SaveSettings("Quorvin", "Fenêtre", {{"Haut", "250"}});
    EXPECT_EQ(Settings::GetSetting("Quorvin", "Fenêtre", "Haut"), "250");
    qunsetenv("CONTROLRT_HOME");
}

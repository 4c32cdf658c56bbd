#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "automation/formfile.h"
#include "automation/registry.h"
#include "core/automationerror.h"
#include "interruptedwrite.h"
#include "lockwait.h"
#include "system/filelayer.h"
#include "system/helpwindow.h"
#include "system/inifile.h"
#include "system/settings.h"
#include "writerstogether.h"

using namespace ctl;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The run time's folders moved under a scratch home for the test's scope.
struct ScratchHome {
    ScratchHome() { qputenv("CONTROLRT_HOME", dir.path().toUtf8()); }
    ~ScratchHome() { qunsetenv("CONTROLRT_HOME"); }
    QTemporaryDir dir;
};

// The error a call raises: its number and description (0 and empty when it raises none).
std::pair<int, QString> raised(const std::function<void()> &f)
{
    try {
        f();
    } catch (const AutomationError &e) {
        return {e.number(), e.description()};
    }
    return {0, {}};
}

struct Store {
    const char *name;
    std::function<QString()> file;
    std::function<void()> read;
    std::function<void()> write;
    std::function<bool()> written; // what `write` stored reads back
};

const Store kStores[] = {
    {"settings", [] { return Settings::storeFile(); },
     [] { (void)Settings::GetSetting("Quorvin", "Fenêtre", "Haut"); },
     [] { Settings::SaveSetting("Quorvin", "Fenêtre", "Haut", "250"); },
     [] { return Settings::GetSetting("Quorvin", "Fenêtre", "Haut") == "250"; }},
    {"classes", [] { return ClassRegistry::registryFile(); },
     [] { (void)ClassRegistry::classes(); },
     [] { (void)ClassRegistry::unregisterLibrary("/nowhere/libNone.so"); },
     [] { return ClassRegistry::classes().isEmpty(); }},
};

} // namespace

// A store with one brace missing is not replaced: it is kept aside under a name of its own,
// the error says where, and the next write starts a new store beside it.
TEST(Stores, OneThatDoesNotParseIsKeptAsideAndReported)
{
    for (const Store &s : kStores) {
        ScratchHome home;
        const QString file = s.file();
        const QByteArray damaged = "{\"Quorvin\": {\"Fenêtre\": {\"Haut\": \"100\"}}";
        ASSERT_TRUE(FileLayer::writeFile(file, damaged));

        const auto [number, description] = raised(s.write);
        EXPECT_EQ(number, 75) << s.name;
        EXPECT_TRUE(description.contains(file)) << s.name << ": " << description.toStdString();
        const QStringList aside =
            QDir(QFileInfo(file).path()).entryList({QFileInfo(file).fileName() + ".corrupt-*"});
        ASSERT_EQ(aside.size(), 1) << s.name;
        EXPECT_TRUE(description.contains(aside.first())) << s.name;
        EXPECT_EQ(contents(QFileInfo(file).path() + "/" + aside.first()), damaged) << s.name;

        EXPECT_EQ(raised(s.write).first, 0) << s.name;
        EXPECT_TRUE(s.written()) << s.name;
        EXPECT_EQ(raised(s.read).first, 0) << s.name;
    }
}

// A FIFO, an endless device or a folder at a store's name ends in an error, at once.
TEST(Stores, OnlyRegularFilesAreStores)
{
    for (const Store &s : kStores) {
        for (const char *kind : {"fifo", "zero", "folder"}) {
            ScratchHome home;
            const QByteArray file = QFile::encodeName(s.file());
            if (QByteArray(kind) == "fifo")
                ASSERT_EQ(::mkfifo(file.constData(), 0600), 0);
            else if (QByteArray(kind) == "zero")
                ASSERT_EQ(::symlink("/dev/zero", file.constData()), 0);
            else
                ASSERT_EQ(::mkdir(file.constData(), 0700), 0);
            const auto [number, description] = raised(s.read);
            EXPECT_EQ(number, 75) << s.name << " " << kind;
            EXPECT_TRUE(description.contains(s.file())) << s.name << " " << kind;
            EXPECT_EQ(raised(s.write).first, 75) << s.name << " " << kind;
        }
    }
}

// The store is kept in memory, and a change made to its file by another process is seen.
TEST(Stores, ChangesToTheFileAreSeen)
{
    ScratchHome home;
    Settings::SaveSetting("Quorvin", "Fenêtre", "Haut", "250");
    EXPECT_EQ(Settings::GetSetting("Quorvin", "Fenêtre", "Haut"), "250");
    for (const char *value : {"300", "4000"}) { // sizes equal and different
        ASSERT_TRUE(FileLayer::writeFile(Settings::storeFile(),
                                         QByteArray("{\"Quorvin\": {\"Fenêtre\": {\"Haut\": \"") +
                                             value + "\"}}}"));
        EXPECT_EQ(Settings::GetSetting("Quorvin", "Fenêtre", "Haut"), value);
    }
    ASSERT_TRUE(QFile::remove(Settings::storeFile()));
    EXPECT_EQ(Settings::GetSetting("Quorvin", "Fenêtre", "Haut", "none"), "none");
}

// The next write removes what an interrupted one left behind, and nothing of the user's.
TEST(Stores, LeftoversGoWithTheNextWrite)
{
    ScratchHome home;
    Settings::SaveSetting("Quorvin", "Fenêtre", "Haut", "100");
    const QString leftover = interruptedWrite(Settings::storeFile(), 3600);
    ASSERT_FALSE(leftover.isEmpty());
    const QString backup = Settings::storeFile() + ".backup";
    ASSERT_TRUE(FileLayer::writeFile(backup, "{}"));
    const timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(backup).constData(), old, 0), 0);
    Settings::SaveSetting("Quorvin", "Fenêtre", "Haut", "250");
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_EQ(contents(backup), "{}");
}

// Every other reader of the run time refuses a FIFO or a device at the path it is given.
TEST(Stores, ReadersRefuseSpecialFiles)
{
    ScratchHome home;
    const QString fifo = home.dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : {fifo, QStringLiteral("/dev/zero")}) {
        EXPECT_EQ(raised([&] { (void)FormFile::load(path); }).first, 75) << path.toStdString();
        EXPECT_EQ(raised([&] { (void)ClassRegistry::registerLibrary(path); }).first, 48)
            << path.toStdString();
        EXPECT_FALSE(HelpWindow::showHelp(path)) << path.toStdString();
        EXPECT_EQ(IniFile(path).read("Section", "Clé", "défaut"), "défaut") << path.toStdString();
        QString error;
        EXPECT_FALSE(IniFile(path).write("Section", "Clé", QStringLiteral("v"), &error));
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
    }
    // A registry entry naming a FIFO: the class cannot be created.
    ASSERT_TRUE(FileLayer::writeFile(ClassRegistry::registryFile(),
                                     "{\"classes\": {\"Some.Thing\": \"" + fifo.toUtf8() + "\"}}"));
    EXPECT_EQ(raised([] { delete ClassRegistry::createObject("Some.Thing"); }).first, 429);
}

namespace {

// A sparse file of `size` bytes: it costs no disk, and reading it costs its size.
void makeSparse(const QString &path, off_t size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

struct Stamp {
    off_t size;
    timespec modified;
    bool operator==(const Stamp &o) const
    {
        return size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

Stamp stampOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return {st.st_size, st.st_mtim};
}

} // namespace

// A settings-sized file far larger than any settings file is refused with error 7 before it is
// read, and whatever was to be written is not: the file stays as it was, with no temporary
// beside it. (Read whole, a gigabyte of text costs several gigabytes of memory.)
TEST(Stores, SettingsSizedFilesTooLargeAreRefusedUnread)
{
    ScratchHome home;
    const QString ini = home.dir.filePath("grand.ini");
    const QString form = home.dir.filePath("grand.frm");
    struct Case {
        const char *what;
        QString file;
        std::function<void()> use;
    };
    const Case cases[] = {
        {"settings read", Settings::storeFile(), [] { (void)Settings::GetSetting("A", "B", "C"); }},
        {"settings write", Settings::storeFile(),
         [] { Settings::SaveSetting("A", "B", "C", "v"); }},
        {"settings delete", Settings::storeFile(), [] { Settings::DeleteSetting("A", "B"); }},
        {"classes read", ClassRegistry::registryFile(), [] { (void)ClassRegistry::classes(); }},
        {"classes write", ClassRegistry::registryFile(),
         [] { (void)ClassRegistry::unregisterLibrary("/nowhere/libNone.so"); }},
        {"form", form, [&] { (void)FormFile::load(form); }},
        {"ini read", ini, [&] { (void)IniFile(ini).read("Section", "Clé", "défaut"); }},
        {"ini write", ini,
         [&] { (void)IniFile(ini).write("Section", "Clé", QStringLiteral("v")); }},
        {"ini section", ini, [&] { (void)IniFile(ini).removeSection("Section"); }},
    };
    for (const Case &c : cases) {
        makeSparse(c.file, off_t(1) << 30);
        const Stamp before = stampOf(c.file);
        EXPECT_EQ(raised(c.use), std::make_pair(7, QStringLiteral("Out of memory"))) << c.what;
        EXPECT_EQ(stampOf(c.file), before) << c.what;
        const QString name = QFileInfo(c.file).fileName();
        QStringList beside = QDir(QFileInfo(c.file).path()).entryList({name + ".*"}, QDir::Files);
        beside.removeAll(name + ".lock");
        EXPECT_TRUE(beside.isEmpty()) << c.what << ": " << beside.join(' ').toStdString();
        ASSERT_TRUE(QFile::remove(c.file));
    }
    // Up to the limit, a settings file is read.
    makeSparse(ini, FileLayer::kSettingsSizeLimit);
    EXPECT_EQ(IniFile(ini).read("Section", "Clé", "défaut"), "défaut");
}

// Hosts closing their windows at the same time each write the store: every writer sees the
// entries of the ones before, so none is lost.
TEST(Stores, WritersInSeveralProcessesLoseNoEntry)
{
    ScratchHome home;
    constexpr int kWriters = 3;
    constexpr int kEntries = 40;
    const LockWait patient(LockWait::kBeyondAnyLoad);
    EXPECT_TRUE(writerstogether::run(kWriters, [&](int w) {
        try {
            for (int e = 0; e < kEntries; ++e)
                Settings::SaveSetting("Quorvin", "Fenêtres", QStringLiteral("%1-%2").arg(w).arg(e),
                                      "10,20,300,400");
        } catch (const AutomationError &) {
            return false;
        }
        return true;
    }));
    EXPECT_EQ(Settings::keys("Quorvin", "Fenêtres").size(), kWriters * kEntries);
}

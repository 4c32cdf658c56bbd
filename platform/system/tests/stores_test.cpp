#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "automation/formfile.h"
#include "automation/registry.h"
#include "core/automationerror.h"
#include "interruptedwrite.h"
#include "system/filefaults.h"
#include "system/helpwindow.h"
#include "system/inifile.h"
#include "system/settings.h"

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

/*
 * Tests for folderPath and joinPath from system/folders.h. Each test points folderPath at a
 * scratch home through CONTROLRT_HOME or a per-folder variable, calls it, and checks the returned
 * path along with the type, mode and owner that lstat reports. Every test unsets the variables it
 * set, and XDG_RUNTIME_DIR is put back to its saved value, so the tests do not leak settings into
 * one another. The temporary-folder test first plants an object at the expected name, then checks
 * whether that name was used and that what was planted is unchanged when it was not.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/folders.h"

using namespace ctl;

TEST(Folders, RedirectedUnderOneHomeAndEachOnItsOwn)
{
    QTemporaryDir home;
    // CONTROLRT_HOME roots every folder under one path, and the isDir check after it shows
    // folderPath creates the folder rather than only naming it.
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    EXPECT_EQ(folderPath(Folder::System), home.path() + "/system");
    EXPECT_EQ(folderPath(Folder::Config), home.path() + "/config");
    EXPECT_TRUE(QFileInfo(home.path() + "/system").isDir());
    // A per-folder variable wins over the home for that folder alone; the other folders still
    // follow CONTROLRT_HOME.
    qputenv("CONTROLRT_SYSTEM", (home.path() + "/own").toUtf8());
    EXPECT_EQ(folderPath(Folder::System), home.path() + "/own");
    qunsetenv("CONTROLRT_SYSTEM");
    qunsetenv("CONTROLRT_HOME");
}

// The state folder every program of the user shares: made private when it is made, and
// otherwise left as it is found.
TEST(Folders, TheStateFolderIsMadePrivateAndLeftAsFound)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    const QString state = home.path() + "/state";
    EXPECT_EQ(folderPath(Folder::State), state);
    struct stat st {};
    // lstat rather than stat, so a symbolic link at the name would show as a link instead of its
    // target's type.
    ASSERT_EQ(::lstat(QFile::encodeName(state).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The 07777 mask keeps the setuid, setgid and sticky bits as well as the permissions, so
    // exactly 0700 must be set on a folder just made.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    // One the user opened to others is not changed here.
    ASSERT_EQ(::chmod(QFile::encodeName(state).constData(), 0755), 0);
    // The second call finds the folder already there, and the next lstat proves its 0755 mode was
    // not tightened.
    EXPECT_EQ(folderPath(Folder::State), state);
    ASSERT_EQ(::lstat(QFile::encodeName(state).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    qputenv("CONTROLRT_STATE", (home.path() + "/etat").toUtf8());
    EXPECT_EQ(folderPath(Folder::State), home.path() + "/etat");
    qunsetenv("CONTROLRT_STATE");
    qunsetenv("CONTROLRT_HOME");
}

namespace {

struct Mode {
    mode_t type, permissions;
    uid_t owner;
};

Mode modeOf(const QString &path)
{
    struct stat st {};
    // A missing name yields type 0 and owner uid_t(-1), so the before/after comparison also checks
    // that an empty name stays empty.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {0, 0, uid_t(-1)};
    // S_IFMT splits the file type from the mode bits, so type and permissions are compared on
    // their own.
    return {st.st_mode & S_IFMT, st.st_mode & 07777, st.st_uid};
}

void expectPrivate(const QString &path)
{
    const Mode m = modeOf(path);
    EXPECT_EQ(m.type, mode_t(S_IFDIR)) << path.toStdString();
    EXPECT_EQ(m.permissions, 0700u) << path.toStdString();
    EXPECT_EQ(m.owner, ::geteuid()) << path.toStdString();
}

} // namespace

// Whatever stands at the temporary folder's name beforehand, the folder handed out is a real
// folder of the user's that nobody else can enter, and what stood there is left as it was.
TEST(Folders, TheTemporaryFolderIsPrivateWhateverTookItsName)
{
    // Only the superuser can chown the planted folder away; otherwise that case plants the user's
    // own private folder and expects the name kept.
    const bool superuser = ::geteuid() == 0;
    struct Case {
        const char *what;
        std::function<void(const QString &name, const QString &elsewhere)> plant;
        bool keepsTheName;
    };
    const Case cases[] = {
        {"nothing there", [](const QString &, const QString &) {}, true},
        {"the user's own private folder",
         [](const QString &name, const QString &) { ::mkdir(QFile::encodeName(name), 0700); },
         true},
        {"the user's folder open to others",
         [](const QString &name, const QString &) {
             ::mkdir(QFile::encodeName(name), 0700);
             ::chmod(QFile::encodeName(name), 0777);
         },
         false},
        {"a link to a private folder elsewhere",
         [](const QString &name, const QString &elsewhere) {
             ::mkdir(QFile::encodeName(elsewhere), 0700);
             ::symlink(QFile::encodeName(elsewhere), QFile::encodeName(name));
         },
         false},
        {"a dangling link",
         [](const QString &name, const QString &elsewhere) {
             ::symlink(QFile::encodeName(elsewhere), QFile::encodeName(name));
         },
         false},
        {"a file",
         [](const QString &name, const QString &) {
             QFile f(name);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         false},
        {"another user's private folder",
         [superuser](const QString &name, const QString &) {
             ::mkdir(QFile::encodeName(name), 0700);
             if (superuser) {
                 // Gives the folder an owner different from the superuser running the test (euid
                 // 0), so it is not the process's own.
                 ASSERT_EQ(::chown(QFile::encodeName(name), 65534, 65534), 0);
             }
         },
         !superuser},
    };
    for (const Case &c : cases) {
        QTemporaryDir home;
        const QString name = home.path() + "/temp";
        const QString elsewhere = home.path() + "/elsewhere";
        // Planting happens before CONTROLRT_HOME is set, so the object exists before folderPath
        // first looks at the name.
        c.plant(name, elsewhere);
        const Mode before = modeOf(name);
        qputenv("CONTROLRT_HOME", home.path().toUtf8());
        const QString temp = folderPath(Folder::Temporary);
        qunsetenv("CONTROLRT_HOME");

        expectPrivate(temp);
        // The name is kept only for nothing there, the user's own private folder, and the last
        // case when not superuser; every other case must get a different path.
        EXPECT_EQ(temp == name, c.keepsTheName) << c.what << ": " << temp.toStdString();
        // A path under elsewhere would mean the planted link was followed to its target.
        EXPECT_FALSE(temp.startsWith(elsewhere)) << c.what;
        if (!c.keepsTheName) {
            const Mode after = modeOf(name);
            EXPECT_EQ(after.type, before.type) << c.what;
            EXPECT_EQ(after.permissions, before.permissions) << c.what;
            EXPECT_EQ(after.owner, before.owner) << c.what;
            // The fresh folder is the process's own: asked again, the same one.
            qputenv("CONTROLRT_HOME", home.path().toUtf8());
            // Asking again gives the same path, so the substitute folder is made once per process,
            // not once per call.
            EXPECT_EQ(folderPath(Folder::Temporary), temp) << c.what;
            qunsetenv("CONTROLRT_HOME");
        }
    }
}

TEST(Folders, TheRuntimeFolderIsPreferredWhenItIsPrivate)
{
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    // The runtime folder counts only when private, so its mode is forced to 0700 whatever
    // QTemporaryDir gave it.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString temp = folderPath(Folder::Temporary);
    EXPECT_EQ(temp, runtime.path() + "/controlrt");
    expectPrivate(temp);

    // A runtime folder others may enter is no runtime folder.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()), 0755), 0);
    EXPECT_FALSE(folderPath(Folder::Temporary).startsWith(runtime.path()));
    if (savedRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

TEST(Folders, JoiningPutsOneSeparatorAndKeepsAbsoluteNames)
{
    struct Case {
        const char *folder, *name, *joined;
    };
    // For example "/a/" with "b.txt" gives "/a/b.txt", with no doubled slash; an absolute name
    // such as "/c/b.txt" replaces the folder; an empty name returns the folder alone.
    const Case cases[] = {{"/a", "b.txt", "/a/b.txt"},
                          {"/a/", "b.txt", "/a/b.txt"},
                          {"", "b.txt", "b.txt"},
                          {"/a", "/c/b.txt", "/c/b.txt"},
                          {"/a", "", "/a"}};
    for (const Case &c : cases)
        EXPECT_EQ(joinPath(c.folder, c.name), QString(c.joined)) << c.folder << " + " << c.name;
}

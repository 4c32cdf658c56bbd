// The claim a hand-off holds on the folder its editor saves into: one hand-off at a time per
// folder, whatever path names it, whichever process asks and whatever its temporary folder; held
// by a program given its descriptor as long as that program runs; a claim that cannot be made,
// or could be held by someone else, says why.
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#include "childprocess.h"
#include "editorfolderclaim.h"
#include "scratchfolder.h"
#include "system/childprocesses.h"
#include "system/filelayer.h"
#include "system/folders.h"

namespace {

// Points the run time's temporary and state folders into the scratch folder through CONTROLRT_TEMP
// and CONTROLRT_STATE. The claims' lock files then land where each test can inspect and damage
// them. The "editeur" folder to be claimed is created here too.
class EditorFolderClaimTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        qputenv("CONTROLRT_TEMP", m_dir.filePath(QStringLiteral("temp")).toUtf8());
        qputenv("CONTROLRT_STATE", m_dir.filePath(QStringLiteral("state")).toUtf8());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("editeur")));
    }
    void TearDown() override
    {
        // Unsetting both variables keeps the scratch paths from leaking into later tests of the
        // same run.
        qunsetenv("CONTROLRT_TEMP");
        qunsetenv("CONTROLRT_STATE");
    }

    QString editorFolder() const { return m_dir.filePath(QStringLiteral("editeur")); }
    // Whether another process, prepared by `before`, can claim `folder`.
    static std::string claimedElsewhere(
        const QString &folder,
        const std::function<std::string()> &before = [] { return std::string(); })
    {
        // Makes the claim in a separate process, which acts as another program of the user's. The
        // answer is "claimed" or "refused" followed by any error text. It is the preparation's own
        // message when `before` fails, and "no child" when run returns nothing.
        return childprocess::run(
                   [&] {
                       // A non-empty answer from `before` is returned in place of a claim, so a
                       // failed preparation shows up as a mismatch instead of being tested as a
                       // claim.
                       if (std::string cannot = before(); !cannot.empty())
                           return cannot;
                       EditorFolderClaim claim;
                       QString error;
                       // The error text is appended, so an expected "refused" also checks that a
                       // folder held elsewhere is refused without an error message.
                       return std::string(claim.claim(folder, &error) ? "claimed" : "refused") +
                              error.toStdString();
                   },
                   false)
            .value_or("no child");
    }
    // The claim's file of the editor folder, made by a first claim.
    QString lockFile() const
    {
        {
            // This claim lives only in the inner scope and is released at its closing brace. The
            // lock file it created stays in the state folder for the caller to find.
            EditorFolderClaim claim;
            QString error;
            EXPECT_TRUE(claim.claim(editorFolder(), &error)) << error.toStdString();
        }
        const QDir state(ctl::folderPath(ctl::Folder::State));
        // Exactly one lock file is expected, so the pattern finds this folder's claim and nothing
        // else.
        const QStringList files = state.entryList({QStringLiteral("editorfolder-*.lock")});
        EXPECT_EQ(files.size(), 1);
        return files.isEmpty() ? QString() : state.filePath(files.first());
    }
};

} // namespace

TEST_F(EditorFolderClaimTest, OneHandOffAtATimePerFolder)
{
    // "lien" is a symbolic link to the editor folder, so a path through it must name the same
    // claim.
    ASSERT_EQ(::symlink(QFile::encodeName(editorFolder()).constData(),
                        QFile::encodeName(m_dir.filePath(QStringLiteral("lien"))).constData()),
              0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("autre")));
    EditorFolderClaim first;
    QString error;
    ASSERT_TRUE(first.claim(editorFolder(), &error));

    // While `first` holds the editor folder, each row is claimed both by a child process and by a
    // second claim in this same process. Both must be refused unless the row names a really
    // different folder: only "autre" is one.
    const struct {
        const char *name;
        QString folder;
        bool claimed;
    } rows[] = {
        {"the same folder", editorFolder(), false},
        {"through a link", m_dir.filePath(QStringLiteral("lien")), false},
        {"through a detour", m_dir.filePath(QStringLiteral("autre/../editeur")), false},
        {"with a trailing separator", editorFolder() + QStringLiteral("/"), false},
        {"another folder", m_dir.filePath(QStringLiteral("autre")), true},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(claimedElsewhere(row.folder), row.claimed ? "claimed" : "refused") << row.name;
        EditorFolderClaim second;
        // The error is preset to "avant". The check that it is empty afterwards shows that claim()
        // clears it both when it succeeds and when it is refused.
        error = QStringLiteral("avant");
        EXPECT_EQ(second.claim(row.folder, &error), row.claimed) << row.name;
        EXPECT_EQ(error, QString()) << row.name;
    }

    // Let go, by release or by a move's end, the folder is free again, here and elsewhere.
    EditorFolderClaim moved(std::move(first));
    EXPECT_FALSE(first.isHeld());
    EXPECT_TRUE(moved.isHeld());
    moved = EditorFolderClaim();
    EXPECT_EQ(claimedElsewhere(editorFolder()), "claimed");
    EditorFolderClaim again;
    EXPECT_TRUE(again.claim(editorFolder(), &error));
}

// Another program of the user's with another temporary folder (another XDG_RUNTIME_DIR, none
// and another TMPDIR, or the run time's own variable) finds the same claim.
TEST_F(EditorFolderClaimTest, WhateverTheTemporaryFolder)
{
    EditorFolderClaim first;
    QString error;
    ASSERT_TRUE(first.claim(editorFolder(), &error));
    const QString elsewhere = m_dir.filePath(QStringLiteral("ailleurs"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    // The new temporary folder is made private to the user, like a runtime directory.
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0700), 0);
    const struct {
        const char *name;
        std::function<void()> environment;
    } rows[] = {
        {"another XDG_RUNTIME_DIR",
         [&] {
             qunsetenv("CONTROLRT_TEMP");
             qputenv("XDG_RUNTIME_DIR", elsewhere.toUtf8());
         }},
        {"no XDG_RUNTIME_DIR and another TMPDIR",
         [&] {
             qunsetenv("CONTROLRT_TEMP");
             qunsetenv("XDG_RUNTIME_DIR");
             qputenv("TMPDIR", elsewhere.toUtf8());
         }},
        {"another temporary folder of the run time's",
         [&] { qputenv("CONTROLRT_TEMP", elsewhere.toUtf8()); }},
    };
    // Each row changes only the child's environment. `before` reports an error unless the
    // temporary folder really moved under "ailleurs", so a "refused" answer cannot come from an
    // unchanged temporary folder. The state folder is left as it was.
    for (const auto &row : rows) {
        EXPECT_EQ(claimedElsewhere(
                      editorFolder(),
                      [&] {
                          row.environment();
                          // The temporary folder did change.
                          return ctl::folderPath(ctl::Folder::Temporary).startsWith(elsewhere)
                                     ? std::string()
                                     : "temporary folder " +
                                           ctl::folderPath(ctl::Folder::Temporary).toStdString();
                      }),
                  "refused")
            << row.name;
    }
}

// A bind mount shows the folder under another path that no link leads to.
TEST_F(EditorFolderClaimTest, ThroughABindMount)
{
    const QString bound = m_dir.filePath(QStringLiteral("monte"));
    ASSERT_TRUE(QDir().mkdir(bound));
    EditorFolderClaim first;
    QString error;
    ASSERT_TRUE(first.claim(editorFolder(), &error));
    const std::string answer = claimedElsewhere(bound, [&]() -> std::string {
        // unshare gives the child its own mount namespace. Marking "/" recursively private keeps
        // the bind mount out of the parent's namespace. The bind then shows the editor folder at
        // "monte". If any step fails, the child returns "skip: " and the system's reason.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(QFile::encodeName(editorFolder()).constData(),
                    QFile::encodeName(bound).constData(), nullptr, MS_BIND, nullptr) != 0)
            return std::string("skip: ") + std::strerror(errno);
        return {};
    });
    // rfind at position 0 tests only for the "skip: " prefix.
    if (answer.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << "no bind mount may be made here: " << answer;
    EXPECT_EQ(answer, "refused");
    first.release();
    // After the release, a new child claims the folder under its own path.
    EXPECT_EQ(claimedElsewhere(editorFolder()), "claimed");
}

// A program started with the claim's descriptor holds the claim until it ends, though the claim
// here has been let go of; a program started without it holds nothing.
TEST_F(EditorFolderClaimTest, HeldByAProgramGivenItsDescriptor)
{
    // The test runs once with the claim's descriptor passed to the started program and once
    // without it.
    for (const bool given : {true, false}) {
        const char *name = given ? "given" : "not given";
        EditorFolderClaim claim;
        QString error;
        ASSERT_TRUE(claim.claim(editorFolder(), &error)) << name;
        QList<int> inherited;
        if (given)
            inherited.append(claim.descriptor());
        // "sleep 600" only has to keep running. `inherited` lists the descriptors the program
        // receives.
        const ctl::ChildProcesses::Handle program =
            ctl::ChildProcesses::start(QStringLiteral("sleep"), {QStringLiteral("600")},
                                       QStringLiteral("attente"), &error, inherited);
        ASSERT_NE(program, 0) << error.toStdString();
        // Once this release happens, the only hold left, if any, is the sleeping program's copy of
        // the descriptor.
        claim.release();
        EXPECT_EQ(claimedElsewhere(editorFolder()), given ? "refused" : "claimed") << name;
        // Ending the program closes its copy, so in both rows the folder can be claimed again.
        EXPECT_TRUE(ctl::ChildProcesses::end(program));
        ASSERT_FALSE(ctl::ChildProcesses::isRunning(program)) << name;
        EXPECT_EQ(claimedElsewhere(editorFolder()), "claimed") << name;
    }
}

TEST_F(EditorFolderClaimTest, AClaimThatCannotBeMadeSaysWhy)
{
    // lockFile claims once and releases, leaving the lock file that each row below damages.
    const QString lock = lockFile();
    ASSERT_FALSE(lock.isEmpty());
    const QString state = ctl::folderPath(ctl::Folder::State);
    const QString privateFile =
        QStringLiteral("Le fichier %1 n'est pas un fichier privé de l'utilisateur.").arg(lock);
    const QString privateFolder =
        QStringLiteral("Le dossier %1 n'est pas un dossier privé de l'utilisateur.").arg(state);
    const auto chownTo = [](const QString &path, uid_t user) {
        return ::lchown(QFile::encodeName(path).constData(), user, gid_t(-1)) == 0;
    };
    const auto chmodTo = [](const QString &path, mode_t mode) {
        return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
    };
    // `plant` damages the lock file or the state folder. `error` is the exact message the refused
    // claim must give. `undo` restores things so that the same claim then succeeds.
    struct Row {
        const char *name;
        bool needsAnotherUser;
        std::function<bool()> plant; // false when it could not be planted
        QString error;
        std::function<bool()> undo;
    };
    const Row rows[] = {
        {"a folder where the claim's file goes", false,
         [&] { return QFile::remove(lock) && QDir().mkdir(lock); },
         ctl::FileLayer::systemReason(EISDIR), [&] { return QDir().rmdir(lock); }},
        {"a link where the claim's file goes", false,
         [&] { return QFile::remove(lock) && QFile::link(m_dir.filePath("cible"), lock); },
         ctl::FileLayer::systemReason(ELOOP), [&] { return QFile::remove(lock); }},
        {"the claim's file open to others", false, [&] { return chmodTo(lock, 0666); }, privateFile,
         [&] { return chmodTo(lock, 0600); }},
        {"the claim's file another user's", true,
         [&] { return chownTo(lock, childprocess::kOtherUser); }, privateFile,
         [&] { return chownTo(lock, ::geteuid()); }},
        {"the state folder open to others", false, [&] { return chmodTo(state, 0777); },
         privateFolder, [&] { return chmodTo(state, 0700); }},
        {"the state folder another user's", true,
         [&] { return chownTo(state, childprocess::kOtherUser); }, privateFolder,
         [&] { return chownTo(state, ::geteuid()); }},
    };
    for (const Row &row : rows) {
        // Rows that give a file to another user are skipped unless the test can act as another
        // user.
        if (row.needsAnotherUser && !childprocess::canSwitchUser()) {
            std::printf("skipped (giving a file to another user needs the superuser): %s\n",
                        row.name);
            continue;
        }
        ASSERT_TRUE(row.plant()) << row.name;
        // lstat reads the entry itself, not what a link leads to. An unchanged inode, mode and
        // owner show that the refused claim did not replace the entry, change its mode or change
        // its owner.
        struct stat before {};
        ::lstat(QFile::encodeName(lock).constData(), &before);
        EditorFolderClaim claim;
        QString error;
        EXPECT_FALSE(claim.claim(editorFolder(), &error)) << row.name;
        EXPECT_EQ(error, row.error) << row.name;
        EXPECT_FALSE(claim.isHeld()) << row.name;
        // What was there is left as it was.
        struct stat after {};
        ::lstat(QFile::encodeName(lock).constData(), &after);
        EXPECT_EQ(std::tuple(before.st_ino, before.st_mode, before.st_uid),
                  std::tuple(after.st_ino, after.st_mode, after.st_uid))
            << row.name;
        ASSERT_TRUE(row.undo()) << row.name;
        // The same claim object, refused a moment ago, must now succeed. This shows a failed claim
        // leaves the object usable.
        EXPECT_TRUE(claim.claim(editorFolder(), &error)) << row.name << ": " << error.toStdString();
    }

    // A folder that is not there.
    const QString missing = m_dir.filePath(QStringLiteral("absent"));
    EditorFolderClaim claim;
    QString error;
    EXPECT_FALSE(claim.claim(missing, &error));
    EXPECT_EQ(error, missing + QStringLiteral("\r\n") + ctl::FileLayer::systemReason(ENOENT));
}

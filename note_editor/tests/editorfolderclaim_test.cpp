// The claim a hand-off holds on the folder its editor saves into: one hand-off at a time per
// folder, whatever path names it and whichever process asks; a claim that cannot be made says
// why.
#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

#include "childprocess.h"
#include "editorfolderclaim.h"
#include "scratchfolder.h"
#include "system/filelayer.h"
#include "system/folders.h"

namespace {

class EditorFolderClaimTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        qputenv("CONTROLRT_TEMP", m_dir.filePath(QStringLiteral("temp")).toUtf8());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("editeur")));
    }
    void TearDown() override { qunsetenv("CONTROLRT_TEMP"); }

    QString editorFolder() const { return m_dir.filePath(QStringLiteral("editeur")); }
    // Whether another process can claim `folder`.
    static std::string claimedElsewhere(const QString &folder)
    {
        return childprocess::run(
                   [&] {
                       EditorFolderClaim claim;
                       QString error;
                       return std::string(claim.claim(folder, &error) ? "claimed" : "refused");
                   },
                   false)
            .value_or("no child");
    }
    static QStringList lockFiles()
    {
        return QDir(ctl::folderPath(ctl::Folder::Temporary))
            .entryList({QStringLiteral("editorfolder-*.lock")});
    }
};

} // namespace

TEST_F(EditorFolderClaimTest, OneHandOffAtATimePerFolder)
{
    ASSERT_EQ(::symlink(QFile::encodeName(editorFolder()).constData(),
                        QFile::encodeName(m_dir.filePath(QStringLiteral("lien"))).constData()),
              0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("autre")));
    EditorFolderClaim first;
    QString error;
    ASSERT_TRUE(first.claim(editorFolder(), &error));

    const struct {
        const char *name;
        QString folder;
        bool claimed;
    } rows[] = {
        {"the same folder", editorFolder(), false},
        {"through a link", m_dir.filePath(QStringLiteral("lien")), false},
        {"with a trailing separator", editorFolder() + QStringLiteral("/"), false},
        {"another folder", m_dir.filePath(QStringLiteral("autre")), true},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(claimedElsewhere(row.folder), row.claimed ? "claimed" : "refused") << row.name;
        EditorFolderClaim second;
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

TEST_F(EditorFolderClaimTest, AClaimThatCannotBeMadeSaysWhy)
{
    QString error;
    {
        EditorFolderClaim claim;
        ASSERT_TRUE(claim.claim(editorFolder(), &error));
    }
    // A folder where the claim's file should be.
    const QStringList files = lockFiles();
    ASSERT_EQ(files.size(), 1);
    const QString lock = QDir(ctl::folderPath(ctl::Folder::Temporary)).filePath(files.first());
    ASSERT_TRUE(QFile::remove(lock));
    ASSERT_TRUE(QDir().mkdir(lock));
    EditorFolderClaim claim;
    EXPECT_FALSE(claim.claim(editorFolder(), &error));
    EXPECT_EQ(error, ctl::FileLayer::systemReason(EISDIR));
    EXPECT_FALSE(claim.isHeld());
}

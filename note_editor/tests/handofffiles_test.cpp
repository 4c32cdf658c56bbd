// The files an outside editor hands back: which are taken, and where they are found.
#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "childprocess.h"
#include "fifowriter.h"
#include "handofffiles.h"
#include "scratchfolder.h"

namespace {

constexpr std::int64_t kHour = 3600LL * 1000000000;

class HandOffFilesTest : public ScratchFolderTest {
protected:
    // Sets the file's last-written time, in ns since 1970.
    static void date(const QString &path, std::int64_t at)
    {
        const timespec times[2] = {{time_t(at / 1000000000), long(at % 1000000000)},
                                   {time_t(at / 1000000000), long(at % 1000000000)}};
        ASSERT_EQ(
            ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW),
            0)
            << path.toStdString();
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

} // namespace

TEST_F(HandOffFilesTest, OnlyTheUsersOwnRegularFileWrittenDuringTheHandOffIsTaken)
{
    const std::int64_t start = timeNow() - kHour;
    const QString own = write("SavNotes.rtf", "{\\rtf1 rendu}");
    const QString older = write("older.rtf", "vieux");
    date(older, start - kHour);
    const QString future = write("future.rtf", "plante");
    date(future, timeNow() + 24 * kHour);
    ASSERT_EQ(::symlink(QFile::encodeName(own).constData(),
                        QFile::encodeName(path("link.rtf")).constData()),
              0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.rtf")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.rtf"));
    const std::int64_t end = timeNow();

    struct Case {
        const char *name;
        bool taken;
    };
    const Case cases[] = {
        {"SavNotes.rtf", true}, {"older.rtf", false},  {"future.rtf", false}, {"link.rtf", false},
        {"fifo.rtf", false},    {"folder.rtf", false}, {"absent.rtf", false},
    };
    for (const Case &c : cases) {
        QByteArray bytes = "avant";
        EXPECT_EQ(readHandedBackFile(path(c.name), start, end, &bytes), c.taken) << c.name;
        EXPECT_EQ(bytes, c.taken ? QByteArray("{\\rtf1 rendu}") : QByteArray("avant")) << c.name;
    }
}

TEST_F(HandOffFilesTest, AFilePlantedByAnotherUserIsNotTaken)
{
    if (!childprocess::canSwitchUser())
        GTEST_SKIP() << "planting as another user needs the superuser";
    // A folder another user may write into, as a shared program folder may be.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0777), 0);
    const std::int64_t start = timeNow();
    const std::string planted = QFile::encodeName(path("SavNotes.rtf")).toStdString();
    const auto out = childprocess::run(
        [&] {
            const int fd = ::open(planted.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            const bool written = fd >= 0 && ::write(fd, "{\\rtf1 plante}", 14) == 14;
            if (fd >= 0)
                ::close(fd);
            return std::string(written ? "planted" : "failed");
        },
        true);
    ASSERT_EQ(out, std::optional<std::string>("planted"));
    struct stat st {};
    ASSERT_EQ(::stat(planted.c_str(), &st), 0);
    ASSERT_EQ(st.st_uid, childprocess::kOtherUser);

    QByteArray bytes;
    EXPECT_FALSE(readHandedBackFile(path("SavNotes.rtf"), start, timeNow(), &bytes));
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(HandOffFilesTest, ExtensionsMatchWithoutRegardToCase)
{
    const QString upper = write("SavMAJ.RTF", "a");
    date(upper, timeNow() - kHour);
    write("SavLettre.Txt", "b");
    write("savlettre.txt", "other stem");
    ASSERT_EQ(::symlink(QFile::encodeName(upper).constData(),
                        QFile::encodeName(path("SavLien.rtf")).constData()),
              0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("SavDossier.rtf"));

    EXPECT_EQ(fileWithExtension(path("SavMAJ."), "rtf"), upper);
    EXPECT_EQ(fileWithExtension(path("SavLettre."), "txt"), path("SavLettre.Txt"));
    EXPECT_EQ(fileWithExtension(path("SavLettre."), "rtf"), QString());
    EXPECT_EQ(fileWithExtension(path("SavLien."), "rtf"), QString()) << "a link is not a file";
    EXPECT_EQ(fileWithExtension(path("SavDossier."), "rtf"), QString());

    // Of several spellings, the one written last.
    const QString lower = write("SavMAJ.rtf", "c");
    EXPECT_EQ(fileWithExtension(path("SavMAJ."), "rtf"), lower);
    date(lower, timeNow() - 2 * kHour);
    EXPECT_EQ(fileWithExtension(path("SavMAJ."), "rtf"), upper);
}

TEST_F(HandOffFilesTest, AFolderHoldingAFileWrittenSinceIsSeen)
{
    const std::int64_t since = timeNow() - kHour;
    const QString old = write("SavN.txt", "copie");
    date(old, since - kHour);
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("profile/user")); // a program's own profile
    EXPECT_FALSE(holdsFileSince(m_dir.path(), since, {}));

    const QString taken = write("SavN.rtf", "rendu");
    EXPECT_FALSE(holdsFileSince(m_dir.path(), since, taken)) << "the file taken back";
    EXPECT_TRUE(holdsFileSince(m_dir.path(), since, {}));
    write("SavN.doc", "autre");
    EXPECT_TRUE(holdsFileSince(m_dir.path(), since, taken));
}

TEST_F(HandOffFilesTest, SameFileThroughAnotherName)
{
    const QString note = write("SavNotes.rtf", "note");
    const QString other = write("Autre.rtf", "note");
    EXPECT_TRUE(sameFile(note, m_dir.path() + "/./SavNotes.rtf"));
    EXPECT_FALSE(sameFile(note, other));
    EXPECT_FALSE(sameFile(note, path("absent.rtf")));
}

// A FIFO handed back is not opened: a writer waiting on it is not let through.
TEST_F(HandOffFilesTest, AFifoIsNotOpened)
{
    const QString fifo = path("SavNotes.rtf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    FifoWriter writer(QFile::encodeName(fifo).toStdString());
    ASSERT_TRUE(writer.waiting());
    QByteArray bytes;
    EXPECT_FALSE(readHandedBackFile(fifo, 0, timeNow(), &bytes));
    EXPECT_FALSE(writer.opened());
}

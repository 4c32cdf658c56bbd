// The files an outside editor hands back: which are taken, and where they are found.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "childprocess.h"
#include "fifowriter.h"
#include "handofffiles.h"
#include "scratchfolder.h"

namespace {

// One hour in nanoseconds, the unit used by readHandedBackFile and date. 3.6 × 10^12 does not fit
// in 32 bits, hence the 64-bit literal.
constexpr std::int64_t kHour = 3600LL * 1000000000;

// True only when the file opens and every byte is written. WriteOnly truncates what was there.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class HandOffFilesTest : public ScratchFolderTest {
protected:
    // Sets the file's last-written time, in ns since 1970.
    static void date(const QString &path, std::int64_t at)
    {
        // Sets the access and modification times to the same instant, split into seconds and the
        // nanoseconds left over. For example, 1,500,000,000,250 ns gives 1500 s and 250 ns.
        // AT_SYMLINK_NOFOLLOW dates a link itself rather than its target.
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
    // The hand-off window starts an hour ago, so files written now fall inside it. "older" is
    // dated an hour before the window, and "future" a day after now.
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
    // Larger than any note: sparse files, which cost nothing to make and would take long to read.
    sparse("huge.rtf", qint64(1) << 30);
    // One byte past kReturnedFileLimit is already TooLarge.
    sparse("justover.rtf", kReturnedFileLimit + 1);
    const std::int64_t end = timeNow();

    using enum HandedBack;
    struct Case {
        const char *name;
        HandedBack result;
    };
    // Only SavNotes.rtf is a regular file of the user's written inside the window. It is taken
    // even though link.rtf points at it. Oversized files are reported as TooLarge, apart from the
    // NotTaken cases.
    const Case cases[] = {
        {"SavNotes.rtf", Taken},  {"older.rtf", NotTaken}, {"future.rtf", NotTaken},
        {"link.rtf", NotTaken},   {"fifo.rtf", NotTaken},  {"folder.rtf", NotTaken},
        {"absent.rtf", NotTaken}, {"huge.rtf", TooLarge},  {"justover.rtf", TooLarge},
    };
    for (const Case &c : cases) {
        // The buffer is preset to "avant", so every result other than Taken must leave it
        // untouched.
        QByteArray bytes = "avant";
        EXPECT_EQ(readHandedBackFile(path(c.name), start, end, &bytes), c.result) << c.name;
        EXPECT_EQ(bytes, c.result == Taken ? QByteArray("{\\rtf1 rendu}") : QByteArray("avant"))
            << c.name;
    }
    // The exchange copy made larger than any note is never the copy handed over.
    EXPECT_EQ(ownFileDigest(path("huge.rtf")), QByteArray());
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
            // O_EXCL makes the child create a new file of its own, failing if one is already
            // there. 14 is the length of "{\rtf1 plante}".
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
    // The test confirms the file really belongs to the other user before checking that it is
    // refused.
    ASSERT_EQ(st.st_uid, childprocess::kOtherUser);

    QByteArray bytes;
    // The window covers the write, so only the file's owner can rule it out.
    EXPECT_EQ(readHandedBackFile(path("SavNotes.rtf"), start, timeNow(), &bytes),
              HandedBack::NotTaken);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(HandOffFilesTest, ExtensionsMatchWithoutRegardToCase)
{
    // "SavMAJ.RTF" is dated an hour back. "savlettre.txt" differs from "SavLettre." only in the
    // case of its stem, and it never matches: case is ignored in the extension only.
    const QString upper = write("SavMAJ.RTF", "a");
    date(upper, timeNow() - kHour);
    write("SavLettre.Txt", "b");
    write("savlettre.txt", "other stem");
    ASSERT_EQ(::symlink(QFile::encodeName(upper).constData(),
                        QFile::encodeName(path("SavLien.rtf")).constData()),
              0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("SavDossier.rtf"));

    // The prefix runs up to and including the dot, and the extension is given without the dot.
    EXPECT_EQ(filesWithExtension(path("SavMAJ."), "rtf"), QStringList{upper});
    EXPECT_EQ(filesWithExtension(path("SavLettre."), "txt"), QStringList{path("SavLettre.Txt")});
    EXPECT_EQ(filesWithExtension(path("SavLettre."), "rtf"), QStringList());
    EXPECT_EQ(filesWithExtension(path("SavLien."), "rtf"), QStringList()) << "a link is not a file";
    EXPECT_EQ(filesWithExtension(path("SavDossier."), "rtf"), QStringList());

    // Every spelling, the one written last first.
    const QString lower = write("SavMAJ.rtf", "c");
    // "SavMAJ.rtf" was written now and "SavMAJ.RTF" an hour ago, so the lowercase one comes first.
    // Dating it two hours back reverses the order.
    EXPECT_EQ(filesWithExtension(path("SavMAJ."), "rtf"), (QStringList{lower, upper}));
    date(lower, timeNow() - 2 * kHour);
    EXPECT_EQ(filesWithExtension(path("SavMAJ."), "rtf"), (QStringList{upper, lower}));
}

TEST_F(HandOffFilesTest, AnOwnFolderLosesOnlyWhatIsNamedAndTheProfile)
{
    struct Case {
        const char *name;
        // The last field tells whether removeOwnFolder removed the folder and returned true.
        std::function<void(const QDir &)> leave; // what else the program left
        bool gone;
    };
    const Case cases[] = {
        {"only the named files", [](const QDir &) {}, true},
        {"a profile", [](const QDir &d) { ASSERT_TRUE(d.mkpath("profile/user/config")); }, true},
        {"a file in a sub-folder",
         [](const QDir &d) {
             ASSERT_TRUE(d.mkpath("brouillons"));
             ASSERT_TRUE(writeFile(d.filePath("brouillons/SavS.rtf"), "brouillon"));
         },
         false},
        {"a folder where a named file was",
         [](const QDir &d) {
             ASSERT_TRUE(QFile::remove(d.filePath("SavN.rtf")));
             ASSERT_TRUE(d.mkpath("SavN.rtf"));
             ASSERT_TRUE(writeFile(d.filePath("SavN.rtf/contenu.txt"), "contenu"));
         },
         false},
        {"an older file",
         [](const QDir &d) { ASSERT_TRUE(writeFile(d.filePath("vieux.txt"), "")); }, false},
    };
    for (const Case &c : cases) {
        const QDir folder(path(QString::fromUtf8(c.name)));
        ASSERT_TRUE(folder.mkpath("."));
        // Every case names SavN.rtf and SavN.txt. After the call, SavN.txt and any "profile"
        // folder are gone, even when the folder itself stays.
        const QStringList named = {folder.filePath("SavN.rtf"), folder.filePath("SavN.txt")};
        for (const QString &file : named)
            ASSERT_TRUE(writeFile(file, "ours"));
        c.leave(folder);
        EXPECT_EQ(removeOwnFolder(folder.path(), named), c.gone) << c.name;
        EXPECT_EQ(folder.exists(), !c.gone) << c.name;
        EXPECT_FALSE(QFileInfo(folder.filePath("SavN.txt")).exists()) << c.name;
        EXPECT_FALSE(folder.exists("profile")) << c.name;
        if (!c.gone) {
            // Where the folder stays, exactly one entry remains: the sub-folder, the folder where
            // SavN.rtf was, or vieux.txt.
            EXPECT_EQ(
                folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1)
                << c.name << ": what else was left stays";
        }
    }

    // A link named like the profile is not followed: what it leads to stays.
    const QDir elsewhere(path("elsewhere"));
    ASSERT_TRUE(elsewhere.mkpath("."));
    ASSERT_TRUE(writeFile(elsewhere.filePath("precieux.txt"), "precieux"));
    const QDir linked(path("linked"));
    ASSERT_TRUE(linked.mkpath("."));
    // "profile" is a link to "elsewhere". The folder is not removed, and precieux.txt behind the
    // link survives.
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(),
                        QFile::encodeName(linked.filePath("profile")).constData()),
              0);
    EXPECT_FALSE(removeOwnFolder(linked.path(), {}));
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath("precieux.txt")));
}

TEST_F(HandOffFilesTest, TheCopysBytesAndTheNotesIdentity)
{
    const QString copy = write("SavN.rtf", "{\\rtf1 Note}");
    const QByteArray given = ownFileDigest(copy);
    ASSERT_FALSE(given.isEmpty());
    const FileIdentity saved = identityOf(copy);
    EXPECT_TRUE(saved.exists);
    // An untouched file gives the same identity on each call.
    EXPECT_EQ(identityOf(copy), saved);

    // Rewritten in place: another identity. The same size with the time put back: still not the
    // bytes the editor was given.
    const std::int64_t at = writtenAt(copy);
    write("SavN.rtf", "{\\rtf1 Nota}");
    date(copy, at + 1000);
    EXPECT_NE(identityOf(copy), saved) << "the note rewritten in place";
    date(copy, at);
    EXPECT_NE(ownFileDigest(copy), given);
    write("SavN.rtf", "{\\rtf1 Note}");
    // Writing the original bytes again gives back the original digest.
    EXPECT_EQ(ownFileDigest(copy), given) << "written again with the same bytes";

    ASSERT_EQ(::symlink(QFile::encodeName(copy).constData(),
                        QFile::encodeName(path("lien.rtf")).constData()),
              0);
    // A link and a missing file both give an empty digest. A missing file's identity also reports
    // that it does not exist.
    EXPECT_TRUE(ownFileDigest(path("lien.rtf")).isEmpty()) << "a link is not followed";
    EXPECT_TRUE(ownFileDigest(path("absent.rtf")).isEmpty());
    EXPECT_FALSE(identityOf(path("absent.rtf")).exists);
}

TEST_F(HandOffFilesTest, SameFileThroughAnotherName)
{
    const QString note = write("SavNotes.rtf", "note");
    const QString other = write("Autre.rtf", "note");
    // A path with "/./" names the same file. A second file with equal bytes is not the same file.
    EXPECT_TRUE(sameFile(note, m_dir.path() + "/./SavNotes.rtf"));
    EXPECT_FALSE(sameFile(note, other));
    EXPECT_FALSE(sameFile(note, path("absent.rtf")));
}

// A FIFO handed back is not opened: a writer waiting on it is not let through.
TEST_F(HandOffFilesTest, AFifoIsNotOpened)
{
    const QString fifo = path("SavNotes.rtf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // FifoWriter blocks waiting for a reader. Opening the FIFO for reading would release it, so
    // opened() staying false shows the FIFO was never opened.
    FifoWriter writer(QFile::encodeName(fifo).toStdString());
    ASSERT_TRUE(writer.waiting());
    QByteArray bytes;
    EXPECT_EQ(readHandedBackFile(fifo, 0, timeNow(), &bytes), HandedBack::NotTaken);
    EXPECT_FALSE(writer.opened());
}

// What lay where an editor saves before it started is known again only while it is untouched:
// a rewrite keeping its size and date, or another file of the same bytes in its place, is
// something else.
TEST_F(HandOffFilesTest, AnUntouchedEntryKeepsItsStamp)
{
    struct Case {
        const char *name;
        // `change` alters the entry, and `same` tells whether its stamp must still equal the one
        // taken before.
        std::function<void(const QString &)> change;
        bool same;
    };
    const Case cases[] = {
        {"untouched, read",
         [](const QString &file) {
             QByteArray bytes;
             // Reading through readHandedBackFile must not change the stamp.
             readHandedBackFile(file, 0, timeNow(), &bytes);
         },
         true},
        {"rewritten in place, its size and date kept",
         [this](const QString &file) {
             // The rewrite puts the old modification time back, and the stamp must still differ.
             const std::int64_t at = writtenAt(file);
             ASSERT_TRUE(writeFile(file, "{\\rtf1 autre}"));
             date(file, at);
         },
         false},
        {"another file of the same bytes in its place",
         [this](const QString &file) {
             // The other file is dated like the original and renamed over it. It is a new entry in
             // the same place, so the stamp differs.
             const std::int64_t at = writtenAt(file);
             const QString other = write("autre.rtf", "{\\rtf1 laisse}");
             date(other, at);
             ASSERT_EQ(::rename(QFile::encodeName(other).constData(),
                                QFile::encodeName(file).constData()),
                       0);
         },
         false},
        {"a link in its place",
         [this](const QString &file) {
             const QString other = write("autre.rtf", "{\\rtf1 laisse}");
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_TRUE(QFile::link(other, file));
         },
         false},
        {"removed", [](const QString &file) { ASSERT_TRUE(QFile::remove(file)); }, false},
    };
    for (const Case &c : cases) {
        // Each case starts from a new SavNotes.rtf and removes both files afterwards, so no case
        // sees what another left.
        const QString file = write("SavNotes.rtf", "{\\rtf1 laisse}");
        const EntryStamp before = stampOf(file);
        EXPECT_TRUE(before.exists) << c.name;
        c.change(file);
        EXPECT_EQ(stampOf(file) == before, c.same) << c.name;
        QFile::remove(file);
        QFile::remove(path("autre.rtf"));
    }
    // A missing path gives a stamp that reports it does not exist.
    EXPECT_FALSE(stampOf(path("absent.rtf")).exists);
}

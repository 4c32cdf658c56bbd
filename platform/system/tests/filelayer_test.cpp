#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "childprocess.h"
#include "interruptedwrite.h"
#include "system/filefaults.h"
#include "system/folders.h"

using namespace ctl;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(FileLayer, AFailedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("note.rtf");
    ASSERT_TRUE(FileLayer::writeFile(path, "old"));

    FileLayer::setFaultHook([&](FileLayer::Operation op, const QString &p) {
        return op == FileLayer::Operation::Write && p == path;
    });
    QString error;
    EXPECT_FALSE(FileLayer::writeFile(path, "new", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(path), "old");
    FileLayer::setFaultHook({});

    // A folder where the file's folder should be: the write fails whoever runs it.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(FileLayer::writeFile(dir.filePath("blocked/x.txt"), "x"));

    EXPECT_TRUE(FileLayer::writeFile(path, "new"));
    EXPECT_EQ(contents(path), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary left behind
}

TEST(FileLayer, ReadOnlyComesFromTheModeBits)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ro.txt");
    ASSERT_TRUE(FileLayer::writeFile(path, "x"));
    EXPECT_FALSE(FileLayer::isReadOnly(path));
    ASSERT_TRUE(FileLayer::setReadOnly(path, true));
    EXPECT_TRUE(FileLayer::isReadOnly(path));
    EXPECT_FALSE(FileLayer::removeFile(path)); // refused even for the superuser
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(FileLayer::removeFile(path, true));
    EXPECT_FALSE(QFile::exists(path));
}

// A read-only file is neither written over nor removed, even by the superuser: each refusal
// gives the reason and leaves the bytes and the mode as they were. Only a forced removal goes.
TEST(FileLayer, ReadOnlyFilesAreNeverReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ro.txt");
    const QString link = dir.filePath("link.txt");
    ASSERT_TRUE(QFile::link(path, link));
    const auto mode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        return st.st_mode & 07777;
    };
    struct Case {
        const char *name;
        std::function<bool(QString *)> attempt;
    };
    const Case cases[] = {
        {"write", [&](QString *e) { return FileLayer::writeFile(path, "new", e); }},
        {"replace", [&](QString *e) { return FileLayer::replaceFile(path, "new", e); }},
        {"write through a link", [&](QString *e) { return FileLayer::writeFile(link, "new", e); }},
        {"remove", [&](QString *e) { return FileLayer::removeFile(path, false, e); }},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(FileLayer::writeFile(path, "old"));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        QString error;
        EXPECT_FALSE(c.attempt(&error)) << c.name;
        EXPECT_EQ(error, FileLayer::systemReason(EACCES)) << c.name;
        EXPECT_EQ(contents(path), "old") << c.name;
        EXPECT_EQ(mode(), 0444u) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << c.name << ": no temporary";
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    }
    ASSERT_TRUE(FileLayer::setReadOnly(path, true));
    EXPECT_TRUE(FileLayer::removeFile(path, true));
    EXPECT_FALSE(QFileInfo::exists(path));
}

namespace {

void makeFifo(const QString &path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

} // namespace

// A link in a document's place is written through to its target, as editors do; in the run
// time's own folders the link itself is replaced and what it points to stays untouched.
TEST(FileLayer, LinksAreFollowedOnlyForDocuments)
{
    QTemporaryDir home;
    qputenv("CONTROLRT_HOME", home.path().toUtf8());
    const QString victim = home.filePath("victim.txt");
    ASSERT_TRUE(FileLayer::writeFile(victim, "precious"));
    struct Case {
        Folder folder;
        bool followed;
    };
    const Case cases[] = {
        {Folder::Documents, true}, {Folder::System, false}, {Folder::Temporary, false}};
    for (const Case &c : cases) {
        ASSERT_TRUE(FileLayer::writeFile(victim, "precious"));
        const QString link = joinPath(folderPath(c.folder), "jxcrc.hlp");
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(victim, link));
        ASSERT_TRUE(FileLayer::writeFile(link, "written"));
        EXPECT_EQ(contents(victim), c.followed ? "written" : "precious") << int(c.folder);
        EXPECT_EQ(contents(link), "written") << int(c.folder);
        EXPECT_EQ(QFileInfo(link).isSymLink(), c.followed) << int(c.folder);
    }
    // A dangling link in the temporary folder does not make the write land where it points.
    const QString dangling = joinPath(folderPath(Folder::Temporary), "dangling.txt");
    const QString target = home.filePath("planted-target");
    ASSERT_TRUE(QFile::link(target, dangling));
    ASSERT_TRUE(FileLayer::writeFile(dangling, "x"));
    EXPECT_FALSE(QFileInfo::exists(target));
    qunsetenv("CONTROLRT_HOME");
}

// What the system said is what the caller reads, and the old file stays whole.
TEST(FileLayer, FailuresGiveTheSystemsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("note.txt");
    ASSERT_TRUE(FileLayer::writeFile(path, "old"));

    // More than the file size limit: the write fails part way, as on a full disk.
    const auto tooLarge = childprocess::run(
        [&] {
            QString error;
            return FileLayer::writeFile(path, QByteArray(8192, 'x'), &error)
                       ? std::string("written")
                       : error.toStdString();
        },
        false, 1024);
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(*tooLarge, FileLayer::systemReason(EFBIG).toStdString());
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary left";

    if (!childprocess::canSwitchUser())
        GTEST_SKIP() << "refusing the superuser needs another user";
    const auto denied = childprocess::run(
        [&] {
            QString error;
            return FileLayer::writeFile(path, "new", &error) ? std::string("written")
                                                             : error.toStdString();
        },
        true);
    ASSERT_TRUE(denied);
    EXPECT_EQ(*denied, "Permission denied");
    EXPECT_EQ(contents(path), "old");
}

// Only regular files are read: a FIFO without a writer, an endless device or a folder are
// refused at once rather than waited on or read without end.
TEST(FileLayer, OnlyRegularFilesAreRead)
{
    QTemporaryDir dir;
    const QString regular = dir.filePath("regular.txt");
    ASSERT_TRUE(FileLayer::writeFile(regular, "text"));
    const QString fifo = dir.filePath("fifo");
    makeFifo(fifo);
    struct Case {
        QString path;
        bool read;
    };
    const Case cases[] = {{regular, true},
                          {fifo, false},
                          {"/dev/zero", false},
                          {dir.path(), false},
                          {dir.filePath("missing"), false}};
    for (const Case &c : cases) {
        QByteArray bytes;
        QString error;
        EXPECT_EQ(FileLayer::readFile(c.path, &bytes, &error), c.read) << c.path.toStdString();
        EXPECT_EQ(FileLayer::isRegularFile(c.path), c.read) << c.path.toStdString();
        EXPECT_EQ(error.isEmpty(), c.read) << c.path.toStdString();
        if (c.read) {
            EXPECT_EQ(bytes, "text");
        }
    }
}

// An interrupted write leaves a temporary beside the file; only such leftovers of the user's
// go, not one a write elsewhere may still be filling, and never a file of the user's own.
TEST(FileLayer, LeftoversOfInterruptedWritesAreRemoved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    const auto userFile = [&](const QString &name) {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(FileLayer::writeFile(p, "{"));
        const timespec when[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), when, 0), 0);
        return p;
    };
    const QString foreign = interruptedWrite(path, 3600);
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), childprocess::kOtherUser,
                      childprocess::kOtherUser),
              0);
    struct Case {
        QString path;
        bool removed;
    };
    const Case cases[] = {
        {interruptedWrite(path, 3600), true},
        {interruptedWrite(path, 0), false}, // may still be written
        {interruptedWrite(dir.filePath("classes.json"), 3600), false},
        {foreign, false},
        {userFile("settings.json.backup"), false},
        {userFile("settings.json.a1B2c3"), false},
        {userFile("settings.json.corrupt-2024"), false},
    };
    for (const Case &c : cases)
        ASSERT_FALSE(c.path.isEmpty()) << &c - cases;
    FileLayer::removeLeftovers(path);
    for (const Case &c : cases)
        EXPECT_EQ(QFileInfo::exists(c.path), !c.removed) << c.path.toStdString();

    // A document's next save removes its own leftovers too.
    const QString note = dir.filePath("note.txt");
    const QString leftover = interruptedWrite(note, 3600);
    ASSERT_FALSE(leftover.isEmpty());
    ASSERT_TRUE(FileLayer::writeFile(note, "saved"));
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_EQ(contents(note), "saved");
}

namespace {

struct stat statOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

} // namespace

// While it is written, the temporary is the saver's alone: nobody reads a private document
// through it. Once complete it takes the document's mode, and its owner and group where the
// saver may give them.
TEST(FileLayer, ATemporaryStaysPrivateUntilItIsComplete)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath("secret.txt");
    const QString shared = dir.filePath("shared.txt");
    const QString fresh = dir.filePath("new.txt");
    ASSERT_TRUE(FileLayer::writeFile(secret, "old"));
    ASSERT_TRUE(FileLayer::writeFile(shared, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0664), 0);
    const bool mayChown = ::geteuid() == 0;
    if (mayChown) {
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 12345, 23456), 0);
    }
    const mode_t umask = ::umask(022);
    ::umask(umask);

    struct Case {
        QString path;
        mode_t mode;
    };
    const Case cases[] = {{secret, 0600}, {shared, 0664}, {fresh, 0666 & ~umask}};
    for (const Case &c : cases) {
        struct stat before {};
        if (QFileInfo::exists(c.path))
            before = statOf(c.path);
        QList<mode_t> modesWhileWritten;
        FileLayer::setFaultHook([&](FileLayer::Operation op, const QString &p) {
            if (op == FileLayer::Operation::Commit) {
                EXPECT_EQ(contents(p), "new") << "complete";
                modesWhileWritten << (statOf(p).st_mode & 07777);
            }
            return false;
        });
        ASSERT_TRUE(FileLayer::writeFile(c.path, "new"));
        FileLayer::setFaultHook({});
        EXPECT_EQ(modesWhileWritten, QList<mode_t>{0600}) << c.path.toStdString();
        EXPECT_EQ(contents(c.path), "new");
        const struct stat after = statOf(c.path);
        EXPECT_EQ(after.st_mode & 07777, c.mode) << c.path.toStdString();
        if (c.path != fresh) {
            EXPECT_EQ(after.st_uid, before.st_uid) << c.path.toStdString();
            EXPECT_EQ(after.st_gid, before.st_gid) << c.path.toStdString();
        }
    }
    if (mayChown) {
        EXPECT_EQ(statOf(shared).st_uid, 12345u);
        EXPECT_EQ(statOf(shared).st_gid, 23456u);
    }

    // A failure at that point leaves the old file and no temporary.
    FileLayer::setFaultHook(
        [](FileLayer::Operation op, const QString &) { return op == FileLayer::Operation::Commit; },
        ENOSPC);
    QString error;
    EXPECT_FALSE(FileLayer::writeFile(secret, "newer", &error));
    FileLayer::setFaultHook({});
    EXPECT_EQ(error, FileLayer::systemReason(ENOSPC));
    EXPECT_EQ(contents(secret), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// A name as long as the system allows is saved like any other.
TEST(FileLayer, ALongNameIsSaved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString(NAME_MAX, QLatin1Char('n')));
    ASSERT_TRUE(FileLayer::writeFile(path, "old"));
    ASSERT_TRUE(FileLayer::writeFile(path, "new"));
    EXPECT_EQ(contents(path), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A reader says how much it takes: a larger file is refused before a byte of it is read, and a
// document larger than a text box can hold is refused by every document reader.
TEST(FileLayer, ReadsAreBoundedBeforeAnythingIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sparse");
    const auto sized = [&](off_t size) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    };
    struct Case {
        off_t size;
        qint64 limit;
        FileLayer::ReadResult result;
    };
    const Case cases[] = {
        {0, 0, FileLayer::ReadResult::Read},
        {1, 0, FileLayer::ReadResult::TooLarge},
        {100000, 100000, FileLayer::ReadResult::Read},
        {100001, 100000, FileLayer::ReadResult::TooLarge},
        {off_t(1) << 30, FileLayer::kSettingsSizeLimit, FileLayer::ReadResult::TooLarge},
        {off_t(4) << 30, FileLayer::kDocumentSizeLimit, FileLayer::ReadResult::TooLarge},
    };
    for (const Case &c : cases) {
        sized(c.size);
        QByteArray bytes = "before";
        QString error;
        EXPECT_EQ(FileLayer::readBounded(path, &bytes, c.limit, &error), c.result) << c.size;
        if (c.result == FileLayer::ReadResult::Read) {
            EXPECT_EQ(bytes, QByteArray(qsizetype(c.size), '\0')) << c.size;
        } else {
            EXPECT_EQ(bytes, "before") << c.size;
            EXPECT_EQ(error, FileLayer::systemReason(EFBIG)) << c.size;
        }
    }
    sized(off_t(FileLayer::kDocumentSizeLimit) + 1);
    QByteArray bytes;
    EXPECT_FALSE(FileLayer::readFile(path, &bytes));
}

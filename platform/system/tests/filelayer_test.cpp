#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "childprocess.h"
#include "fifowriter.h"
#include "filewriter.h"
#include "interruptedwrite.h"
#include "system/filelayer.h"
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
    EXPECT_EQ(*denied, FileLayer::systemReason(EACCES).toStdString());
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

namespace {

// The text a write as `writer` gives: "written" or the reason it failed (as the superuser in
// this process, or in a child as the other user).
std::string writeAs(bool otherUser, const QString &path, const QByteArray &bytes)
{
    const auto body = [&] {
        QString error;
        return FileLayer::writeFile(path, bytes, &error) ? std::string("written")
                                                         : error.toStdString();
    };
    if (!otherUser)
        return body();
    return childprocess::run(body, true).value_or("<no child>");
}

QByteArray linkTarget(const QString &link)
{
    char to[PATH_MAX];
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), to, sizeof to);
    return n < 0 ? QByteArray("<not a link>") : QByteArray(to, n);
}

void own(const QString &path, uid_t user, bool link = false)
{
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(link ? ::lchown(name.constData(), user, user) : ::chown(name.constData(), user, user),
              0)
        << path.toStdString();
}

} // namespace

// In a sticky folder everyone may write to, a link another user planted is not followed, even
// where the system's own rule is off: a save there is refused with the system's reason and both
// the link and what it points to stay as they were. The user's own links, the folder owner's and
// links in other folders are followed as ever.
TEST(FileLayer, PlantedLinksAreNotFollowed)
{
    if (!childprocess::canSwitchUser())
        GTEST_SKIP() << "planting a link as another user needs the superuser";
    constexpr uid_t kNobody = childprocess::kOtherUser;
    constexpr uid_t kPlanter = 12345;
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString shared = dir.filePath("public");
    const QString home = dir.filePath("home");
    ASSERT_TRUE(QDir().mkdir(shared) && QDir().mkdir(home));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0700), 0);
    own(home, kNobody);
    const QString usersFile = joinPath(home, "private.txt"); // the user's 0600 file
    const QString rootsFile = dir.filePath("root.txt");      // the superuser's 0644 file
    const QString openFolder = dir.filePath("open");         // everyone's, not sticky
    ASSERT_TRUE(QDir().mkdir(openFolder));
    ASSERT_EQ(::chmod(QFile::encodeName(openFolder).constData(), 0777), 0);

    struct Case {
        const char *name;
        QString link;
        QString target;
        uid_t linkOwner;
        bool asUser; // saved by the other user rather than the superuser
        bool followed;
    };
    const QString chained = joinPath(shared, "chained.rtf");
    const Case cases[] = {
        {"planted for the user", joinPath(shared, "rapport.rtf"), usersFile, kPlanter, true, false},
        {"planted for the superuser", joinPath(shared, "root.rtf"), rootsFile, kPlanter, false,
         false},
        {"planted link behind the user's own", chained, joinPath(shared, "rapport.rtf"), kNobody,
         true, false},
        {"the user's own", joinPath(shared, "mine.rtf"), usersFile, kNobody, true, true},
        {"the folder owner's", joinPath(shared, "owners.rtf"), usersFile, 0, true, true},
        {"the superuser's own", joinPath(shared, "roots.rtf"), rootsFile, 0, false, true},
        {"another's in a folder that is not sticky", joinPath(openFolder, "rapport.rtf"), usersFile,
         kPlanter, true, true},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(FileLayer::writeFile(usersFile, "secret"));
        ASSERT_EQ(::chmod(QFile::encodeName(usersFile).constData(), 0600), 0);
        own(usersFile, kNobody);
        ASSERT_TRUE(FileLayer::writeFile(rootsFile, "root's"));
        QFile::remove(c.link);
        ASSERT_EQ(::symlink(QFile::encodeName(c.target).constData(),
                            QFile::encodeName(c.link).constData()),
                  0);
        own(c.link, c.linkOwner, true);
        if (c.link == chained) { // the link it leads to, planted
            QFile::remove(c.target);
            ASSERT_EQ(::symlink(QFile::encodeName(usersFile).constData(),
                                QFile::encodeName(c.target).constData()),
                      0);
            own(c.target, kPlanter, true);
        }
        const QString victim = c.target == rootsFile ? rootsFile : usersFile;
        const QByteArray before = contents(victim);

        EXPECT_EQ(writeAs(c.asUser, c.link, "document"),
                  c.followed ? "written" : FileLayer::systemReason(EACCES).toStdString())
            << c.name;
        EXPECT_EQ(contents(victim), c.followed ? QByteArray("document") : before) << c.name;
        EXPECT_EQ(linkTarget(c.link), QFile::encodeName(c.target)) << c.name << ": the link stays";
    }
}

namespace {

// The access list of a file as `getfacl` shows it, or the program's complaint.
std::string accessList(const QString &path)
{
    QProcess getfacl;
    getfacl.start("getfacl", {"-cp", path});
    getfacl.waitForFinished();
    return (getfacl.readAllStandardOutput() + getfacl.readAllStandardError()).toStdString();
}

void setAccessList(const QString &path, const QString &entries)
{
    QProcess setfacl;
    setfacl.start("setfacl", {"-m", entries, path});
    ASSERT_TRUE(setfacl.waitForFinished());
    ASSERT_EQ(setfacl.exitCode(), 0) << setfacl.readAllStandardError().toStdString();
}

// Runs `body` in a child as `user`, a member of `group` alone.
std::string runAs(uid_t user, gid_t group, const std::function<std::string()> &body)
{
    return childprocess::runAs(user, {group}, body).value_or("<no child>");
}

// Whether `user`, a member of `group` alone, may open `path` to read it.
std::string readableBy(const QString &path, uid_t user, gid_t group)
{
    return runAs(user, group, [&] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        if (fd < 0)
            return std::string("refused");
        ::close(fd);
        return std::string("read");
    });
}

} // namespace

// A save keeps who may read the file: a list that keeps the file's group out and lets one other
// user in stays, and so do the user's own attributes; a group member is refused as before. A
// file without a list does not take one from its folder's default list either.
TEST(FileLayer, ASaveKeepsWhoMayReadTheFile)
{
    if (!childprocess::canSwitchUser())
        GTEST_SKIP() << "reading as a group member needs the superuser";
    constexpr uid_t kNobody = childprocess::kOtherUser;
    constexpr uid_t kReader = 12345;
    constexpr uid_t kMember = 12346;
    constexpr gid_t kGroup = 23456;
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString folder = dir.filePath("documents");
    ASSERT_TRUE(QDir().mkdir(folder));
    own(folder, kNobody);
    const QString path = joinPath(folder, "rapport.rtf");
    ASSERT_TRUE(FileLayer::writeFile(path, "old"));
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    setAccessList(path, QStringLiteral("g::-,u:%1:r,m::r").arg(kReader));
    const QByteArray note = "relu par Jeanne";
    ASSERT_EQ(::setxattr(QFile::encodeName(path).constData(), "user.note", note.constData(),
                         size_t(note.size()), 0),
              0);
    const std::string list = accessList(path);
    ASSERT_NE(list.find("user:" + std::to_string(kReader) + ":r--"), std::string::npos) << list;
    ASSERT_EQ(readableBy(path, kMember, kGroup), "refused");

    // Saved by its owner, a member of its group.
    EXPECT_EQ(runAs(kNobody, kGroup, [&] { return writeAs(false, path, "new"); }), "written");
    EXPECT_EQ(contents(path), "new");
    EXPECT_EQ(statOf(path).st_gid, kGroup);
    EXPECT_EQ(accessList(path), list);
    EXPECT_EQ(statOf(path).st_mode & 07777, 0640u);
    char kept[64] = {};
    EXPECT_EQ(::getxattr(QFile::encodeName(path).constData(), "user.note", kept, sizeof kept),
              note.size());
    EXPECT_EQ(QByteArray(kept), note);
    EXPECT_EQ(readableBy(path, kMember, kGroup), "refused") << "a member of the file's group";
    EXPECT_EQ(readableBy(path, kReader, kReader), "read") << "the reader the list names";

    // A folder whose default list would let another user read what is made in it: the file had
    // no list, and the saved one has none either.
    const QString plain = joinPath(folder, "plain.txt");
    ASSERT_TRUE(FileLayer::writeFile(plain, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(plain).constData(), 0640), 0);
    setAccessList(folder, QStringLiteral("d:u:%1:rw").arg(kReader));
    const std::string plainList = accessList(plain);
    ASSERT_TRUE(FileLayer::writeFile(plain, "new"));
    EXPECT_EQ(accessList(plain), plainList);
    EXPECT_EQ(readableBy(plain, kReader, kReader), "refused");
}

namespace {

constexpr uid_t kSaver = 12401;     // saves the files of these tests
constexpr uid_t kColleague = 12402; // owns most of them
constexpr uid_t kNeighbour = 12403; // shares the saver's own group, may read none of them
constexpr gid_t kTeam = 23401;      // the saver's and the colleague's group

// Who saves: a user and the groups they belong to, the first their own.
struct Saver {
    uid_t user;
    std::vector<gid_t> groups;
};
const Saver kSuperuser{0, {0}};
const Saver kTeamMember{kSaver, {kSaver, kTeam}};
const Saver kLoner{kSaver, {kSaver}};

// An entry as the test makes it: owner, group, mode and access list entries (`setfacl -m`).
struct Made {
    uid_t owner;
    gid_t group;
    mode_t mode;
    const char *list = "";
};

void make(const QString &path, const Made &m)
{
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), m.owner, m.group), 0) << path.toStdString();
    ASSERT_EQ(::chmod(name.constData(), m.mode), 0) << path.toStdString();
    if (*m.list)
        setAccessList(path, QString::fromLatin1(m.list));
}

// What a save must keep of a file.
struct Kept {
    uid_t owner;
    gid_t group;
    mode_t mode;
    std::string list;
    nlink_t names;
    std::string neighbour; // whether the neighbour may read it
};

Kept keptOf(const QString &path)
{
    const struct stat st = statOf(path);
    return {st.st_uid,        st.st_gid,   st.st_mode & 07777,
            accessList(path), st.st_nlink, readableBy(path, kNeighbour, kSaver)};
}

void expectKept(const Kept &before, const Kept &after, const char *name)
{
    EXPECT_EQ(after.owner, before.owner) << name;
    EXPECT_EQ(after.group, before.group) << name;
    EXPECT_EQ(after.mode, before.mode) << name;
    EXPECT_EQ(after.list, before.list) << name;
    EXPECT_EQ(after.names, before.names) << name;
    EXPECT_EQ(after.neighbour, before.neighbour) << name;
}

// A folder private to `user`, for their temporary files.
QString temporaryFolderOf(const QTemporaryDir &dir, uid_t user)
{
    const QString path = dir.filePath(QStringLiteral("temp-%1").arg(user));
    if (!QFileInfo::exists(path)) {
        EXPECT_TRUE(QDir().mkdir(path));
        make(path, {user, user, 0700});
    }
    return path;
}

// Saves `bytes` to `path` in a child as `saver`, with their own temporary folder: "written" or
// the reason it failed. `before` runs first in the child.
std::string saveAs(const Saver &saver, const QString &temporary, const QString &path,
                   const QByteArray &bytes, const std::function<void()> &before = {},
                   rlim_t fileSizeLimit = RLIM_INFINITY)
{
    return childprocess::runAs(
               saver.user, saver.groups,
               [&] {
                   qputenv("CONTROLRT_TEMP", QFile::encodeName(temporary));
                   if (before)
                       before();
                   return writeAs(false, path, bytes);
               },
               fileSizeLimit)
        .value_or("<no child>");
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// A save has the effect of writing the file in place. It needs the saver's own right to write
// the file (its access list included), never writes another user's file planted in a sticky
// folder everyone may write to, and leaves the file's owner, group, mode, list and names as
// they were, and so who may read it: where a new file renamed over the old one could not have
// them (the saver is not its owner, or it has several names), the bytes go into the file
// itself, without a copy of the old ones left anywhere; where the journal that keeps the old
// bytes meanwhile cannot be beside the file (a folder the saver may not write), the save is
// refused with a reason that names the folder. The user's own files in their own folders, and
// any the superuser saves, are renamed over as ever.
TEST(FileLayer, ASaveDoesWhatWritingInPlaceWould)
{
    if (!childprocess::canSwitchUser())
        GTEST_SKIP() << "saving as other users needs the superuser";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    enum class Outcome { Refused, NoJournal, InPlace, Renamed };
    struct Case {
        const char *name;
        Made folder;
        Made file;
        Saver saver;
        Outcome outcome;
        bool secondName = false;
    };
    const Made groupFolder{0, kTeam, 02775};
    const Made colleaguesFolder{kColleague, kColleague, 0755, "u:12401:rwx"};
    const Made saversFolder{kSaver, kSaver, 0755};
    const Made sticky{0, 0, 01777};
    const Case cases[] = {
        {"a group member's file only its owner may write",
         groupFolder,
         {kColleague, kTeam, 0644},
         kTeamMember,
         Outcome::Refused},
        {"a group member's file the group may write",
         groupFolder,
         {kColleague, kTeam, 0664},
         kTeamMember,
         Outcome::InPlace},
        {"another's file a list lets the saver write, the group kept out",
         colleaguesFolder,
         {kColleague, kColleague, 0600, "u:12401:rw,g::-"},
         kLoner,
         Outcome::InPlace},
        {"another's file a list lets the saver write, the group may read",
         colleaguesFolder,
         {kColleague, kColleague, 0640, "u:12401:rw"},
         kLoner,
         Outcome::InPlace},
        {"another's file in a folder the saver may not write",
         {0, 0, 0755},
         {kColleague, kColleague, 0666},
         kLoner,
         Outcome::NoJournal},
        {"the saver's own file in a group they are not in",
         saversFolder,
         {kSaver, kTeam, 0664},
         kLoner,
         Outcome::InPlace},
        {"the saver's own file with two names",
         saversFolder,
         {kSaver, kSaver, 0644},
         kLoner,
         Outcome::InPlace,
         true},
        {"the saver's own file in their own folder",
         saversFolder,
         {kSaver, kSaver, 0644},
         kLoner,
         Outcome::Renamed},
        {"another's file saved by the superuser",
         {0, 0, 0755},
         {kColleague, kColleague, 0644},
         kSuperuser,
         Outcome::Renamed},
        {"a file planted in a sticky folder, saved by the superuser",
         sticky,
         {kColleague, kColleague, 0666},
         kSuperuser,
         Outcome::Refused},
        {"a file planted in a sticky folder, saved by a user",
         sticky,
         {kColleague, kColleague, 0666},
         kLoner,
         Outcome::Refused},
        {"the sticky folder owner's file",
         {kColleague, kColleague, 01777},
         {kColleague, kColleague, 0666},
         kLoner,
         Outcome::InPlace},
        {"the saver's own file in a sticky folder",
         sticky,
         {kSaver, kSaver, 0644},
         kLoner,
         Outcome::Renamed},
    };
    int index = 0;
    for (const Case &c : cases) {
        const QString folder = dir.filePath(QString::number(index++));
        ASSERT_TRUE(QDir().mkdir(folder));
        make(folder, c.folder);
        const QString path = joinPath(folder, "f.txt");
        const QString second = joinPath(folder, "g.txt");
        ASSERT_TRUE(FileLayer::writeFile(path, "old"));
        make(path, c.file);
        if (c.secondName) {
            ASSERT_EQ(
                ::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()),
                0);
        }
        const QStringList names = entriesOf(folder);
        const Kept before = keptOf(path);
        const ino_t inode = statOf(path).st_ino;
        const QString temporary = temporaryFolderOf(dir, c.saver.user);

        const bool refused = c.outcome == Outcome::Refused || c.outcome == Outcome::NoJournal;
        const std::string told = saveAs(c.saver, temporary, path, "new");
        if (c.outcome == Outcome::NoJournal) {
            EXPECT_NE(told.find("journal"), std::string::npos) << c.name << ": " << told;
            EXPECT_NE(told.find("dossier " + folder.toStdString() + " : " +
                                FileLayer::systemReason(EACCES).toStdString()),
                      std::string::npos)
                << c.name << ": " << told;
        } else {
            EXPECT_EQ(told, refused ? FileLayer::systemReason(EACCES).toStdString() : "written")
                << c.name;
        }
        EXPECT_EQ(contents(path), refused ? "old" : "new") << c.name;
        if (c.secondName) {
            EXPECT_EQ(contents(second), "new") << c.name << ": the other name";
        }
        expectKept(before, keptOf(path), c.name);
        EXPECT_EQ(statOf(path).st_ino == inode, c.outcome != Outcome::Renamed) << c.name;
        EXPECT_EQ(entriesOf(folder), names) << c.name << ": nothing left beside the file";
        EXPECT_EQ(entriesOf(temporary), QStringList()) << c.name << ": no copy left";
    }
}

// A write into the file itself that fails part way (a full disk, the file size limit) puts the
// old bytes back and reports the system's reason; no copy of them is left.
TEST(FileLayer, AFailedWriteInPlaceLeavesTheOldBytes)
{
    if (!childprocess::canSwitchUser())
        GTEST_SKIP() << "saving another user's file needs the superuser";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString folder = dir.filePath("groupe");
    ASSERT_TRUE(QDir().mkdir(folder));
    make(folder, {0, kTeam, 02775});
    const QString path = joinPath(folder, "f.txt");
    const QString temporary = temporaryFolderOf(dir, kSaver);
    struct Case {
        const char *name;
        int reason;
        bool fault; // the fault hook fails the write, else the file size limit
    };
    const Case cases[] = {{"a full disk", ENOSPC, true},
                          {"past the file size limit", EFBIG, false}};
    for (const Case &c : cases) {
        const QByteArray old = "old bytes";
        ASSERT_TRUE(FileLayer::writeFile(path, old));
        make(path, {kColleague, kTeam, 0664});
        const Kept before = keptOf(path);
        const ino_t inode = statOf(path).st_ino;
        const auto fault = [&] {
            if (c.fault)
                FileLayer::setFaultHook(
                    [](FileLayer::Operation op, const QString &) {
                        return op == FileLayer::Operation::InPlace;
                    },
                    c.reason);
        };
        EXPECT_EQ(saveAs(kTeamMember, temporary, path, QByteArray(8192, 'n'), fault,
                         c.fault ? RLIM_INFINITY : 1024),
                  FileLayer::systemReason(c.reason).toStdString())
            << c.name;
        EXPECT_EQ(contents(path), old) << c.name;
        expectKept(before, keptOf(path), c.name);
        EXPECT_EQ(statOf(path).st_ino, inode) << c.name;
        EXPECT_EQ(entriesOf(folder), QStringList{"f.txt"}) << c.name << ": no copy left";
        EXPECT_EQ(entriesOf(temporary), QStringList()) << c.name << ": no copy left";
    }
}

// A new file gets what the system gives a file created with mode 0666: the saver's umask, or
// the folder's default access list, which overrides it. Until it is complete it has no name,
// and is readable by the saver alone.
TEST(FileLayer, ANewFileIsMadeAsTheSystemMakesIt)
{
    if (!childprocess::canSwitchUser())
        GTEST_SKIP() << "saving as another user needs the superuser";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    struct Case {
        const char *name;
        const char *defaultList;
        mode_t umask;
    };
    const Case cases[] = {
        {"a default list that keeps others out", "d:g::-,d:o::-,d:u:12403:r", 022},
        {"the usual umask", "", 022},
        {"a private umask", "", 077},
    };
    int index = 0;
    for (const Case &c : cases) {
        const QString folder = dir.filePath(QString::number(index++));
        ASSERT_TRUE(QDir().mkdir(folder));
        make(folder, {kSaver, kSaver, 0755, c.defaultList});
        const QString path = joinPath(folder, "nouveau.txt");
        const QString made = joinPath(folder, "reference.txt");
        // The child saves, telling what the folder held and the new file's mode while it was
        // written, then makes the reference file the system's way.
        const QString temporary = temporaryFolderOf(dir, kSaver);
        std::string whileWritten;
        const auto saveThenMake = [&] {
            qputenv("CONTROLRT_TEMP", QFile::encodeName(temporary));
            ::umask(c.umask);
            FileLayer::setFaultHook([&](FileLayer::Operation op, const QString &p) {
                if (op == FileLayer::Operation::Commit)
                    whileWritten = entriesOf(folder).join(',').toStdString() + " " +
                                   std::to_string(statOf(p).st_mode & 07777);
                return false;
            });
            const std::string result = writeAs(false, path, "new");
            const int fd =
                ::open(QFile::encodeName(made).constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            if (fd >= 0)
                ::close(fd);
            return result + "|" + whileWritten;
        };
        EXPECT_EQ(childprocess::runAs(kSaver, {kSaver}, saveThenMake).value_or("<no child>"),
                  "written| " + std::to_string(0600))
            << c.name;
        EXPECT_EQ(contents(path), "new") << c.name;
        EXPECT_EQ(statOf(path).st_mode & 07777, statOf(made).st_mode & 07777) << c.name;
        EXPECT_EQ(accessList(path), accessList(made)) << c.name;
        if (*c.defaultList) {
            EXPECT_NE(accessList(path).find("other::---"), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(statOf(path).st_mode & 07777, 0666 & ~c.umask) << c.name;
        }
    }
}

// A text is read in passes; a file written over in place meanwhile (truncated and written again,
// so the same open file sees it) is read again from the start, never taken half old, half new;
// one that keeps changing is refused.
TEST(FileLayer, AFileChangedWhileReadIsReadAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("texte.txt");
    const QByteArray first(3 * (1 << 20) + 100, 'a');
    const QByteArray second = QByteArray(2 * (1 << 20) + 7, 'b');
    const QByteArray sameSize = QByteArray(first.size(), 'c');
    const auto rewrite = [&](const QByteArray &bytes) {
        ASSERT_TRUE(filewriter::writeOnce(QFile::encodeName(path).toStdString(), O_TRUNC,
                                          bytes.constData(), size_t(bytes.size())));
    };
    struct Case {
        const char *name;
        int rewriteAt; // the piece taken after which the file is written over
        QByteArray with;
        int times; // how many of the reads see it written over
        bool read;
    };
    const Case cases[] = {
        {"between the passes", 4, second, 1, true},
        {"inside the second pass, same size", 5, sameSize, 1, true},
        {"inside the first pass", 1, second, 1, true},
        {"at every read", 1, second, 10, false},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(FileLayer::writeFile(path, first));
        QByteArray passes[2];
        int taken = 0;
        int rewritten = 0;
        int startedOver = 0;
        const auto result = FileLayer::readPieces(
            path, FileLayer::kDocumentSizeLimit, 2, [&](int pass, QByteArrayView piece) {
                if (pass < 0) { // start over
                    passes[0].clear();
                    passes[1].clear();
                    taken = 0;
                    ++startedOver;
                    return;
                }
                passes[pass] += piece;
                if (++taken == c.rewriteAt && rewritten < c.times) {
                    ++rewritten;
                    rewrite(rewritten % 2 ? c.with : first);
                }
            });
        EXPECT_EQ(result == FileLayer::ReadResult::Read, c.read) << c.name;
        if (c.read) {
            const QByteArray now = contents(path);
            EXPECT_TRUE(passes[0] == now) << c.name << ": first pass, whole and new";
            EXPECT_TRUE(passes[1] == now) << c.name << ": second pass, whole and new";
            EXPECT_EQ(startedOver, 1) << c.name;
        }
    }
}

// A reader that refuses a FIFO or a device does not open it: the writer waiting on the FIFO is
// not let through, and an endless device is not read.
TEST(FileLayer, ReadersDoNotOpenWhatTheyRefuse)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    makeFifo(fifo);
    const std::function<bool()> readers[] = {
        [&] {
            QByteArray bytes;
            return FileLayer::readFile(fifo, &bytes);
        },
        [&] {
            return FileLayer::readPieces(fifo, 100, 1, [](int, QByteArrayView) {}) ==
                   FileLayer::ReadResult::Read;
        },
        [&] { return FileLayer::openRegularFile(fifo, true) >= 0; },
        [&] { return FileLayer::openRegularFile(fifo, false) >= 0; },
    };
    for (const auto &read : readers) {
        FifoWriter writer(QFile::encodeName(fifo).toStdString());
        ASSERT_TRUE(writer.waiting());
        EXPECT_FALSE(read()) << &read - readers;
        EXPECT_FALSE(writer.opened()) << &read - readers << ": the FIFO was opened";
    }
    struct stat status {};
    errno = 0;
    EXPECT_EQ(FileLayer::openRegularFile("/dev/zero", true, &status), -1);
    EXPECT_EQ(errno, ENXIO);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(FileLayer::openRegularFile(dir.path(), true), -1);
    EXPECT_EQ(errno, EISDIR);
    const QString regular = dir.filePath("regular.txt");
    const QString link = dir.filePath("link.txt");
    ASSERT_TRUE(FileLayer::writeFile(regular, "text"));
    ASSERT_TRUE(QFile::link(regular, link));
    EXPECT_EQ(FileLayer::openRegularFile(link, false), -1);
    EXPECT_EQ(errno, ELOOP);
    const int fd = FileLayer::openRegularFile(link, true, &status);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(status.st_size, 4);
    ::close(fd);
}

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "childprocess.h"
#include "heldsave.h"
#include "system/filelayer.h"

// Who may read the journal a save into a colleague's file leaves behind when it is killed part
// way: each person tries to open the file and the journal, as a process of their own under a user
// and groups of their own. The saver may write the file but is not in its group, which may not read
// it while others may: the journal cannot take the file's group, yet its members may read it no
// more than they may read the file.
namespace {

constexpr uid_t kSaver = 12501;       // may write the file, a member of the team, not of its group
constexpr gid_t kTeam = 23501;        // the folder's group, the saver's and the owner's
constexpr gid_t kFileGroup = 23502;   // the file's group
constexpr gid_t kListedGroup = 23503; // a group some rows name in the file's list

struct Person {
    char letter;
    uid_t user;
    std::vector<gid_t> groups; // the first their own
};
const Person kPeople[] = {
    {'O', 12502, {12502, kTeam}},                    // owns the file
    {'S', 12503, {12503, kFileGroup}},               // in the file's group
    {'R', 12504, {12504}},                           // one of the others
    {'N', 12505, {12505, kFileGroup}},               // in the file's group, named by some rows
    {'L', 12506, {12506, kListedGroup}},             // in the listed group
    {'B', 12507, {12507, kFileGroup, kListedGroup}}, // in both
};

bool becomeSaver()
{
    const gid_t groups[] = {kSaver, kTeam};
    return ::setgroups(2, groups) == 0 && ::setgid(kSaver) == 0 && ::setuid(kSaver) == 0;
}

// The letters of the people who may open `path` to read it.
std::string whoReads(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    std::string who;
    for (const Person &person : kPeople) {
        const std::optional<std::string> opened =
            childprocess::runAs(person.user, person.groups, [&] {
                const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
                if (fd < 0)
                    return std::string("no");
                ::close(fd);
                return std::string("yes");
            });
        if (!opened)
            return "<no child>";
        if (*opened == "yes")
            who += person.letter;
    }
    return who;
}

// Applies the entries `entries` (setfacl -m) to `path`: what setfacl said, empty when it agreed.
std::string setfacl(const QString &entries, const QString &path)
{
    QProcess process;
    process.start("setfacl", {"-m", entries, path});
    if (!process.waitForFinished() || process.exitCode() != 0)
        return "setfacl -m " + entries.toStdString() + ": " +
               (process.readAllStandardError() + process.errorString().toUtf8()).toStdString();
    return {};
}

struct Rights {
    mode_t mode;
    const char *list;          // the file's own entries (setfacl -m), or none
    const char *folderDefault; // the folder's default entries, or none
};

// Makes `folder`, the team's (setgid, 2775), with big.txt in it, the owner's, in the file's
// group, with `rights`; then a save of the saver's into it is killed part way, leaving its
// journal. "file WHO journal WHO": who may read the file and who the journal; or what failed.
std::string readersAfterKilledSave(const QString &folder, const Rights &rights)
{
    const QByteArray folderName = QFile::encodeName(folder);
    if (!QDir().mkdir(folder) || ::chown(folderName.constData(), 0, kTeam) != 0 ||
        ::chmod(folderName.constData(), 02775) != 0)
        return "the folder cannot be made: " + folder.toStdString();
    const QString path = folder + "/big.txt";
    const QByteArray name = QFile::encodeName(path);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(64 << 10, 'O')) != 64 << 10)
            return "the file cannot be written: " + path.toStdString();
    }
    if (::chown(name.constData(), 12502, kFileGroup) != 0 ||
        ::chmod(name.constData(), rights.mode) != 0)
        return "the file cannot be given its owner and mode";
    if (*rights.list)
        if (const std::string refused = setfacl(QString::fromLatin1(rights.list), path);
            !refused.empty())
            return refused;
    if (*rights.folderDefault)
        if (const std::string refused =
                setfacl("d:" + QString::fromLatin1(rights.folderDefault), folder);
            !refused.empty())
            return refused;
    {
        HeldSave killed(becomeSaver, path, QByteArray(32 << 10, 'P'));
        if (!killed.held())
            return "the save was not held";
        killed.kill();
    }
    const QStringList journals =
        QDir(folder).entryList({".ctl~big.txt*.journal"}, QDir::Files | QDir::Hidden);
    if (journals.size() != 1)
        return "journals: " + journals.join(' ').toStdString();
    return "file " + whoReads(path) + " journal " + whoReads(folder + '/' + journals.front());
}

class JournalRights : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!childprocess::canSwitchUser())
            GTEST_SKIP() << "reading as other users needs the superuser";
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    }
    QTemporaryDir m_dir;
};

} // namespace

// The journal's access list names the file's readers entry by entry, read rights only: the
// file's owner, named users and groups (the file's mask applied), the file's group by name, and
// others; the saver's own group, which is not the file's, reads nothing. The folder's default
// list adds nobody. Whoever may read the file may read the journal, and nobody else.
TEST_F(JournalRights, TheJournalHasTheFilesReadersAlone)
{
    struct Case {
        const char *name;
        Rights rights;
        const char *readers; // who may read the file, and so the journal
    };
    const Case cases[] = {
        {"others may read, the saver is named", {0604, "u:12501:rw", ""}, "ORL"},
        {"others may read and write", {0606, "", ""}, "ORL"},
        {"a named user in the file's group may read", {0604, "u:12501:rw,u:12505:r", ""}, "ORNL"},
        {"a named user may not read", {0604, "u:12501:rw,u:12504:-", ""}, "OL"},
        {"a named group may read", {0604, "u:12501:rw,g:23503:r", ""}, "ORLB"},
        {"a named group may not read", {0604, "u:12501:rw,g:23503:-", ""}, "OR"},
        {"the mask takes read from the group and a named user",
         {0606, "u:12505:r,g::r,m::-", ""},
         "ORL"},
        {"the folder's default list names the file's group and a user of it",
         {0606, "", "u:12503:r,g:23502:r"},
         "ORL"},
    };
    int row = 0;
    for (const Case &c : cases) {
        const QString folder = m_dir.filePath(QStringLiteral("row%1").arg(++row));
        EXPECT_EQ(readersAfterKilledSave(folder, c.rights),
                  std::string("file ") + c.readers + " journal " + c.readers)
            << c.name;
    }
}

// Where the file system keeps no extended attributes (ramfs), the file cannot be marked, and a
// journal nobody could tell from a planted one is never made: a save that would write into a
// colleague's file is refused with the reason, the file untouched and nothing left beside it.
TEST_F(JournalRights, WithoutExtendedAttributesNothingIsWrittenIntoTheFile)
{
    const QString root = m_dir.filePath("sansattributs");
    ASSERT_TRUE(QDir().mkdir(root));
    const std::optional<std::string> found = childprocess::runSwitched(
        [] { return true; },
        [&]() -> std::string {
            const QByteArray rootName = QFile::encodeName(root);
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("ramfs", rootName.constData(), "ramfs", 0, nullptr) != 0 ||
                ::chmod(rootName.constData(), 0755) != 0)
                return std::string("unavailable: ") + std::strerror(errno);
            const QString folder = root + "/equipe";
            const QString path = folder + "/big.txt";
            const QByteArray name = QFile::encodeName(path);
            if (!QDir().mkdir(folder) ||
                ::chown(QFile::encodeName(folder).constData(), 0, kTeam) != 0 ||
                ::chmod(QFile::encodeName(folder).constData(), 02775) != 0 ||
                !ctl::FileLayer::writeFile(path, "ancien") ||
                ::chown(name.constData(), 12502, kTeam) != 0 ||
                ::chmod(name.constData(), 0664) != 0)
                return std::string("the file cannot be made");
            const std::string told = childprocess::runSwitched(becomeSaver, [&] {
                                         QString error;
                                         return ctl::FileLayer::writeFile(path, "nouveau", &error)
                                                    ? std::string("written")
                                                    : error.toStdString();
                                     }).value_or("<no child>");
            QFile file(path);
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : "<missing>";
            return told + " | " + bytes.toStdString() + " | " +
                   QDir(folder)
                       .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                       .join(' ')
                       .toStdString();
        });
    ASSERT_TRUE(found.has_value());
    if (found->starts_with("unavailable"))
        GTEST_SKIP() << "no file system without extended attributes can be mounted: " << *found;
    EXPECT_NE(found->find("attribut étendu"), std::string::npos) << *found;
    EXPECT_NE(found->find(ctl::FileLayer::systemReason(EOPNOTSUPP).toStdString()),
              std::string::npos)
        << *found;
    EXPECT_TRUE(found->ends_with(" | ancien | big.txt")) << *found;
}

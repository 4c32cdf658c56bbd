/*
 * Tests SupportLibrary, which writes the library bytes carried as a resource into a folder under
 * the name ~jxcrc32.so and loads it from there. Install keeps any file whose size is within two
 * bytes of the carried copy. Load accepts only the exact carried bytes, replacing anything else,
 * and gives the same functions for a path once loaded. The tests also cover folders that are not
 * folders, belong to another user or are open to all, writes made to fail through the FileLayer
 * fault hook, and links, hard links and FIFOs planted at the library's name, which are replaced
 * and never followed or opened.
 */
#include "supportlibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "childprocess.h"
#include "extratorderesfile.h"
#include "fifowriter.h"
#include "system/filelayer.h"

namespace {

// The reference bytes: every expected file content in these tests is compared against this
// resource.
QByteArray carried()
{
    return ExtratorDeResFile::ResourceData(ExtratorDeResFile::kSupportLibrary);
}

// Empty when the file cannot be opened, so a missing file reads the same as an empty one.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; an existing file is truncated first.
bool put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The carried copy cut or padded to `size` bytes.
QByteArray resized(qsizetype size)
{
    // Worked through for a carried size n: n - 3 cuts three bytes and appends nothing, while n + 2
    // keeps all n bytes and appends two NUL bytes.
    QByteArray b = carried().left(size);
    b.append(QByteArray(size - b.size(), '\0'));
    return b;
}

// The ASSERT returns from this helper only, so the calling test goes on after a null result, with
// the failure already recorded.
void expectComputes(const SupportFunctions *functions)
{
    ASSERT_NE(functions, nullptr);
    const auto *bytes = reinterpret_cast<const unsigned char *>("123456789");
    // CRC-32 from 0 and Adler-32 from 1 over the nine ASCII digits, so both exported functions are
    // checked against fixed values.
    EXPECT_EQ(quint32(functions->crc32(0, bytes, 9)), 0xCBF43926u);
    EXPECT_EQ(quint32(functions->adler32(1, bytes, 9)), 0x091E01DEu);
}

// Clears the hook when the test's scope ends, even after a failed ASSERT, so later tests do not
// see writes failing.
struct FaultHookReset {
    ~FaultHookReset() { ctl::FileLayer::setFaultHook({}); }
};

} // namespace

TEST(SupportLibrary, CarriedCopyIsALibraryOfOurs)
{
    const QByteArray bytes = carried();
    ASSERT_GT(bytes.size(), 1000);
    EXPECT_TRUE(bytes.startsWith("\x7F"
                                 "ELF"));
}

// Installing looks only at the size: within two bytes of the carried copy's the file stays;
// loading then accepts nothing but the carried bytes.
TEST(SupportLibrary, SizeWindowAndContentBeforeLoading)
{
    // One middle byte is flipped with 0x5A, giving content of exactly the carried size that still
    // differs from it.
    const qsizetype n = carried().size();
    QByteArray otherBytes = carried();
    otherBytes[n / 2] = char(otherBytes[n / 2] ^ 0x5A);
    struct Case {
        const char *what;
        std::optional<QByteArray> before; // no file when empty
        bool keptByInstall;
    };
    // Kept by install means a size of n - 2 to n + 2; a missing file, an empty one and the cases
    // three bytes off are all rewritten as the carried copy.
    const Case cases[] = {
        {"missing", std::nullopt, false},
        {"carried copy", carried(), true},
        {"other bytes, same size", otherBytes, true},
        {"two bytes short", resized(n - 2), true},
        {"two bytes over", resized(n + 2), true},
        {"three bytes short", resized(n - 3), false},
        {"three bytes over", resized(n + 3), false},
        {"empty", QByteArray(), false},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = SupportLibrary::pathIn(dir.path());
        EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("~jxcrc32.so"));
        if (c.before) {
            ASSERT_TRUE(put(path, *c.before));
        }

        ASSERT_TRUE(SupportLibrary::install(dir.path())) << c.what;
        // Only kept cases dereference `before`, and each of them sets it.
        EXPECT_EQ(contentOf(path), c.keptByInstall ? *c.before : carried()) << c.what;

        // Load then rewrites every kept file that differs, so after it the name holds the carried
        // bytes in every case.
        expectComputes(SupportLibrary::load(dir.path()));
        EXPECT_EQ(contentOf(path), carried()) << c.what << ": loaded only as the carried copy";
    }
}

TEST(SupportLibrary, LoadedOncePerPath)
{
    QTemporaryDir dir;
    // The folder starts empty, so this first load has to install the file before it can load it.
    const SupportFunctions *first = SupportLibrary::load(dir.path());
    expectComputes(first);
    // Once loaded, the file on disk no longer matters to this process.
    QFile::remove(SupportLibrary::pathIn(dir.path()));
    // The same pointer after the file was removed shows that load reuses what it loaded for this
    // path instead of going back to disk.
    EXPECT_EQ(SupportLibrary::load(dir.path()), first);
}

// A regular file given as the folder: install fails, load gives null and the file's content is
// untouched; a path that does not exist is not created as a folder either.
TEST(SupportLibrary, FolderThatCannotHoldIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a-file"));
    ASSERT_TRUE(put(file, "not a folder"));
    EXPECT_FALSE(SupportLibrary::install(file));
    EXPECT_EQ(SupportLibrary::load(file), nullptr);
    EXPECT_EQ(contentOf(file), QByteArray("not a folder"));

    EXPECT_FALSE(SupportLibrary::install(dir.filePath(QStringLiteral("missing"))));
}

TEST(SupportLibrary, FolderOfSomeoneElseIsRefused)
{
    // Only the superuser can hand the folder to another user id with chown.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder away needs the superuser";
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 65534, 65534), 0);
    EXPECT_FALSE(SupportLibrary::install(shared));
    EXPECT_EQ(SupportLibrary::load(shared), nullptr);
    // Nothing is written into the other user's folder, not even before the refusal.
    EXPECT_FALSE(QFileInfo::exists(SupportLibrary::pathIn(shared)));
}

TEST(SupportLibrary, OwnFolderIsClosedToOthers)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path());
    // The folder starts open to all, with mode 0777.
    ASSERT_EQ(::chmod(path.constData(), 0777), 0);
    EXPECT_TRUE(SupportLibrary::install(dir.path()));
    struct stat st {};
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    // Install leaves the folder at 0755, which removes the write bits for group and others.
    EXPECT_EQ(st.st_mode & 0777, mode_t(0755));
}

TEST(SupportLibrary, FailedWriteLeavesTheOldFile)
{
    FaultHookReset reset;
    // Every Write operation through FileLayer fails, whatever the path, while reads and other
    // operations go through.
    ctl::FileLayer::setFaultHook([](ctl::FileLayer::Operation op, const QString &) {
        return op == ctl::FileLayer::Operation::Write;
    });
    QTemporaryDir dir;
    const QString path = SupportLibrary::pathIn(dir.path());
    EXPECT_FALSE(SupportLibrary::install(dir.path())) << "missing and cannot be written";
    EXPECT_FALSE(QFileInfo::exists(path));

    // Three bytes short falls outside the size window, so install must rewrite it, fails to, and
    // leaves the old bytes in place.
    const QByteArray tooShort = resized(carried().size() - 3);
    ASSERT_TRUE(put(path, tooShort));
    EXPECT_FALSE(SupportLibrary::install(dir.path())) << "wrong size and cannot be written";
    EXPECT_EQ(contentOf(path), tooShort);

    QByteArray otherBytes = carried();
    otherBytes[0] = 'X';
    // Same size but different bytes passes install's size check; load must then replace them,
    // cannot, and so refuses to load.
    ASSERT_TRUE(put(path, otherBytes));
    EXPECT_EQ(SupportLibrary::load(dir.path()), nullptr) << "other bytes that cannot be replaced";
    EXPECT_EQ(contentOf(path), otherBytes);
}

namespace {

QByteArray encoded(const QString &path)
{
    // The local 8-bit form of the path, as the POSIX calls below take it.
    return QFile::encodeName(path);
}

// File type bits, owner and link count, as lstat reports them for the name itself rather than for
// what a link points to.
struct Entry {
    mode_t type;
    uid_t owner;
    nlink_t links;
};

Entry entryAt(const QString &path)
{
    struct stat st {};
    if (::lstat(encoded(path).constData(), &st) != 0)
        return {0, uid_t(-1), 0};
    return {st.st_mode & S_IFMT, st.st_uid, st.st_nlink};
}

// Plants `what` at the library's name as another user would (a child under another user id
// when the test runs as the superuser); "ok" when done.
std::string plantAsOtherUser(const std::function<bool()> &what)
{
    const auto answer = childprocess::run([&] { return std::string(what() ? "ok" : "failed"); },
                                          childprocess::canSwitchUser());
    // "no child" when the child run gives no answer at all.
    return answer.value_or("no child");
}

} // namespace

// Whatever another user planted at the library's name while the folder was open to all, the
// control neither writes through it nor loads it: the name ends as a regular file of the
// user's, with one link, holding the carried copy, and what was planted or pointed to is left
// as it was.
TEST(SupportLibrary, WhatOthersPlantedAtItsNameIsReplacedNotFollowed)
{
    // When false, the planting runs under the test's own user id.
    const bool otherUser = childprocess::canSwitchUser();
    struct Case {
        const char *what;
        // Plants into `library` (the name) with `victim` a file of the user's elsewhere and
        // `theirs` a file of the other user's elsewhere.
        std::function<std::string(const QString &library, const QString &victim,
                                  const QString &theirs)>
            plant;
    };
    const Case cases[] = {
        {"a link to a file of the user's",
         [](const QString &library, const QString &victim, const QString &) {
             return plantAsOtherUser([&] {
                 return ::symlink(encoded(victim).constData(), encoded(library).constData()) == 0;
             });
         }},
        {"a link to a library the other user can swap",
         [](const QString &library, const QString &, const QString &theirs) {
             return plantAsOtherUser([&] {
                 return put(theirs, carried()) &&
                        ::symlink(encoded(theirs).constData(), encoded(library).constData()) == 0;
             });
         }},
        {"a dangling link",
         [](const QString &library, const QString &, const QString &theirs) {
             return plantAsOtherUser([&] {
                 return ::symlink(encoded(theirs + ".none").constData(),
                                  encoded(library).constData()) == 0;
             });
         }},
        {"the other user's own copy of the library",
         [](const QString &library, const QString &, const QString &) {
             return plantAsOtherUser([&] { return put(library, carried()); });
         }},
        {"a hard link to a file of the user's",
         [](const QString &library, const QString &victim, const QString &) {
             // Made by the test itself, not by a child, since the victim file belongs to the
             // test's user.
             return std::string(
                 ::link(encoded(victim).constData(), encoded(library).constData()) == 0 ? "ok"
                                                                                        : "failed");
         }},
        {"a FIFO",
         [](const QString &library, const QString &, const QString &) {
             return plantAsOtherUser(
                 [&] { return ::mkfifo(encoded(library).constData(), 0666) == 0; });
         }},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString system = dir.filePath(QStringLiteral("system"));
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        ASSERT_TRUE(QDir().mkpath(system));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        // Both folders are open to all so that a child under another user id can plant in them;
        // the parent stays at 0755.
        ASSERT_EQ(::chmod(encoded(system).constData(), 0777), 0);
        ASSERT_EQ(::chmod(encoded(elsewhere).constData(), 0777), 0);
        ASSERT_EQ(::chmod(encoded(dir.path()).constData(), 0755), 0);
        const QString victim = dir.filePath(QStringLiteral("victim.so"));
        // The user's file is the carried copy itself, so only its identity tells it apart.
        ASSERT_TRUE(put(victim, carried()));
        const QString theirs = elsewhere + QStringLiteral("/theirs.so");
        const QString library = SupportLibrary::pathIn(system);
        // Each case has to plant successfully, or what follows would prove nothing.
        ASSERT_EQ(c.plant(library, victim, theirs), "ok") << c.what;
        const Entry victimBefore = entryAt(victim);
        const Entry theirsBefore = entryAt(theirs);

        expectComputes(SupportLibrary::load(system));

        const Entry installed = entryAt(library);
        EXPECT_EQ(installed.type, mode_t(S_IFREG)) << c.what;
        EXPECT_EQ(installed.owner, ::geteuid()) << c.what;
        EXPECT_EQ(installed.links, nlink_t(1)) << c.what;
        EXPECT_EQ(contentOf(library), carried()) << c.what;
        EXPECT_EQ(contentOf(victim), carried()) << c.what;
        // A link count back to 1 shows that the hard-linked name was unlinked, not rewritten in
        // place.
        EXPECT_EQ(entryAt(victim).links, nlink_t(1)) << c.what << ": the hard link is gone";
        EXPECT_EQ(entryAt(victim).owner, victimBefore.owner) << c.what;
        EXPECT_EQ(entryAt(theirs).type, theirsBefore.type) << c.what;
        EXPECT_EQ(entryAt(theirs).owner, theirsBefore.owner) << c.what;
        // The owner check only applies when the child really ran as the other user and left a
        // regular file behind.
        if (otherUser && theirsBefore.type == S_IFREG) {
            EXPECT_EQ(theirsBefore.owner, childprocess::kOtherUser) << c.what;
        }
    }
}

// A link planted at the name is replaced even when the bytes at its target would pass: the
// target is never rewritten, whatever its size.
TEST(SupportLibrary, InstallingNeverWritesThroughALink)
{
    QTemporaryDir dir;
    const QString system = dir.filePath(QStringLiteral("system"));
    ASSERT_TRUE(QDir().mkpath(system));
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    // Five bytes, far outside the size window, so writing through the link would have overwritten
    // this content.
    ASSERT_TRUE(put(victim, "three"));
    ASSERT_TRUE(QFile::link(victim, SupportLibrary::pathIn(system)));
    ASSERT_TRUE(SupportLibrary::install(system));
    EXPECT_EQ(contentOf(victim), QByteArray("three"));
    EXPECT_FALSE(QFileInfo(SupportLibrary::pathIn(system)).isSymLink());
    EXPECT_EQ(contentOf(SupportLibrary::pathIn(system)), carried());
}

// A FIFO at the library's name is replaced without being opened: a writer waiting on it is not
// let through.
TEST(SupportLibrary, AFifoAtItsNameIsNotOpened)
{
    QTemporaryDir dir;
    const QString library = SupportLibrary::pathIn(dir.path());
    // A FIFO with no reader; opening it for reading would release a writer that is blocked on it.
    ASSERT_EQ(::mkfifo(encoded(library).constData(), 0600), 0);
    FifoWriter writer(encoded(library).toStdString());
    ASSERT_TRUE(writer.waiting());
    EXPECT_TRUE(SupportLibrary::install(dir.path()));
    // The writer is still blocked, so install replaced the FIFO without ever opening it.
    EXPECT_FALSE(writer.opened());
    EXPECT_EQ(contentOf(library), carried());
}

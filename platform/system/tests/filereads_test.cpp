// Reads of files another program writes meanwhile, and reads where /proc cannot be used.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "childprocess.h"
#include "filewriter.h"
#include "system/filelayer.h"

using namespace ctl;

namespace {

constexpr qint64 kPiece = 1 << 20;

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// One way of reading a file: its result, and each pass's pieces (one for `readBounded`).
struct Reader {
    const char *name;
    std::function<FileLayer::ReadResult(const QString &path, QList<QList<qsizetype>> *pieces,
                                        QByteArray *bytes)>
        read;
};

const Reader kReaders[] = {
    {"readBounded",
     [](const QString &path, QList<QList<qsizetype>> *pieces, QByteArray *bytes) {
         const FileLayer::ReadResult result =
             FileLayer::readBounded(path, bytes, FileLayer::kDocumentSizeLimit);
         pieces->append(QList<qsizetype>{bytes->size()});
         return result;
     }},
    {"readPieces",
     [](const QString &path, QList<QList<qsizetype>> *pieces, QByteArray *bytes) {
         QByteArray got;
         int last = FileLayer::kStartOver;
         const FileLayer::ReadResult result = FileLayer::readPieces(
             path, FileLayer::kDocumentSizeLimit, 2, [&](int pass, QByteArrayView piece) {
                 if (pass == FileLayer::kStartOver)
                     got.clear();
                 else if (pass != last)
                     pieces->append(QList<qsizetype>{piece.size()});
                 else
                     pieces->last().append(piece.size());
                 last = pass;
                 if (pass == 0)
                     got += piece;
             });
         if (result == FileLayer::ReadResult::Read)
             *bytes = got;
         return result;
     }},
};

} // namespace

// Another program writes the file all the time: it rewrites it in place (all A, then all B, a
// byte longer each time) or appends 4 KB at a time to a file cut to one byte. Each read waits,
// at every piece, until the file has been written since, so each reading sees it change: the
// read fails after its tries, having read whole pieces (only the last of a pass shorter), a
// bounded number of them, and the caller's bytes stay as they were.
TEST(FileReads, AFileWrittenAllTheTimeIsRefusedInBoundedReads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.txt");
    struct Case {
        const char *name;
        filewriter::Mode mode;
        long bytesPerWrite; // beyond the write's number, for a rewrite
    };
    const Case cases[] = {
        {"rewritten", filewriter::Mode::Rewrite, 3 * kPiece},
        {"appended to", filewriter::Mode::Append, 4096},
    };
    for (const Case &c : cases) {
        for (const Reader &reader : kReaders) {
            ASSERT_TRUE(FileLayer::writeFile(path, "A"));
            const bool rewrite = c.mode == filewriter::Mode::Rewrite;
            filewriter::Writer writer(
                path.toStdString(), c.mode,
                [&](long write) {
                    return std::string(size_t(c.bytesPerWrite + (rewrite ? write : 0)),
                                       write % 2 ? 'A' : 'B');
                },
                rewrite ? 0 : 1000);
            ASSERT_TRUE(writer.started());
            int reads = 0;
            FileLayer::setFaultHook([&](FileLayer::Operation op, const QString &) {
                return op == FileLayer::Operation::Read && writer.failBeforePiece(reads);
            });
            QList<QList<qsizetype>> pieces;
            QByteArray bytes = "before";
            const FileLayer::ReadResult result = reader.read(path, &pieces, &bytes);
            FileLayer::setFaultHook({});
            const qint64 size = QFileInfo(path).size();
            EXPECT_TRUE(writer.stop()) << c.name << ", " << reader.name;

            EXPECT_EQ(result, FileLayer::ReadResult::Unreadable) << c.name << ", " << reader.name;
            EXPECT_EQ(bytes, "before") << c.name << ", " << reader.name;
            // Three tries of at most two passes, each up to a piece past the size then.
            EXPECT_LE(reads, 3 * 2 * (2 + size / kPiece)) << c.name << ", " << reader.name;
            for (const QList<qsizetype> &pass : pieces)
                for (qsizetype i = 0; i + 1 < pass.size(); ++i)
                    EXPECT_EQ(pass[i], kPiece) << c.name << ", " << reader.name << ": piece " << i;
        }
    }
}

// A file written over in place between two pieces of a whole read (its size changes) is read
// again, whole and new; one written over at every piece is refused, the caller's bytes as they
// were.
TEST(FileReads, AFileChangedWhileReadWholeIsReadAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("document.rtf");
    const QByteArray first(3 * kPiece + 100, 'a');
    const QByteArray longer(4 * kPiece + 3, 'c');
    const QByteArray shorter(2 * kPiece + 7, 'b');
    const auto rewrite = [&](const QByteArray &bytes) {
        ASSERT_TRUE(filewriter::writeOnce(QFile::encodeName(path).toStdString(), O_TRUNC,
                                          bytes.constData(), size_t(bytes.size())));
    };
    struct Case {
        const char *name;
        int rewriteAt; // the read before which the file is written over
        QByteArray with;
        int times;
        bool read;
    };
    const Case cases[] = {
        {"inside the read, longer", 2, longer, 1, true},
        {"inside the read, shorter", 3, shorter, 1, true},
        {"at every read", 2, shorter, 100, false},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(FileLayer::writeFile(path, first));
        int reads = 0;
        int rewritten = 0;
        FileLayer::setFaultHook([&](FileLayer::Operation op, const QString &) {
            if (op == FileLayer::Operation::Read && ++reads >= c.rewriteAt && rewritten < c.times) {
                ++rewritten;
                rewrite(rewritten % 2 ? c.with : first);
            }
            return false;
        });
        QByteArray bytes = "before";
        const auto result = FileLayer::readBounded(path, &bytes, FileLayer::kDocumentSizeLimit);
        FileLayer::setFaultHook({});
        EXPECT_EQ(result == FileLayer::ReadResult::Read, c.read) << c.name;
        EXPECT_TRUE(bytes == (c.read ? contents(path) : QByteArray("before"))) << c.name;
    }
}

// Where /proc cannot be used (a minimal container or a chroot; here an empty file system over it
// in a mount namespace of a child's own), or where it refuses access to the process's
// descriptors (a folder there that only its owner may open, read by another user), regular files
// are read as anywhere, links followed or refused as asked, what is not a regular file refused as
// ever, and a new file is written.
TEST(FileReads, FilesAreReadWithoutProc)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a mount namespace needs the superuser";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString regular = dir.filePath("regular.txt");
    const QString link = dir.filePath("link.txt");
    ASSERT_TRUE(FileLayer::writeFile(regular, "text"));
    ASSERT_EQ(::chmod(QFile::encodeName(regular).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(regular, link));
    struct Case {
        const char *name;
        const char *seen; // what the child finds at /proc/self/fd
        bool refusing;
    };
    const Case cases[] = {{"/proc hidden", "no proc", false},
                          {"/proc refusing access", "proc refusing", true}};
    for (const Case &c : cases) {
        const QString made = dir.filePath(QStringLiteral("new-%1.txt").arg(int(c.refusing)));
        const auto answer = childprocess::run(
            [&]() -> std::string {
                if (::unshare(CLONE_NEWNS) != 0 ||
                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    ::mount("none", "/proc", "tmpfs", 0, "size=16k,mode=0755") != 0)
                    return std::string("skip: ") + std::strerror(errno);
                if (c.refusing &&
                    (::mkdir("/proc/self", 0755) != 0 || ::mkdir("/proc/self/fd", 0) != 0 ||
                     ::setgroups(0, nullptr) != 0 || ::setgid(childprocess::kOtherUser) != 0 ||
                     ::setuid(childprocess::kOtherUser) != 0))
                    return std::string("not made: ") + std::strerror(errno);
                std::string out = ::access("/proc/self/fd", F_OK) != 0 ? "no proc;"
                                  : ::open("/proc/self/fd/0", O_RDONLY) < 0 && errno == EACCES
                                      ? "proc refusing;"
                                      : "proc there;";
                QByteArray bytes;
                QString error;
                out += FileLayer::readFile(regular, &bytes, &error) ? bytes.toStdString()
                                                                    : error.toStdString();
                out += ";";
                QByteArray pieces;
                out += FileLayer::readPieces(regular, 100, 2,
                                             [&](int pass, QByteArrayView piece) {
                                                 if (pass == 1)
                                                     pieces += piece;
                                             }) == FileLayer::ReadResult::Read
                           ? pieces.toStdString()
                           : "unread";
                // errno as the opener leaves it: 0 for an open file of the inode looked at.
                const auto open = [&](const QString &path, bool followLink) {
                    struct stat looked {};
                    struct stat status {};
                    ::stat(QFile::encodeName(regular).constData(), &looked);
                    errno = 0;
                    const int fd = FileLayer::openRegularFile(path, followLink, &status);
                    const int reason = errno;
                    if (fd >= 0)
                        ::close(fd);
                    std::string field = ";";
                    field += std::to_string(fd >= 0 && status.st_ino == looked.st_ino ? 0 : reason);
                    return field;
                };
                out += open(regular, false) + open(link, true) + open(link, false) +
                       open(dir.path(), true) + open(QStringLiteral("/dev/null"), true) +
                       open(dir.filePath("missing"), true);
                out += ";";
                out += FileLayer::writeFile(made, "new", &error) ? "made" : error.toStdString();
                return out;
            },
            false);
        ASSERT_TRUE(answer) << c.name;
        if (answer->rfind("skip: ", 0) == 0)
            GTEST_SKIP() << "no mount namespace may be made here: " << answer->substr(6);
        EXPECT_EQ(*answer, std::string(c.seen) + ";text;text;0;0;" + std::to_string(ELOOP) + ";" +
                               std::to_string(EISDIR) + ";" + std::to_string(ENXIO) + ";" +
                               std::to_string(ENOENT) + ";made")
            << c.name;
        EXPECT_EQ(contents(made), "new") << c.name;
    }
}

// Files the system reports as empty while they give bytes (/proc's own) are read to their end
// by every reader, as any other file; growth checks stay for files whose size is not 0.
TEST(FileReads, FilesReportedEmptyAreReadToTheirEnd)
{
    for (const Reader &reader : kReaders) {
        for (const char *file : {"/proc/self/status", "/proc/cpuinfo"}) {
            struct stat st {};
            ASSERT_EQ(::stat(file, &st), 0) << file;
            ASSERT_EQ(st.st_size, 0) << file << ": reported empty";
            QList<QList<qsizetype>> pieces;
            QByteArray bytes;
            EXPECT_EQ(reader.read(QString::fromLatin1(file), &pieces, &bytes),
                      FileLayer::ReadResult::Read)
                << reader.name << " " << file;
            EXPECT_GT(bytes.size(), 0) << reader.name << " " << file;
            EXPECT_TRUE(bytes.endsWith('\n')) << reader.name << " " << file << ": to its end";
        }
    }
}

// A file reported as empty that gives more than such files hold (/proc/self/pagemap never ends)
// is refused by every reader, with the reason, before anything of it is taken. A regular file
// that was empty when opened and is written past that meanwhile is read anew, whole.
TEST(FileReads, FilesReportedEmptyThatNeverEndAreRefused)
{
    const QString file = QStringLiteral("/proc/self/pagemap");
    ASSERT_EQ(QFileInfo(file).size(), 0) << "reported empty";
    for (const Reader &reader : kReaders) {
        QList<QList<qsizetype>> pieces;
        QByteArray bytes("kept");
        EXPECT_EQ(reader.read(file, &pieces, &bytes), FileLayer::ReadResult::Endless)
            << reader.name;
        EXPECT_EQ(bytes, "kept") << reader.name;
        if (std::string(reader.name) == "readPieces") {
            EXPECT_TRUE(pieces.isEmpty()) << reader.name << ": nothing taken";
        }
    }
    QString reason;
    QByteArray bytes;
    ASSERT_EQ(FileLayer::readBounded(file, &bytes, FileLayer::kDocumentSizeLimit, &reason),
              FileLayer::ReadResult::Endless);
    EXPECT_EQ(FileLayer::loadFailure(FileLayer::ReadResult::Endless, reason), reason);
    EXPECT_TRUE(reason.contains(QStringLiteral("sans finir"))) << reason.toStdString();
    // Within a smaller limit of the caller's, such a file is simply too large.
    EXPECT_EQ(FileLayer::readBounded(file, &bytes, FileLayer::kSettingsSizeLimit / 4, &reason),
              FileLayer::ReadResult::TooLarge);

    QTemporaryDir dir;
    const QString written = dir.filePath(QStringLiteral("written"));
    const QByteArray large(qsizetype(20) << 20, 'x');
    for (const Reader &reader : kReaders) {
        ASSERT_TRUE(FileLayer::writeFile(written, {})) << reader.name;
        bool wrote = false;
        FileLayer::setFaultHook([&](FileLayer::Operation op, const QString &) {
            if (op == FileLayer::Operation::Read && !wrote) {
                wrote = true;
                QFile f(written);
                if (f.open(QIODevice::WriteOnly | QIODevice::Append))
                    f.write(large);
            }
            return false;
        });
        QList<QList<qsizetype>> pieces;
        QByteArray got;
        EXPECT_EQ(reader.read(written, &pieces, &got), FileLayer::ReadResult::Read) << reader.name;
        FileLayer::setFaultHook({});
        EXPECT_TRUE(wrote) << reader.name;
        EXPECT_TRUE(got == large) << reader.name << ": " << got.size() << " bytes";
    }
}

/*
 * Tests the checksum control and its about box. It covers help-file write, open and delete
 * failures, support-library installation on creation and on loading, and the face's fixed size. It
 * also covers checksums computed where /proc shows no descriptors, a library that cannot load, and
 * the about box's links and layout. Failures are injected through FileLayer's fault hook, and
 * message boxes and opened links are read back from Unattended's record of what was shown.
 */
#include "jxcrc.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

#include "automation/propertybag.h"
#include "childprocess.h"
#include "core/automationerror.h"
#include "core/conversions.h"
#include "extratorderesfile.h"
#include "forms/unattended.h"
#include "frmabout.h"
#include "system/filelayer.h"
#include "system/folders.h"

namespace {

// SetUp clears the record and the help file so each test starts without either. TearDown drops the
// fault hook, so later tests see no injected failures, and removes the help path whether it ended
// as a folder or a file.
class JxCRCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctl::Unattended::clearShown();
        QFile::remove(helpFile());
    }
    void TearDown() override
    {
        ctl::FileLayer::setFaultHook({});
        QDir(helpFile()).removeRecursively();
        QFile::remove(helpFile());
    }
    static QString helpFile()
    {
        // TempFolder ends with exactly one separator (checked below), so plain concatenation gives
        // a path inside it.
        return ExtratorDeResFile::TempFolder() + QStringLiteral("jxcrc.hlp");
    }
    static QStringList prompts()
    {
        // Each entry reads "kind: prompt", e.g. "msgbox: Path/File access error".
        QStringList out;
        for (const ctl::Shown &s : ctl::Unattended::shown())
            out << s.kind + QStringLiteral(": ") + s.prompt;
        return out;
    }
};

} // namespace

TEST_F(JxCRCTest, TempFolderEndsWithASeparator)
{
    EXPECT_TRUE(ExtratorDeResFile::TempFolder().endsWith(QDir::separator()));
    EXPECT_FALSE(ExtratorDeResFile::TempFolder().endsWith(QStringLiteral("//")));
}

TEST_F(JxCRCTest, HelpFileThatCannotBeWrittenRaises)
{
    // Every write fails while this hook returns true for Write, so the help file cannot be
    // produced.
    ctl::FileLayer::setFaultHook([](ctl::FileLayer::Operation op, const QString &) {
        return op == ctl::FileLayer::Operation::Write;
    });
    JxCRC control;
    // Help and SearchHelp are called through pointers to members; each must raise error 70 with
    // this exact source and description, and no message box may be shown.
    for (auto show : {&JxCRC::Help, &JxCRC::SearchHelp}) {
        try {
            (control.*show)();
            ADD_FAILURE() << "no error raised";
        } catch (const ctl::AutomationError &e) {
            EXPECT_EQ(e.number(), 70);
            EXPECT_EQ(e.source(), QStringLiteral("Error"));
            EXPECT_EQ(e.description(), QStringLiteral("Unable to install and use the CRC32 OCX , "
                                                      "please , contact the developer"));
        }
    }
    EXPECT_TRUE(ctl::Unattended::shown().isEmpty());
}

TEST_F(JxCRCTest, HelpFileThatCannotBeOpenedIsReported)
{
    // A folder at the help file's path makes opening it fail; this is reported as a message box,
    // not raised.
    ASSERT_TRUE(QDir().mkpath(helpFile())); // something that is no file stands in its place
    JxCRC control;
    control.Help();
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("msgbox: Path/File access error")});
}

TEST_F(JxCRCTest, HelpFileThatCannotBeDeletedIsReported)
{
    JxCRC control;
    control.Help();
    // The hook is set only after Help has written the file, so removal alone fails: the file stays
    // and the second recorded prompt carries the 75.
    ctl::FileLayer::setFaultHook([](ctl::FileLayer::Operation op, const QString &) {
        return op == ctl::FileLayer::Operation::Remove;
    });
    control.DeleteHelpFile();
    EXPECT_TRUE(QFile::exists(helpFile()));
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_EQ(prompts().last(), QStringLiteral("msgbox: 75 : Path/File access error"));
}

TEST_F(JxCRCTest, NewAndLoadedControlsInstallTheSupportLibrary)
{
    const QString folder = ctl::folderPath(ctl::Folder::System);
    const QString library = QDir(folder).filePath(QStringLiteral("~jxcrc32.so"));
    // The library is removed before each step, so its presence proves that InitProperties and
    // ReadProperties each install it.
    QFile::remove(library);
    JxCRC created;
    created.InitProperties();
    EXPECT_TRUE(QFile::exists(library));
    QFile::remove(library);
    JxCRC loaded;
    ctl::PropertyBag bag;
    loaded.ReadProperties(bag);
    EXPECT_TRUE(QFile::exists(library));
}

TEST_F(JxCRCTest, FaceKeepsItsSize)
{
    JxCRC control;
    const QSize face = control.size();
    // The face measures 530 twips each way within 15; resize and setGeometry must leave that size
    // unchanged.
    EXPECT_NEAR(ctl::twipsFromPixelsX(face.width()), 530, 15);
    EXPECT_NEAR(ctl::twipsFromPixelsY(face.height()), 530, 15);
    control.resize(400, 20);
    control.setGeometry(5, 5, 1, 1);
    EXPECT_EQ(control.size(), face);
}

namespace {

// What each checksum method of a new control gives for "123456789" (as a text and as a file's
// bytes), or the error it raises.
std::string checksumsOf(const QString &file)
{
    // Results are joined with ';', e.g. "CBF43926;91E01DE;..." for hex values, or "error 70;" for
    // a raised error.
    JxCRC control;
    std::string out;
    const std::pair<QString (JxCRC::*)(const QString &), QString> calls[] = {
        {&JxCRC::CRC32StringCheck, QStringLiteral("123456789")},
        {&JxCRC::Adler32StringCheck, QStringLiteral("123456789")},
        {&JxCRC::CRC32FileCheck, file},
        {&JxCRC::Adler32FileCheck, file},
    };
    for (const auto &[method, argument] : calls) {
        try {
            out += (control.*method)(argument).toStdString();
        } catch (const ctl::AutomationError &e) {
            out += "error " + std::to_string(e.number());
        }
        out += ";";
    }
    return out;
}

} // namespace

// Where /proc cannot name the process's descriptors (a minimal container, a chroot: here an empty
// file system over /proc or over the descriptors, in a mount namespace of a child's own), or
// refuses them to the user, the control still loads its support library and computes every
// checksum.
TEST(JxCRCWithoutProc, ChecksumsAreComputed)
{
    // unshare(CLONE_NEWNS) and mount need the superuser, so other users skip.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a mount namespace needs the superuser";
    struct Case {
        const char *what;
        bool descriptorsOnly; // the file system over /proc/PID/fd, else over /proc
        const char *options;  // of that file system
        bool otherUser;       // the checksums asked by a user the file system is closed to
    };
    const Case cases[] = {
        {"no /proc", false, "size=16k", false},
        {"no descriptors in /proc", true, "size=16k", false},
        {"the descriptors closed to the user", true, "size=16k,mode=000", true},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("data.txt"));
        ASSERT_TRUE(ctl::FileLayer::writeFile(file, "123456789"));
        // The folder goes to the other user, so after the child drops its rights it can still read
        // the file and create the system folder inside.
        if (c.otherUser) {
            ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), childprocess::kOtherUser,
                              childprocess::kOtherUser),
                      0);
        }
        const auto answer = childprocess::run(
            [&]() -> std::string {
                const std::string where =
                    c.descriptorsOnly ? "/proc/" + std::to_string(::getpid()) + "/fd" : "/proc";
                // A private mount namespace, with mounts made private recursively, keeps the empty
                // tmpfs over /proc or /proc/PID/fd from reaching the rest of the system; any
                // failure returns "skip:" and the test is skipped.
                if (::unshare(CLONE_NEWNS) != 0 ||
                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    ::mount("none", where.c_str(), "tmpfs", 0, c.options) != 0)
                    return std::string("skip: ") + std::strerror(errno);
                // setgroups and setgid must come before setuid, because after setuid the process
                // may no longer change its groups.
                if (c.otherUser &&
                    (::setgroups(0, nullptr) != 0 || ::setgid(childprocess::kOtherUser) != 0 ||
                     ::setuid(childprocess::kOtherUser) != 0))
                    return std::string("cannot become the other user: ") + std::strerror(errno);
                // If /proc/self/fd were still reachable, the load would go through the descriptor
                // and never through the private copy this test is about.
                if (::access(("/proc/self/fd/" + std::to_string(STDERR_FILENO)).c_str(), F_OK) == 0)
                    return "descriptors still shown";
                // The system folder is pointed inside the temporary folder, so the library is
                // installed there and its contents can be listed afterwards.
                qputenv("CONTROLRT_SYSTEM", QFile::encodeName(dir.filePath("system")));
                return checksumsOf(file);
            },
            false);
        ASSERT_TRUE(answer) << c.what;
        if (answer->rfind("skip: ", 0) == 0)
            GTEST_SKIP() << "no mount namespace may be made here: " << answer->substr(6);
        EXPECT_EQ(*answer, "CBF43926;91E01DE;CBF43926;91E01DE;") << c.what;
        // The private copy and its folder are removed after loading, so only the installed library
        // remains.
        EXPECT_EQ(QDir(dir.filePath("system")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("~jxcrc32.so")})
            << c.what << ": the installed library alone, no copy left";
    }
}

// A support library that cannot be loaded is an error for every method with bytes to checksum:
// the file methods give no "0" that would pass for the file's checksum.
TEST_F(JxCRCTest, ALibraryThatCannotBeLoadedIsAnError)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data.txt"));
    ASSERT_TRUE(ctl::FileLayer::writeFile(file, "123456789"));
    // A regular file where the system folder should be makes the install, and so every load, fail.
    const QString notAFolder = dir.filePath(QStringLiteral("system"));
    ASSERT_TRUE(ctl::FileLayer::writeFile(notAFolder, "a file where the folder should be"));
    // The old value is restored afterwards, so later tests use their usual system folder.
    const QByteArray before = qgetenv("CONTROLRT_SYSTEM");
    qputenv("CONTROLRT_SYSTEM", QFile::encodeName(notAFolder));
    const std::string answer = checksumsOf(file);
    qputenv("CONTROLRT_SYSTEM", before);
    EXPECT_EQ(answer, "error 70;error 70;error 70;error 70;");
}

TEST(FrmAbout, LinksOpenThroughTheOpenerOrAreDisabled)
{
    struct Case {
        MakerLinks links;
        QStringList opened;
    };
    // Each link label is enabled only when its address is non-empty; clicking a disabled label
    // opens nothing, and mail addresses open with a "mailto:" prefix.
    const Case cases[] = {
        {{QStringLiteral("https://example.org/kalto"), QStringLiteral("maker@example.org")},
         {QStringLiteral("web https://example.org/kalto"),
          QStringLiteral("mail mailto:maker@example.org")}},
        {{QString(), QStringLiteral("maker@example.org")},
         {QStringLiteral("mail mailto:maker@example.org")}},
        {{QStringLiteral("https://example.org/kalto"), QString()},
         {QStringLiteral("web https://example.org/kalto")}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        ctl::Unattended::clearShown();
        frmabout box(c.links);
        box.show();
        EXPECT_EQ(box.Label3->isEnabled(), !c.links.homepage.isEmpty());
        EXPECT_EQ(box.Label2->isEnabled(), !c.links.mail.isEmpty());
        QTest::mouseClick(box.Label3, Qt::LeftButton);
        QTest::mouseClick(box.Label2, Qt::LeftButton);
        QTest::mouseClick(box.Label6, Qt::LeftButton); // the other labels do nothing
        QTest::mouseClick(box.Title, Qt::LeftButton);
        QStringList opened;
        // Each record must be an "open", with the kind ("web" or "mail") as its title and the
        // address as its prompt.
        for (const ctl::Shown &s : ctl::Unattended::shown()) {
            EXPECT_EQ(s.kind, QStringLiteral("open"));
            opened << s.title + QLatin1Char(' ') + s.prompt;
        }
        EXPECT_EQ(opened, c.opened);
        // Clicking Exit must hide the box.
        QTest::mouseClick(box.Command1, Qt::LeftButton);
        EXPECT_FALSE(box.isVisible()) << "Exit closes the box";
    }
}

TEST(FrmAbout, FormAsLaidOut)
{
    // The box measures 5205 by 3975 twips and the image is 480 wide; the box has no close,
    // minimise or maximise buttons.
    frmabout box({});
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Beta version"));
    EXPECT_EQ(box.Label3->text(), QStringLiteral("Click here to connect to our Homepage"));
    EXPECT_EQ(box.Label2->text(), QStringLiteral("Click here to send a email to us"));
    EXPECT_EQ(box.Command1->text(), QStringLiteral("Exit"));
    EXPECT_NEAR(ctl::twipsFromPixelsX(box.width()), 5205, 15);
    EXPECT_NEAR(ctl::twipsFromPixelsY(box.height()), 3975, 15);
    EXPECT_NEAR(ctl::twipsFromPixelsX(box.Image1->width()), 480, 15);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMinMaxButtonsHint);
}

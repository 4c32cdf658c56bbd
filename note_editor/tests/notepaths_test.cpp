/*
 * Tests the note routines that deal with paths. They check whether a note's value is taken as a
 * file path or as text, where the correction list lies beside the host program, the extension
 * helpers, and the temporary note files. The temporary-file tests run under PrivateHome, which
 * points CONTROLRT_HOME at a fresh temporary folder for one test only.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "notepaths.h"
#include "tempnotes.h"

namespace {

// A private home for the run time's folders, for the length of one test.
class PrivateHome {
public:
    // The member folder exists before this body runs and is removed only after the destructor's
    // body, so the variable is unset before its folder goes.
    PrivateHome() { qputenv("CONTROLRT_HOME", m_dir.path().toUtf8()); }
    ~PrivateHome() { qunsetenv("CONTROLRT_HOME"); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST(NotePaths, FileModeIsDecidedByTheFormOfTheValue)
{
    QTemporaryDir dir;
    const QString existing = dir.path();
    struct Case {
        QString value;
        bool file;
    };
    // A drive-letter value needs at least eight characters to be a file, as "d:\a.rtf" has. A
    // slash value counts only when it is absolute, on one line and under a parent folder that
    // exists. Network and relative forms are always text here.
    const Case cases[] = {
        {"d:\\notes\\a.rtf", true},             // drive-letter form
        {"d:\\a.rtf", true},                    // 8 characters
        {"c:\\x.r", false},                     // 6 characters: text
        {"c:\\x.rt", false},                    // 7 characters: still text
        {"\\\\serveur\\partage\\a.rtf", false}, // network path
        {"notes\\a.rtf", false},                // relative
        {existing + "/a.rtf", true},            // absolute, parent folder exists
        {existing + "/missing/a.rtf", false},   // its parent folder does not
        {existing + "/a.rtf\nsuite", false},    // a line break makes it text
        {"/", true},                            // the root's parent is itself
        {"a/b.rtf", false},                     // relative with a separator
        {"Bonjour", false},
        {"{\\rtf1\\ansi Bonjour}", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isNoteFilePath(c.value), c.file) << c.value.toStdString();
}

TEST(NotePaths, CorrectionListSitsBesideTheHostApplication)
{
    EXPECT_EQ(correctionListPath("/opt/hote/bin/hote"), "/opt/hote/bin/ListCorr.txt");
    EXPECT_EQ(correctionListPath("/hote"), "/ListCorr.txt"); // root: no doubled separator
    // The doubled separator in the host's path is folded before the list's name takes the place of
    // the program's name.
    EXPECT_EQ(correctionListPath("/opt//hote/hote"), "/opt/hote/ListCorr.txt");
}

// ChmExts swaps the last three characters for the extension and gives an empty string below three
// characters. extensionOf gives the extension in lower case. EspDvtDer pads three blanks on each
// side.
TEST(NotePaths, ExtensionRoutines)
{
    EXPECT_EQ(ChmExts("/n/a.txt", "rtf"), "/n/a.rtf");
    EXPECT_EQ(ChmExts("d:\\n\\a.txt", "rtf"), "d:\\n\\a.rtf");
    EXPECT_EQ(ChmExts("ab", "rtf"), "");
    EXPECT_EQ(ChmExts("abc", "rtf"), "rtf");
    EXPECT_EQ(extensionOf("/n/A.RTF"), "rtf");
    EXPECT_EQ(extensionOf("/n/a.doc"), "doc");
    EXPECT_EQ(EspDvtDer("/n/a.rtf"), "   /n/a.rtf   ");
}

// Two calls must give two distinct names. The folder must be open to its owner only, with mode
// 0700, and the file must have no group or other permission bits.
TEST(TempNotes, EachNoteGetsItsOwnPrivateFile)
{
    PrivateHome home;
    const QString a = ChmTempTxt();
    const QString b = ChmTempTxt();
    const QString r = ChmTempRtf();
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_EQ(QFileInfo(a).absolutePath(), DossierTemp());
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith("TmpFlStr"));
    EXPECT_EQ(extensionOf(a), "txt");
    EXPECT_EQ(extensionOf(r), "rtf");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(DossierTemp()).constData(), &st), 0);
    // Only the permission bits are compared; the file-type bits of st_mode are masked off.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST(TempNotes, TextIsWrittenExactly)
{
    PrivateHome home;
    struct Case {
        QString text;
        QByteArray bytes;
        const char *extension;
    };
    // The bytes are compared as read back, so an added line break or a change of encoding shows.
    // Plain text goes out as UTF-8, while an .rtf goes out as one byte per character.
    const Case cases[] = {
        {"abc", "abc", "txt"}, // no line break added
        {"ligne 1\r\nligne 2\r\n", "ligne 1\r\nligne 2\r\n", "txt"},
        {"", "", "txt"},
        {"été ő", "\xc3\xa9t\xc3\xa9 \xc5\x91", "txt"}, // plain text in UTF-8
        {"{\\rtf1 é}", "{\\rtf1 \xe9}", "rtf"},         // RTF in Windows-1252
    };
    for (const Case &c : cases) {
        const QString path = ChmFichTemp("Str", c.extension);
        ASSERT_TRUE(EcrireTexteFich(c.text, path));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes) << c.text.toStdString();
    }
}

// One INI entry read and written as the look file does: where a bare name lies, what reading
// gives back, and a write that cannot happen.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "errornumber.h"
#include "mfileini.h"
#include "scratchfolder.h"

using mFileIni::IniSection;
using mFileIni::ReadIniString;
using mFileIni::WriteIniSections;
using mFileIni::WriteIniString;

class MFileIniTest : public ScratchFolderTest {};

TEST_F(MFileIniTest, ABareNameLiesInTheWindowsFolder)
{
    const QByteArray saved = qgetenv("CONTROLRT_WINDOWS");
    qputenv("CONTROLRT_WINDOWS", m_dir.filePath("win").toUtf8());
    EXPECT_TRUE(WriteIniString("look.ini", "STRING", "strOk", "Valider"));
    EXPECT_TRUE(QFile::exists(m_dir.filePath("win/look.ini")));
    EXPECT_EQ(ReadIniString("look.ini", "string", "STROK"), "Valider");
    // A name with a folder is taken as it stands.
    const QString path = m_dir.filePath("own.ini");
    EXPECT_TRUE(WriteIniString(path, "S", "k", "v"));
    EXPECT_EQ(ReadIniString(path, "S", "k"), "v");
    qputenv("CONTROLRT_WINDOWS", saved);
}

TEST_F(MFileIniTest, ReadingGivesTheTrimmedTextCutTo1023Characters)
{
    const QString path = write("look.ini", "[STRING]\r\n"
                                           "blanks=   OK  \r\n"
                                           "quoted=\" Oui \"\r\n"
                                           "long=" +
                                               QByteArray(1500, 'x') +
                                               "\r\n"
                                               "empty=\r\n");
    struct Case {
        const char *section, *key, *fallback;
        QString expected;
    } cases[] = {
        {"STRING", "blanks", "", "OK"},
        {"STRING", "quoted", "", " Oui "},
        {"STRING", "long", "", QString(1023, QLatin1Char('x'))},
        {"STRING", "empty", "d", ""},
        {"STRING", "missing", "", ""},
        {"STRING", "missing", "d", "d"},
        {"SPACE", "blanks", "d", "d"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadIniString(path, c.section, c.key, c.fallback), c.expected) << c.key;
    EXPECT_EQ(ReadIniString(m_dir.filePath("none.ini"), "STRING", "blanks"), "");
}

TEST_F(MFileIniTest, AWriteReplacesInPlaceAndAFailedOneChangesNothing)
{
    const QString path = write("look.ini", "; mine\r\n[STRING]\r\nstrOk=OK\r\nstrNo=Non\r\n");
    EXPECT_TRUE(WriteIniString(path, "STRING", "strOk", "Valider"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "; mine\r\n[STRING]\r\nstrOk=Valider\r\nstrNo=Non\r\n");

    // A folder where the file should be: not written, and the reason given.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.ini"));
    QString error;
    EXPECT_FALSE(WriteIniString(m_dir.filePath("folder.ini"), "S", "k", "v", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(m_dir.filePath("folder.ini")).isDir());
}

// A look file larger than any settings file is neither read nor written: error 7 at once, and the
// file as it was (read whole, a gigabyte costs several in memory, and a load reads it per key).
TEST_F(MFileIniTest, AFileTooLargeIsRefusedUnread)
{
    const QString path = sparse("look.ini", qint64(1) << 30);
    const QList<IniSection> sections{{"STRING", {{"strOk", QStringLiteral("Valider")}}}};
    EXPECT_EQ(errorNumber([&] { (void)ReadIniString(path, "STRING", "strOk"); }), 7);
    EXPECT_EQ(errorNumber([&] { (void)WriteIniSections(path, sections); }), 7);
    EXPECT_EQ(QFileInfo(path).size(), qint64(1) << 30);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList("look.ini"));
}

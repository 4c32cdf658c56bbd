#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

#include "scratchfolder.h"
#include "system/filelayer.h"
#include "system/inidocument.h"
#include "system/inifile.h"

using namespace ctl;

namespace {

// A file with comments, a key before any section, padded and quoted values, a section that
// appears twice, one LF line among CR LF lines and a last line without a line end.
const QByteArray kFixture = "Orphan=1\r\n"
                            "; réglages\r\n"
                            "[Imprimante]\r\n"
                            "LeftMargin=1440\r\n"
                            "  TopMargin  =  720  \r\n"
                            "Quoted=\"  spaced  \"\r\n"
                            "Single='x'\n"
                            "Mixed=\"a'\r\n"
                            "Empty=\r\n"
                            "Formula=a=b\r\n"
                            "Long=abcdefghij\r\n"
                            "; Hidden=1\r\n"
                            "\r\n"
                            "[styTitre]\r\n"
                            "FontName=Verdana\r\n"
                            "[STYTITRE]\r\n"
                            "FontName=Arial\r\n"
                            "[Imprimante]\r\n"
                            "Extra=second\r\n"
                            "[Fin]\r\n"
                            "Last=1";

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray replaced(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    const qsizetype at = bytes.indexOf(from);
    EXPECT_GE(at, 0) << from.toStdString();
    return bytes.replace(at, from.size(), to);
}

class IniFileTest : public ScratchFolderTest {};

} // namespace

TEST_F(IniFileTest, ReadsFollowThePrivateProfileRules)
{
    const IniFile ini(write("app.ini", kFixture));
    struct Case {
        const char *section;
        const char *key;
        QString defaultValue;
        int maxLength;
        QString expected;
    };
    const Case cases[] = {
        {"Imprimante", "LeftMargin", "d", -1, "1440"},
        {"imprimante", "LEFTMARGIN", "d", -1, "1440"},   // names ignore case
        {" Imprimante ", " TopMargin ", "d", -1, "720"}, // blanks around names and values
        {"Imprimante", "Quoted", "d", -1, "  spaced  "}, // one pair of quotes, inside kept
        {"Imprimante", "Single", "d", -1, "x"},          // single quotes too
        {"Imprimante", "Mixed", "d", -1, "\"a'"},        // not a pair
        {"Imprimante", "Empty", "d", -1, ""},            // present and empty: not the default
        {"Imprimante", "Formula", "d", -1, "a=b"},       // the first "=" separates
        {"Imprimante", "Long", "d", 4, "abcd"},          // cut to the given length
        {"Imprimante", "Missing", "défaut", 3, "déf"},   // the default is cut the same way
        {"Imprimante", "; Hidden", "d", -1, "d"},        // a comment is no key
        {"Imprimante", "Hidden", "d", -1, "d"},
        {"Imprimante", "Extra", "d", -1, "d"}, // only the first section of a name
        {"StyTitre", "FontName", "d", -1, "Verdana"},
        {"", "Orphan", "d", -1, "d"}, // lines before any section
        {"Absent", "LeftMargin", "d", -1, "d"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.read(c.section, c.key, c.defaultValue, c.maxLength), c.expected)
            << c.section << "/" << c.key;

    EXPECT_EQ(IniFile(m_dir.filePath("none.ini")).read("Imprimante", "LeftMargin", "d"), "d");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.ini"));
    EXPECT_EQ(IniFile(m_dir.filePath("folder.ini")).read("Imprimante", "LeftMargin", "d"), "d");
    // A cut never leaves half of a character outside the basic plane.
    const IniFile emoji(write("emoji.ini", "[S]\r\nk=a\xF0\x9F\x98\x80z\r\n"));
    EXPECT_EQ(emoji.read("S", "k", {}, 2), "a");
    EXPECT_EQ(emoji.read("S", "k", {}, 3), QString::fromUtf8("a\xF0\x9F\x98\x80"));
}

TEST_F(IniFileTest, WritesTouchOnlyTheirLines)
{
    using Edit = std::function<bool(const IniFile &)>;
    auto one = [](const char *section, const char *key, std::optional<QString> value) {
        return Edit([=](const IniFile &ini) { return ini.write(section, key, value); });
    };
    struct Case {
        const char *name;
        Edit edit;
        QByteArray from; // the one change expected in the fixture
        QByteArray to;
    };
    const Case cases[] = {
        {"replaced in place, the file's spelling kept", one("IMPRIMANTE", "leftmargin", "720"),
         "LeftMargin=1440\r\n", "LeftMargin=720\r\n"},
        {"padded key replaced", one("Imprimante", "topmargin", "1"), "  TopMargin  =  720  \r\n",
         "  TopMargin  =1\r\n"},
        {"LF line keeps its LF", one("Imprimante", "Single", "y"), "Single='x'\n", "Single=y\n"},
        {"empty text writes key=", one("Imprimante", "LeftMargin", ""), "LeftMargin=1440\r\n",
         "LeftMargin=\r\n"},
        {"null value removes the key", one("Imprimante", "leftMARGIN", std::nullopt),
         "LeftMargin=1440\r\n", ""},
        {"new key at the end of its section's keys", one("Imprimante", "BottomMargin", "9"),
         "Long=abcdefghij\r\n", "Long=abcdefghij\r\nBottomMargin=9\r\n"},
        {"new section at the end of the file", one("Nouveau", "Clé", "é"), "Last=1",
         "Last=1\r\n[Nouveau]\r\nClé=é\r\n"},
        {"removing a missing key changes nothing", one("Imprimante", "Absent", std::nullopt), "",
         ""},
        {"a section removed with all its copies",
         [](const IniFile &ini) { return ini.removeSection("STYtitre"); },
         "[styTitre]\r\nFontName=Verdana\r\n[STYTITRE]\r\nFontName=Arial\r\n", ""},
        {"several keys in one call",
         [](const IniFile &ini) {
             return ini.write(
                 "imprimante",
                 {{"LeftMargin", "1"}, {"Empty", std::nullopt}, {"Ajout", "2"}, {"Ajout", "3"}});
         },
         "LeftMargin=1440\r\n  TopMargin  =  720  \r\nQuoted=\"  spaced  \"\r\nSingle='x'\n"
         "Mixed=\"a'\r\nEmpty=\r\nFormula=a=b\r\nLong=abcdefghij\r\n",
         "LeftMargin=1\r\n  TopMargin  =  720  \r\nQuoted=\"  spaced  \"\r\nSingle='x'\n"
         "Mixed=\"a'\r\nFormula=a=b\r\nLong=abcdefghij\r\nAjout=3\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write("edit.ini", kFixture);
        EXPECT_TRUE(c.edit(IniFile(path)));
        // The fixture is UTF-8 ("réglages"): "Clé" is written in UTF-8 too.
        EXPECT_EQ(contents(path), replaced(kFixture, c.from, c.to));
    }
}

TEST_F(IniFileTest, NewFilesTakeCrLfAndLfFilesKeepLf)
{
    const IniFile fresh(m_dir.filePath("new.ini"));
    EXPECT_TRUE(fresh.write("S", "k", std::nullopt)); // a removal creates nothing
    EXPECT_FALSE(QFile::exists(fresh.path()));
    EXPECT_TRUE(fresh.write("S", "k", "v"));
    EXPECT_TRUE(fresh.write("T", "a", "b"));
    EXPECT_EQ(contents(fresh.path()), "[S]\r\nk=v\r\n[T]\r\na=b\r\n");

    const IniFile unix(write("unix.ini", "[S]\nk=v\n"));
    EXPECT_TRUE(unix.write("S", "n", "w"));
    EXPECT_TRUE(unix.write("U", "x", "y"));
    EXPECT_EQ(contents(unix.path()), "[S]\nk=v\nn=w\n[U]\nx=y\n");

    // Lines that end in a CR alone (old Mac files) are lines too, and keep their CR.
    const IniFile mac(write("mac.ini", "[S]\rk=v\r[T]\ra=b"));
    EXPECT_EQ(mac.read("S", "k", "d"), "v");
    EXPECT_EQ(mac.read("T", "a", "d"), "b");
    EXPECT_TRUE(mac.write("S", "n", "w"));
    EXPECT_EQ(contents(mac.path()), "[S]\rk=v\rn=w\r[T]\ra=b");

    // The file is created, its folder never.
    const IniFile orphan(m_dir.filePath("absent/app.ini"));
    QString error;
    EXPECT_FALSE(orphan.write("S", "k", "v", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("absent")));
}

TEST_F(IniFileTest, TextKeepsItsEncodingUnlessACharacterNeedsUtf8)
{
    struct Case {
        const char *name;
        QByteArray file;
        QString value;
        QByteArray expected; // the file after writing `value` as S/n
    };
    const QString polish = QString::fromUtf8("\xC5\x82");   // not in Windows-1252
    const QString euro = QString::fromUtf8("\xE2\x82\xAC"); // 0x80 in Windows-1252
    const Case cases[] = {
        {"Windows-1252 stays", "[S]\r\nk=caf\xE9\r\n", euro, "[S]\r\nk=caf\xE9\r\nn=\x80\r\n"},
        {"a character Windows-1252 lacks makes it UTF-8", "[S]\r\nk=caf\xE9\r\n", polish,
         "[S]\r\nk=caf\xC3\xA9\r\nn=\xC5\x82\r\n"},
        {"UTF-8 stays", "[S]\r\nk=caf\xC3\xA9\r\n", euro,
         "[S]\r\nk=caf\xC3\xA9\r\nn=\xE2\x82\xAC\r\n"},
        {"a mark stays", "\xEF\xBB\xBF[S]\r\n", "x", "\xEF\xBB\xBF[S]\r\nn=x\r\n"},
        {"a second mark is text and stays", "\xEF\xBB\xBF\xEF\xBB\xBFx\r\n", "v",
         "\xEF\xBB\xBF\xEF\xBB\xBFx\r\n[S]\r\nn=v\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const IniFile ini(write("enc.ini", c.file));
        ASSERT_TRUE(ini.write("S", "n", c.value));
        EXPECT_EQ(contents(ini.path()), c.expected);
        EXPECT_EQ(ini.read("S", "n"), c.value);
    }

    // Windows-1252 bytes that the new value would turn into valid UTF-8 as a whole ("Ã" then
    // "©" reads as "é" in UTF-8): the file goes to UTF-8 so that the text reads back unchanged.
    const IniFile ini(write("turn.ini", "[S]\r\nk=\xC3\r\n"));
    EXPECT_EQ(ini.read("S", "k"), QString::fromUtf8("\xC3\x83"));
    ASSERT_TRUE(ini.write("S", "k", QString::fromUtf8("\xC3\x83\xC2\xA9")));
    EXPECT_EQ(ini.read("S", "k"), QString::fromUtf8("\xC3\x83\xC2\xA9"));
}

TEST_F(IniFileTest, RefusedNamesAndValuesAreNeverWritten)
{
    struct Case {
        QString section;
        QString key;
        QString value;
    };
    const Case cases[] = {
        {"a]b", "k", "v"},
        {"a\nb", "k", "v"},
        {"a\rb", "k", "v"},
        {"S", "a=b", "v"},
        {"S", "a\nb", "v"},
        {"S", " ;k", "v"},
        {"S", "[k", "v"},
        {"S", "k", "a\nb"},
        {"S", "k", "a\r"},
        // Half of a surrogate pair alone has no bytes that read back as it.
        {"S", "k", "a" + QString(QChar(0xD800)) + "b"},
        {"S", "k", QString(QChar(0xDC00))},
        {"S" + QString(QChar(0xD83D)), "k", "v"},
        {"S", "k" + QString(QChar(0xDFFF)), "v"},
    };
    const QString path = write("refused.ini", kFixture);
    const IniFile ini(path);
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(ini.write(c.section, c.key, c.value, &error)) << c.section.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    QString error;
    EXPECT_FALSE(ini.removeSection("x]", &error));
    // One refused key refuses the whole call.
    EXPECT_FALSE(ini.write("S", {{"ok", "1"}, {"no=", "2"}}, &error));
    EXPECT_EQ(contents(path), kFixture);
    // What the refusals leave: "[" and ";" inside names are fine.
    EXPECT_TRUE(ini.write("a[b", "k;l", "v;w"));
    EXPECT_EQ(ini.read("A[B", "K;L"), "v;w");
}

TEST_F(IniFileTest, FailedWritesLeaveTheFileAndReportWhy)
{
    const QString path = write("app.ini", kFixture);
    const IniFile ini(path);
    QString error;

    FileLayer::setFaultHook([&](FileLayer::Operation op, const QString &p) {
        return op == FileLayer::Operation::Write && p == path;
    });
    EXPECT_FALSE(ini.write("Imprimante", "LeftMargin", "1", &error));
    FileLayer::setFaultHook({});
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(path), kFixture);

    ASSERT_TRUE(FileLayer::setReadOnly(path, true)); // refused whoever runs the test
    error.clear();
    EXPECT_FALSE(ini.removeSection("Imprimante", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(path), kFixture);

    const IniFile folder(m_dir.filePath("folder.ini"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.ini"));
    error.clear();
    EXPECT_FALSE(folder.write("S", "k", "v", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
}

// What callers compare names by is what finds a section: blanks around a name and letter case do
// not count; any other character, a no-break space among them, makes another name.
TEST(IniDocumentNames, CompareAsSectionsAreFound)
{
    const struct {
        const char16_t *stored, *asked;
        bool same;
    } cases[] = {
        {u"StyTitre", u"StyTitre", true},        {u"StyTitre", u"sTYtITRE", true},
        {u"StyTitre", u" StyTitre\t", true},     {u"StyTitre", u"StyTitre\v\f", true},
        {u"StyTitre", u"StyTitre\u00A0", false}, {u"StyTitre", u"StyTitres", false},
        {u"StyTitre", u"Sty Titre", false},
    };
    for (const auto &c : cases) {
        const QString stored = QString::fromUtf16(c.stored);
        const QString asked = QString::fromUtf16(c.asked);
        const IniDocument doc = IniDocument::fromBytes(("[" + stored + "]\r\nk=v\r\n").toUtf8());
        EXPECT_EQ(IniDocument::sameName(stored, asked), c.same) << asked.toStdString();
        EXPECT_EQ(doc.value(asked, QStringLiteral("k")).has_value(), c.same) << asked.toStdString();
    }
}

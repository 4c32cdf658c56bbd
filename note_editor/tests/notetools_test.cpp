// The routines of the editor's tools without their dialogs: replacing everywhere, the
// correction list, and the command lines of the outside programs.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "correctionlist.h"
#include "outsideprograms.h"
#include "replaceall.h"
#include "richtext/box/richtextbox.h"
#include "system/filelayer.h"

namespace {

// A file that can't be opened reads as "<missing>", so it never equals any expected contents,
// empty ones included.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// RA ignores case and resumes one character past the inserted text. The character right after each
// replacement therefore never starts a match. For "aaa" with "a" to "aa", the first replacement at
// 0 gives "aaaa"; the search resumes at 3, skips the second original a and replaces the third,
// giving "aaaaa" with a count of 2. An empty search string replaces nothing.
TEST(NoteTools, RAResumesOnePastTheInsertion)
{
    struct Case {
        const char *text, *what, *with;
        const char *result;
        int count;
    };
    const Case cases[] = {
        {"teh Teh TEH tehx", "teh", "the", "the the the thex", 4},
        {"l'l'x", "l'", "", "l'x", 1},
        {"aaa", "a", "aa", "aaaaa", 2},
        {"a,b;c ,d", ",", ", ", "a, b;c , d", 2},
        {"a,,b", ",", ", ", "a, ,b", 1},
        {"a    b", "  ", " ", "a   b", 1},
        {"abc", "x", "y", "abc", 0},
        {"ab", "", "y", "ab", 0},
        {"a\r\nb a", "a", "A\r\nB", "A\r\nB\r\nb A\r\nB", 2},
    };
    ctl::RichTextBox box;
    for (const Case &c : cases) {
        box.setText(QString::fromUtf8(c.text));
        // The count starts at -1 so that a count of 0 shows RA wrote it.
        std::int32_t count = -1;
        RA(&box, QString::fromUtf8(c.what), QString::fromUtf8(c.with), &count);
        EXPECT_EQ(box.Text(), QString::fromUtf8(c.result)) << c.text << " / " << c.what;
        EXPECT_EQ(count, c.count) << c.text << " / " << c.what;
    }
}

TEST(NoteTools, ReplacingKeepsTheFormatsAroundAndIsOneUndoStep)
{
    ctl::RichTextBox box;
    // The first "teh" is bold. After the replacement, indexes 2 to 4 hold "the" and must still be
    // bold. A single undo then has to bring back both words.
    box.setTextRTF(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 x {\\b teh} y teh}"));
    RA(&box, QStringLiteral("teh"), QStringLiteral("the"));
    EXPECT_EQ(box.Text(), QStringLiteral("x the y the"));
    box.setSelStart(2);
    box.setSelLength(3);
    EXPECT_TRUE(box.SelBold().toBool());
    box.undo();
    EXPECT_EQ(box.Text(), QStringLiteral("x teh y teh"));
}

TEST(NoteTools, OccurrencesAfterEachReplacement)
{
    // Resuming right after the inserted text: a replacement that holds the text is not found
    // again, and a shorter one skips nothing.
    EXPECT_EQ(occurrencesToReplace(u"aaa", QStringLiteral("a"), 0, 0, false),
              (QList<int>{0, 1, 2}));
    EXPECT_EQ(occurrencesToReplace(u"abab", QStringLiteral("ab"), 0, 0, false), (QList<int>{0, 2}));
    // A last argument of true matches case, so the capital A in "aAa" is passed over.
    EXPECT_EQ(occurrencesToReplace(u"aAa", QStringLiteral("a"), 0, 0, true), (QList<int>{0, 2}));
    // With the fourth argument at 1, every other a of "aaaa" is listed, while with 0 each a of
    // "aaa" is listed.
    EXPECT_EQ(occurrencesToReplace(u"aaaa", QStringLiteral("a"), 0, 1, false), (QList<int>{0, 2}));
}

TEST(NoteTools, CorrectionLines)
{
    // Only lines with a non-empty part before the first "=:=" are kept, so the blank line, the
    // line without a separator and the line starting with one are dropped, leaving 4 of 7. The
    // split is at the first separator, and an empty correction is kept. A lone \n ends a line as
    // \r\n does, and the last line needs no break.
    const QList<Correction> list = readCorrections(QStringLiteral(
        "teh=:=the\r\n\r\nno separator\r\n=:=nothing before\r\na=:=b=:=c\r\nl'=:=\nlast=:=x"));
    ASSERT_EQ(list.size(), 4);
    const std::pair<const char *, const char *> expected[] = {
        {"teh", "the"}, {"a", "b=:=c"}, {"l'", ""}, {"last", "x"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list[i].erroneous, QString::fromUtf8(expected[i].first));
        EXPECT_EQ(list[i].corrected, QString::fromUtf8(expected[i].second));
    }
}

TEST(NoteTools, LearnedCorrectionsThatAreNoLine)
{
    // Refused are an empty erroneous part, a line break in either part, a vertical tab, and the
    // separator inside the erroneous part. The corrected part may be empty or may hold the
    // separator.
    const std::pair<const char *, const char *> refused[] = {{"", "x"},
                                                             {"a\r\nb", "x"},
                                                             {"a", "x\ry"},
                                                             {"a=:=b", "x"},
                                                             {"a\x0b"
                                                              "b",
                                                              "x"}};
    for (const auto &r : refused)
        EXPECT_FALSE(
            correctionRefusal(QString::fromUtf8(r.first), QString::fromUtf8(r.second)).isEmpty())
            << r.first;
    EXPECT_TRUE(correctionRefusal(QStringLiteral("teh"), QString()).isEmpty());
    EXPECT_TRUE(correctionRefusal(QStringLiteral("teh"), QStringLiteral("=:=")).isEmpty());
}

TEST(NoteTools, AppendingKeepsTheListsEncodingAndFailsWhole)
{
    QTemporaryDir dir;
    struct Case {
        QByteArray before;
        const char *erroneous, *corrected;
        QByteArray after;
    };
    // A list that does not exist is created. A last line without a break gets one before the new
    // line. In a file with neither a BOM nor UTF-8, é is written as a single byte. A BOM, or UTF-8
    // already in the file, makes the new line UTF-8 as well. The last case shows a character
    // written as UTF-8 into a file that is otherwise single-byte.
    const Case cases[] = {
        {"", "teh", "the", "teh=:=the\r\n"},
        {"a=:=b", "é", "e", "a=:=b\r\n\xE9=:=e\r\n"},
        {"\xEF\xBB\xBF"
         "a=:=b\r\n",
         "é", "e",
         "\xEF\xBB\xBF"
         "a=:=b\r\n\xC3\xA9=:=e\r\n"},
        {"x=:=\xC3\xA9\r\n", "ë", "e", "x=:=\xC3\xA9\r\n\xC3\xAB=:=e\r\n"},
        {"a=:=b\r\n", "\xE2\x82\xAC", "\xE2\x80\xA0", "a=:=b\r\n\x80=:=\x86\r\n"},
        {"a=:=b\r\n", "\xCE\xA9", "o", "a=:=b\r\n\xCE\xA9=:=o\r\n"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("ListCorr%1.txt").arg(n++));
        if (!c.before.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.before);
        }
        QString error;
        EXPECT_TRUE(appendCorrection(path, QString::fromUtf8(c.erroneous),
                                     QString::fromUtf8(c.corrected), &error))
            << error.toStdString();
        EXPECT_EQ(readBytes(path), c.after) << c.erroneous;
    }

    // A write that fails leaves the list as it was and says why.
    const QString path = dir.filePath(QStringLiteral("ListCorr.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a=:=b\r\n");
    }
    // Every write fails under this hook, so the append must return false, give a reason and leave
    // the old bytes whole.
    ctl::FileLayer::setFaultHook([](ctl::FileLayer::Operation op, const QString &) {
        return op == ctl::FileLayer::Operation::Write;
    });
    QString error;
    EXPECT_FALSE(appendCorrection(path, QStringLiteral("teh"), QStringLiteral("the"), &error));
    ctl::FileLayer::setFaultHook({});
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(path), QByteArray("a=:=b\r\n"));
    // A folder where the list should be.
    EXPECT_FALSE(
        appendCorrection(dir.path(), QStringLiteral("teh"), QStringLiteral("the"), &error));
}

TEST(NoteTools, CommandLinesFromSettingsEntries)
{
    struct Case {
        const char *entry;
        bool fileArgument;
        QStringList command; // program first
    };
    // The file name holds a blank, quotes and %m, which shows that it stays one argument and is
    // never expanded.
    const QString file = QStringLiteral("/tmp/a b/\"q\" %m.rtf");
    // %f becomes the file as a single argument, even inside "--open=%f". With no %f and a file
    // wanted, the file is appended at the end. %m becomes the model text without its own %f being
    // expanded. Without a file, a % stays as it is. An empty or blank entry gives no program and
    // no arguments.
    const Case cases[] = {
        {"qjot %f", true, {"qjot", file}},
        {"qjot", true, {"qjot", file}},
        {"\"/opt/my editor/ed\" --open=%f --wait",
         true,
         {"/opt/my editor/ed", "--open=" + file, "--wait"}},
        {"word %f /l %m", true, {"word", file, "/l", "mod\u00e8le %f"}},
        {"ocr --scan", false, {"ocr", "--scan"}},
        {"ocr 100%", false, {"ocr", "100%"}},
        {"", true, {}},
        {"   ", true, {}},
    };
    for (const Case &c : cases) {
        const ProgramCommand got =
            commandFromEntry(QString::fromUtf8(c.entry), c.fileArgument ? file : QString(),
                             QStringLiteral("mod\u00e8le %f"), c.fileArgument);
        // The program goes first so that one list can be compared with the expected command.
        QStringList all = got.program.isEmpty() ? QStringList() : QStringList{got.program};
        all += got.arguments;
        EXPECT_EQ(all, c.command) << c.entry;
    }
}

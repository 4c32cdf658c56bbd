// Loading and saving plain files through the editor: a failure shows its number and
// description and leaves the document, the file and the page parameters as they were; and the
// control's file services.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "core/automationerror.h"
#include "errornumber.h"
#include "filesystem.h"
#include "filewriter.h"
#include "forms/unattended.h"
#include "richtext/box/richtextbox.h"
#include "richtext/textfile.h"
#include "scratchfolder.h"
#include "system/filelayer.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

class zRTBFiles : public ScratchFolderTest {
protected:
    zRTBFiles()
    {
        ctl::Unattended::setEnabled(true);
        ctl::Unattended::clearShown();
        control.state().Rtb->setText(QStringLiteral("document affiché"));
        control.state().docParam.docFilePath = QStringLiteral("/avant/nom.rtf");
        control.state().docParam.DocFileName = QStringLiteral("nom.rtf");
    }
    ~zRTBFiles() override { ctl::FileLayer::setFaultHook({}); }

    // Nothing changed, and one message with the error's number then its description.
    void expectUnchangedAfter(int number)
    {
        EXPECT_EQ(control.state().Rtb->Text(), QStringLiteral("document affiché"));
        EXPECT_EQ(control.state().docParam.docFilePath, QStringLiteral("/avant/nom.rtf"));
        EXPECT_EQ(control.state().docParam.DocFileName, QStringLiteral("nom.rtf"));
        const QList<ctl::Shown> shown = ctl::Unattended::shown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].kind, QStringLiteral("msgbox"));
        EXPECT_EQ(shown[0].icon, QStringLiteral("critical"));
        EXPECT_TRUE(shown[0].prompt.startsWith(QString::number(number) + QStringLiteral("\r\n")))
            << shown[0].prompt.toStdString();
        EXPECT_GT(shown[0].prompt.size(), QString::number(number).size() + 2) << "a description";
        ctl::Unattended::clearShown();
    }

    // Every save of the document to `path` (SaveFile as RTF and as text, shown; SaveRtbFile,
    // raised) fails with `number` and `reason`; `unchanged` checks the file after each.
    void expectEverySaveRefused(const QString &path, int number, const QString &reason,
                                const std::function<void()> &unchanged, const char *what)
    {
        for (const QVariant &type : {QVariant(zRTB::rtfRTF), QVariant(zRTB::rtfText)}) {
            control.SaveFile(path, type);
            const QList<ctl::Shown> shown = ctl::Unattended::shown();
            ASSERT_EQ(shown.size(), 1) << what;
            EXPECT_EQ(shown[0].prompt, QString::number(number) + QStringLiteral("\r\n") + reason)
                << what << " " << type.toInt();
            ctl::Unattended::clearShown();
            unchanged();
        }
        QString docPath = path;
        bool errSv = false;
        try {
            control.SaveRtbFile(docPath, errSv);
            ADD_FAILURE() << what << ": no error";
        } catch (const ctl::AutomationError &e) {
            EXPECT_EQ(e.number(), number) << what;
            EXPECT_EQ(e.description(), reason) << what;
        }
        unchanged();
    }

    zRTB control;
};

} // namespace

TEST_F(zRTBFiles, ALoadedFileNamesTheDocument)
{
    const QString path = write(QStringLiteral("lettre.txt"), "{\\rtf1 brut}\r\nsuite");
    for (const QVariant &type : {QVariant(), QVariant(zRTB::rtfText)}) {
        control.LoadFile(path, type);
        EXPECT_EQ(control.state().Rtb->Text(), QStringLiteral("{\\rtf1 brut}\r\nsuite"))
            << "as text: the codes show";
        EXPECT_EQ(control.state().docParam.docFilePath, path);
        EXPECT_EQ(control.state().docParam.DocFileName, QStringLiteral("lettre.txt"));
    }
    const QString rtf = write(QStringLiteral("riche.rtf"), "{\\rtf1\\ansi {\\b riche}\\par}");
    control.LoadFile(rtf, zRTB::rtfRTF);
    EXPECT_EQ(control.state().Rtb->Text(), QStringLiteral("riche"));
    EXPECT_TRUE(ctl::Unattended::shown().isEmpty());
}

TEST_F(zRTBFiles, AFailedLoadChangesNothing)
{
    const QString folder = m_dir.filePath(QStringLiteral("dossier"));
    QDir().mkdir(folder);
    control.LoadFile(m_dir.filePath(QStringLiteral("absent.txt")));
    expectUnchangedAfter(53);
    control.LoadFile(folder, zRTB::rtfText);
    expectUnchangedAfter(75);
    control.LoadFile(folder, zRTB::rtfRTF);
    expectUnchangedAfter(75);
    // Not RTF, loaded as RTF.
    control.LoadFile(write(QStringLiteral("faux.rtf"), "pas du RTF"), zRTB::rtfRTF);
    expectUnchangedAfter(321);
}

TEST_F(zRTBFiles, SavingWritesTheDocumentWithOrWithoutAType)
{
    const QString path = m_dir.filePath(QStringLiteral("sortie.rtf"));
    control.SaveFile(path, zRTB::rtfRTF);
    QFile rtf(path);
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rtf.readAll().startsWith("{\\rtf1"));
    for (const QVariant &type : {QVariant(), QVariant(zRTB::rtfText)}) {
        const QString text = m_dir.filePath(QStringLiteral("sortie%1.txt").arg(type.toInt()));
        control.SaveFile(text, type);
        QFile plain(text);
        ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
        EXPECT_EQ(plain.readAll(), QByteArray("document affich\xe9")) << "as text by default";
    }
    EXPECT_EQ(control.state().docParam.DocFileName, QStringLiteral("nom.rtf")) << "untouched";
    EXPECT_TRUE(ctl::Unattended::shown().isEmpty());
}

TEST_F(zRTBFiles, AFailedSaveLeavesTheFile)
{
    const QString folder = m_dir.filePath(QStringLiteral("dossier"));
    QDir().mkdir(folder);
    control.SaveFile(folder, zRTB::rtfText);
    expectUnchangedAfter(75);
    EXPECT_TRUE(QFileInfo(folder).isDir());

    const QString path = write(QStringLiteral("ancien.txt"), "ancien contenu");
    ctl::FileLayer::setFaultHook(
        [&](ctl::FileLayer::Operation, const QString &p) { return p == path; });
    for (const QVariant &type : {QVariant(), QVariant(zRTB::rtfText)}) {
        control.SaveFile(path, type);
        expectUnchangedAfter(75);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("ancien contenu"));
    }
}

// A read-only file and a full disk: the file keeps its bytes and mode, and the error names the
// system's reason, shown by SaveFile and raised to the caller by SaveRtbFile.
TEST_F(zRTBFiles, ASaveThatCannotBeWrittenTellsWhy)
{
    const QString path = write(QStringLiteral("ancien.rtf"), "ancien contenu");
    const QByteArray name = QFile::encodeName(path);
    struct Case {
        const char *what;
        mode_t mode;
        int injected;
        int reason;
    };
    const Case cases[] = {{"read-only", 0444, 0, EACCES}, {"full disk", 0644, ENOSPC, ENOSPC}};
    for (const Case &c : cases) {
        ASSERT_EQ(::chmod(name.constData(), c.mode), 0);
        if (c.injected)
            ctl::FileLayer::setFaultHook(
                [&](ctl::FileLayer::Operation op, const QString &) {
                    return op == ctl::FileLayer::Operation::Commit;
                },
                c.injected);
        const QString reason = ctl::FileLayer::systemReason(c.reason);
        const auto unchanged = [&] {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("ancien contenu")) << c.what;
            EXPECT_EQ(QFileInfo(path).permissions() & QFileDevice::WriteOwner,
                      c.mode & S_IWUSR ? QFileDevice::WriteOwner : QFileDevice::Permissions())
                << c.what;
        };
        expectEverySaveRefused(path, 75, reason, unchanged, c.what);
        ctl::FileLayer::setFaultHook({});
    }
}

// Half of a surrogate pair alone, here in the second paragraph, has no bytes that read back as
// it: every save refuses it with error 5 and the reason naming the character, shown by SaveFile
// and raised to the caller by SaveRtbFile, and the file keeps its bytes.
TEST_F(zRTBFiles, ATextNoFileHoldsIsRefusedByEverySave)
{
    ctl::RichTextBox &box = *control.state().Rtb;
    box.setText(QStringLiteral("un\r\ndeux ") + QChar(0xDC00));
    const QString reason = ctl::TextFile::refusal(box.Text());
    ASSERT_TRUE(reason.contains(QStringLiteral("caractère 10 (U+DC00)"))) << reason.toStdString();
    const QString path = write(QStringLiteral("ancien.rtf"), "ancien contenu");
    const auto unchanged = [&] {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("ancien contenu"));
    };
    expectEverySaveRefused(path, 5, reason, unchanged, "half a pair alone");
}

TEST(FileSystem, TheNameOfAPath)
{
    const FileSystem fs;
    const std::pair<const char *, const char *> cases[] = {
        {"/home/anne/lettre.rtf", "lettre.rtf"},
        {"lettre.rtf", "lettre.rtf"},
        {"/home/anne/dossier/", "dossier"},
        {"C:\\Docs\\lettre.rtf", "C:\\Docs\\lettre.rtf"},
        {"/home/a\\b", "a\\b"},
        {"/", ""},
        {"", ""},
    };
    for (const auto &[path, name] : cases)
        EXPECT_EQ(fs.GetFileName(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;
}

TEST_F(zRTBFiles, TheFileServicesTellFilesAndReadTheirLines)
{
    const FileSystem fs;
    const QString path =
        write(QStringLiteral("styles.ini"), "[Titre]\r\nTaille=14\nFin\rd\xe9j\xe0\r\n");
    EXPECT_TRUE(fs.FileExists(path));
    EXPECT_FALSE(fs.FileExists(m_dir.path())) << "a folder is no file";
    EXPECT_FALSE(fs.FileExists(m_dir.filePath(QStringLiteral("absent"))));
    EXPECT_EQ(fs.ReadLines(path), (QStringList{"[Titre]", "Taille=14", "Fin", "déjà"}));
    const QString utf8 = write(QStringLiteral("utf8.txt"), "d\xc3\xa9j\xc3\xa0\n\nfin");
    EXPECT_EQ(fs.ReadLines(utf8), (QStringList{"déjà", "", "fin"}));
    EXPECT_EQ(errorNumber([&] { fs.ReadLines(m_dir.filePath(QStringLiteral("absent"))); }), 53);
    EXPECT_EQ(errorNumber([&] { fs.ReadLines(m_dir.path()); }), 53);
}

// Another program rewrites the document all the time, in place (all A, then all B, a byte longer
// each time); the file layer waits at each piece it reads until the file has been written since.
// Every load, as RTF, as text or with its page setup, fails with error 75 after its tries: the
// document, its name and its page setup stay as they were.
TEST_F(zRTBFiles, ADocumentRewrittenAllTheTimeIsNotLoaded)
{
    const QString path = write(QStringLiteral("lettre.rtf"), "{\\rtf1 A}");
    filewriter::Writer writer(path.toStdString(), filewriter::Mode::Rewrite, [](long w) {
        return "{\\rtf1\\ansi " + std::string(size_t(3 << 20) + size_t(w), w % 2 ? 'A' : 'B') + "}";
    });
    ASSERT_TRUE(writer.started());
    int reads = 0;
    ctl::FileLayer::setFaultHook([&](ctl::FileLayer::Operation op, const QString &) {
        return op == ctl::FileLayer::Operation::Read && writer.failBeforePiece(reads);
    });
    const docParam before = control.state().docParam;
    struct Load {
        const char *name;
        std::function<void()> load;
        bool shown; // the failure is shown in a message rather than raised
    };
    const Load loads[] = {
        {"LoadFile as RTF", [&] { control.LoadFile(path, zRTB::rtfRTF); }, true},
        {"LoadFile as text", [&] { control.LoadFile(path, zRTB::rtfText); }, true},
        {"LoadRtBFile",
         [&] {
             QString p = path;
             EXPECT_EQ(errorNumber([&] { control.LoadRtBFile(p); }), 75);
         },
         false},
    };
    for (const Load &l : loads) {
        SCOPED_TRACE(l.name);
        l.load();
        if (l.shown) {
            expectUnchangedAfter(75);
        } else {
            EXPECT_EQ(control.state().Rtb->Text(), QStringLiteral("document affiché"));
            EXPECT_EQ(control.state().docParam.docFilePath, before.docFilePath);
            EXPECT_EQ(control.state().docParam.Header.TextStr, before.Header.TextStr);
            EXPECT_EQ(control.state().docParam.LeftMargin, before.LeftMargin);
        }
    }
    ctl::FileLayer::setFaultHook({});
    EXPECT_TRUE(writer.stop());
}

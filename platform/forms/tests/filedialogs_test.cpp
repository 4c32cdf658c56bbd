/*
 * Drives the open, open-many, save and folder dialogs in unattended mode: each case queues
 * answers, calls a chooser and checks the returned paths and filter index together with the kinds
 * of dialogs recorded as shown. The fixture fills a scratch folder with a.txt, b.rtf and the
 * subfolder sous, so answers can name an existing file, a folder or a missing path. A dialog that
 * refuses an answer stays open and takes the next one from the queue, so the queue and the record
 * are reset before every case.
 */
#include <QDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include "forms/filedialogs.h"
#include "forms/messagebox.h"
#include "forms/unattended.h"
#include "scratchfolder.h"

using namespace ctl;

namespace {

class FileDialogsTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        // Every expectation below relies on dialogs taking their answers from the queue rather
        // than waiting for a person, so the fixture stops at once if unattended mode is off.
        ASSERT_TRUE(Unattended::enabled());
        write("a.txt", "a");
        write("b.rtf", "b");
        // The subfolder lets cases answer with a folder where a file is wanted, which the open
        // dialog refuses.
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("sous"));
    }
    QStringList kindsShown() const
    {
        // Reduces the records to their kinds in order, so a case can tell whether a save was
        // followed by the replace question (kind msgbox).
        QStringList kinds;
        for (const Shown &s : Unattended::shown())
            kinds << s.kind;
        return kinds;
    }
};

} // namespace

TEST_F(FileDialogsTest, OpenAndSaveAnsweredOrCancelledFromTheQueue)
{
    enum Which { One, Many, Save };
    struct Case {
        const char *name;
        Which which;
        QVariantList answers;
        QStringList chosen; // names in the folder; none: cancelled
        int filterIndex;
        QStringList kinds; // what was recorded
    };
    // Answers are used in order while a dialog stays open: in the missing-file case absent.txt is
    // refused, then a.txt is taken, giving a.txt with filter 1.
    const Case cases[] = {
        {"a name, taken from the folder", One, {"a.txt"}, {"a.txt"}, 1, {"open"}},
        {"no answer cancels", One, {}, {}, 0, {"open"}},
        {"a map with the filter",
         One,
         {QVariantMap{{"path", "b.rtf"}, {"FilterIndex", 2}}},
         {"b.rtf"},
         2,
         {"open"}},
        {"a missing file leaves it open", One, {"absent.txt", "a.txt"}, {"a.txt"}, 1, {"open"}},
        {"a folder leaves it open, then nothing cancels", One, {"sous"}, {}, 0, {"open"}},
        {"a filter it does not have leaves it open",
         One,
         {QVariantMap{{"Path", "a.txt"}, {"FilterIndex", 3}}},
         {},
         0,
         {"open"}},
        {"another kind of answer cancels", One, {42, "a.txt"}, {}, 0, {"open"}},
        {"several paths for one file", One, {QStringList{"a.txt", "b.rtf"}}, {}, 0, {"open"}},
        {"several files", Many, {QVariantList{"a.txt", "b.rtf"}}, {"a.txt", "b.rtf"}, 1, {"open"}},
        {"the default suffix is added", Save, {"nouveau"}, {"nouveau.txt"}, 1, {"save"}},
        {"replacing asked, yes", Save, {"a", MsgBoxResult::Yes}, {"a.txt"}, 1, {"save", "msgbox"}},
        {"replacing asked, no goes back",
         Save,
         {"a.txt", "Non", "c.txt"},
         {"c.txt"},
         1,
         {"save", "msgbox"}},
        {"replacing asked, unanswered is no", Save, {"a.txt"}, {}, 0, {"save", "msgbox"}},
        {"a missing folder leaves it open", Save, {"absent/x.txt"}, {}, 0, {"save"}},
    };
    FileDialogRequest request;
    request.folder = m_dir.path();
    request.fileName = "a.txt";
    request.filters = {{"Texte", "*.txt; *.asc"}, {"RTF", "*.rtf"}};
    // With a default suffix a bare save name gets it, so nouveau becomes nouveau.txt.
    request.defaultSuffix = ".txt";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both are reset per case because a cancel can leave answers behind, such as a.txt after
        // 42, which the next chooser would otherwise take.
        Unattended::clearShown();
        Unattended::clearAnswers();
        for (const QVariant &a : c.answers)
            Unattended::queueAnswer(a);
        // The three choosers share one request, so cases differ only in which one they call.
        const auto choice = c.which == One    ? chooseOpenFile(request)
                            : c.which == Many ? chooseOpenFiles(request)
                                              : chooseSaveFile(request);
        EXPECT_EQ(kindsShown(), c.kinds);
        // An empty expected list marks a cancel, where the chooser gives an empty optional and
        // nothing else can be compared.
        if (c.chosen.isEmpty()) {
            EXPECT_FALSE(choice);
            continue;
        }
        ASSERT_TRUE(choice);
        // Relative answers are resolved against request.folder, so expected names become full
        // paths in the scratch folder.
        QStringList expected;
        for (const QString &name : c.chosen)
            expected << m_dir.filePath(name);
        EXPECT_EQ(choice->paths, expected);
        EXPECT_EQ(choice->filterIndex, c.filterIndex);
    }
    // Cleared so the call below finds no answer and cancels, leaving only its record to inspect.
    Unattended::clearAnswers();

    // What the open dialog offered.
    Unattended::clearShown();
    // The prompt shows the path of fileName whatever the filter index, and each filter becomes a
    // button with its patterns joined by a space, the semicolon dropped.
    request.filterIndex = 2;
    request.title = "Choisir une note";
    EXPECT_FALSE(chooseOpenFile(request));
    const Shown shown = Unattended::shown().value(0);
    EXPECT_EQ(shown.title, "Choisir une note");
    EXPECT_EQ(shown.prompt, m_dir.filePath("a.txt"));
    EXPECT_EQ(shown.buttons, QStringList({"Texte (*.txt *.asc)", "RTF (*.rtf)"}));
}

TEST_F(FileDialogsTest, FolderAnsweredOrCancelledFromTheQueue)
{
    Unattended::clearShown();
    // A map answer gives its path under Path, resolved against the starting folder.
    Unattended::queueAnswer(QVariantMap{{"Path", "sous"}});
    EXPECT_EQ(chooseFolder({}, m_dir.path()), m_dir.filePath("sous"));
    Unattended::queueAnswer("a.txt"); // a file: the dialog stays, then nothing cancels
    EXPECT_EQ(chooseFolder("Dossier des notes", m_dir.path()), std::nullopt);
    EXPECT_EQ(chooseFolder({}, m_dir.path()), std::nullopt);
    const QList<Shown> shown = Unattended::shown();
    // Three records: the second dialog stayed open over a.txt and then cancelled with the queue
    // empty, the third had no answer at all; without a title of its own the folder dialog shows
    // Choisir un dossier.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].kind, "folder");
    EXPECT_EQ(shown[0].title, "Choisir un dossier");
    EXPECT_EQ(shown[0].prompt, m_dir.path());
    EXPECT_EQ(shown[1].title, "Dossier des notes");
}

TEST_F(FileDialogsTest, WithoutADefaultSuffixTheChosenFilterNamesIt)
{
    struct Case {
        const char *answer;
        int filterIndex;
        const char *saved; // the name in the folder; empty: cancelled
        QStringList kinds;
    };
    // Without defaultSuffix the chosen filter adds its extension only when it is a single plain
    // *.ext pattern; the leading space in " *.rtf" does not prevent that.
    const Case cases[] = {
        {"lettre", 1, "lettre.rtf", {"save"}},     // one plain extension
        {"lettre.doc", 1, "lettre.doc", {"save"}}, // a name with its own keeps it
        {"lettre", 2, "lettre", {"save"}},         // "*.vos*": a wildcard in it
        {"lettre", 3, "lettre", {"save"}},         // "*.*"
        {"lettre", 4, "lettre", {"save"}},         // two patterns
        // The question covers the final name: "b" is asked about as "b.rtf".
        {"b", 1, "", {"save", "msgbox"}},
    };
    FileDialogRequest request;
    request.folder = m_dir.path();
    request.filters = {
        {"RTF", " *.rtf"}, {"Vos", "*.vos*"}, {"Tout", "*.*"}, {"Texte", "*.txt;*.asc"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        Unattended::clearShown();
        Unattended::clearAnswers();
        Unattended::queueAnswer(QVariantMap{{"Path", c.answer}, {"FilterIndex", c.filterIndex}});
        const auto choice = chooseSaveFile(request);
        EXPECT_EQ(kindsShown(), c.kinds);
        if (QString(c.saved).isEmpty()) {
            EXPECT_FALSE(choice);
            // The replace question is about the final name, so answering b asks about b.rtf, which
            // exists, and the unanswered question cancels.
            if (c.kinds.size() > 1) {
                EXPECT_EQ(Unattended::shown()[1].prompt.left(5), "b.rtf");
            }
            continue;
        }
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->paths, QStringList{m_dir.filePath(c.saved)});
    }
}

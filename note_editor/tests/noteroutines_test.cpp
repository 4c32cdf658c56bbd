// The window and rich-edit routines of the note editor, on the editor window's own box.
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "core/conversions.h"
#include "errornumber.h"
#include "etatnote.h"
#include "filewriter.h"
#include "notefile.h"
#include "notewindow.h"
#include "paragraphspacing.h"
#include "richtext/box/richtextbox.h"
#include "specialfolders.h"
#include "system/filelayer.h"
#include "system/folders.h"
#include "system/settings.h"
#include "textselection.h"
#include "windowgeometry.h"

namespace {

// A private home for the run time's folders and an editor window, for the length of one test.
class NoteRoutines : public ::testing::Test {
protected:
    void SetUp() override { qputenv("CONTROLRT_HOME", m_home.path().toUtf8()); }
    void TearDown() override
    {
        NoteWindow::release();
        qunsetenv("CONTROLRT_HOME");
    }
    // Every routine under test acts on the one NoteWindow's box, so the text is set there and that
    // same box is handed back for selecting and checking.
    ctl::RichTextBox *box(const QString &text)
    {
        ctl::RichTextBox *b = NoteWindow::instance()->box();
        b->setText(text);
        return b;
    }

private:
    QTemporaryDir m_home;
};

} // namespace

// "Un\r\nDeux" spans indexes 0 to 7, so a length of 8 covers both paragraphs. lR is the routines'
// reply slot, and the write must make it nonzero. After the space is cleared with the caret at 0,
// index 5 lies in "Deux" and still reads 120.
TEST_F(NoteRoutines, SpaceBeforeAndAfterTheParagraphs)
{
    ctl::RichTextBox *b = box("Un\r\nDeux");
    b->setSelStart(0);
    b->setSelLength(8);
    std::int32_t lR = 0;
    EcrireEspAvant(120, lR);
    EXPECT_NE(lR, 0);
    EcrireEspApres(60, lR);
    EXPECT_EQ(LireEspAvant(lR), 120);
    EXPECT_TRUE(lR & ctl::ParaFormat::SpaceBefore) << "one value over the selection";
    EXPECT_EQ(LireEspApres(lR), 60);
    // Only the paragraphs of the selection change.
    b->setSelStart(0);
    b->setSelLength(0);
    EcrireEspAvant(0, lR);
    b->setSelStart(5);
    EXPECT_EQ(LireEspAvant(lR), 120);
}

// Values up to 100 are written as twentieths of a line, so 20 is one line and 100 is five. Larger
// values are written as an exact count of twips. Reading turns the line rules back into
// twentieths: Single gives 20, OneAndHalf 30 and Double 40, while AtLeast gives its stored twips.
TEST_F(NoteRoutines, LineSpacingInTwentiethsOrTwips)
{
    ctl::RichTextBox *b = box("Un\r\nDeux");
    struct Written {
        std::int32_t value;
        std::uint8_t rule;
    };
    const Written written[] = {
        {25, ctl::ParaFormat::Twentieths},
        {100, ctl::ParaFormat::Twentieths}, // five lines
        {101, ctl::ParaFormat::Exactly},    // an exact 101 twips
        {240, ctl::ParaFormat::Exactly},
    };
    std::int32_t lR = 0;
    for (const Written &w : written) {
        EcrireInterligne(w.value, lR);
        EXPECT_EQ(b->paraFormat().lineSpacingRule, w.rule) << w.value;
        EXPECT_EQ(LireInterligne(lR), w.value) << w.value;
    }
    EcrireInterligne(20, lR);
    EXPECT_EQ(LireInterligne(lR), 20) << "single spacing";
    struct Read {
        std::uint8_t rule;
        std::int32_t lineSpacing;
        std::int32_t result;
    };
    const Read read[] = {
        {ctl::ParaFormat::Single, 0, 20},
        {ctl::ParaFormat::OneAndHalf, 0, 30},
        {ctl::ParaFormat::Double, 0, 40},
        {ctl::ParaFormat::AtLeast, 300, 300},
    };
    for (const Read &r : read) {
        ctl::ParaFormat f;
        f.mask = ctl::ParaFormat::LineSpacing;
        f.lineSpacingRule = r.rule;
        f.lineSpacing = r.lineSpacing;
        ASSERT_TRUE(b->setParaFormat(f));
        EXPECT_EQ(LireInterligne(lR), r.result) << int(r.rule);
    }
}

// Mot takes the run of non-delimiters around the caret. In "Bonjour, le monde", index 8 has the
// comma before it and a blank after it, so Mot selects nothing there. Phrase splits only at "."
// and "!", so from 11 it keeps the blank that follows "Un.". Paragraphe and Ligne stop at the line
// break.
TEST_F(NoteRoutines, SelectingAroundTheInsertionPoint)
{
    enum Routine { Mot, Phrase, Paragraphe, Ligne };
    struct Case {
        const char *text;
        int caret;
        Routine routine;
        const char *selected;
    };
    const Case cases[] = {
        {"Bonjour, le monde", 3, Mot, "Bonjour"},              // without the comma
        {"Bonjour, le monde", 0, Mot, "Bonjour"},              // at the very start
        {"Bonjour, le monde", 7, Mot, "Bonjour"},              // on the delimiter: the run before
        {"Bonjour, le monde", 8, Mot, ""},                     // between two delimiters
        {"un\r\ndeux trois", 5, Mot, "deux"},                  // a line break delimits
        {"Un. Deux trois! Quatre", 11, Phrase, " Deux trois"}, // a blank is no delimiter
        {"Un. Deux trois! Quatre", 1, Phrase, "Un"},
        {"ligne un\r\nligne deux\r\nfin", 12, Paragraphe, "ligne deux"},
        {"premier\r\nsecond", 12, Ligne, "second"},
        {"premier\r\nsecond", 0, Ligne, "premier"},
    };
    for (const Case &c : cases) {
        ctl::RichTextBox *b = box(QString::fromUtf8(c.text));
        b->setSelStart(c.caret);
        b->setSelLength(0);
        bool err = false;
        switch (c.routine) {
        case Mot:
            SelMot();
            break;
        case Phrase:
            SelPhrase();
            break;
        case Paragraphe:
            SelParagraphe();
            break;
        case Ligne:
            // Only SelLigne reports a failure, through err; every case expects it to stay false.
            SelLigne(err);
            break;
        }
        EXPECT_EQ(b->SelText(), QString::fromUtf8(c.selected)) << c.text << " @" << c.caret;
        EXPECT_FALSE(err);
    }
}

// The numbers are folder codes: here 5 maps to Documents and 38 to Program Files. An unknown code
// gives an empty path, and RepTemp ends with a separator.
TEST_F(NoteRoutines, SpecialFolders)
{
    EXPECT_EQ(RepSpecial(nullptr, 5), ctl::folderPath(ctl::Folder::Documents));
    EXPECT_EQ(RepSpecial(nullptr, 38), ctl::folderPath(ctl::Folder::ProgramFiles));
    EXPECT_EQ(RepSpecial(nullptr, 9999), "") << "a folder the system does not know";
    EXPECT_EQ(RepTemp(), ctl::folderPath(ctl::Folder::Temporary) + "/");
}

// A stored value that is no number falls back to its own default alone. The height takes 4350
// twips while the width keeps its stored 6000. The top and left were never stored, so they take
// 3250 and 5000 twips.
TEST_F(NoteRoutines, StoredGeometryThatIsNoNumberFallsBackToItsDefault)
{
    ctl::Settings::SaveSetting("ZFenBxRtf", "Essai", "DimRtfH", "haut");
    ctl::Settings::SaveSetting("ZFenBxRtf", "Essai", "DimRtfW", "6000");
    QWidget w;
    restoreWindowGeometry(&w, "Essai");
    EXPECT_EQ(w.height(), ctl::pixelsFromTwipsY(4350));
    EXPECT_EQ(w.width(), ctl::pixelsFromTwipsX(6000));
    EXPECT_EQ(w.pos(), QPoint(ctl::pixelsFromTwipsX(5000), ctl::pixelsFromTwipsY(3250)));
}

// Stored numbers far beyond any screen bring the window back onto the desktop, whole.
TEST_F(NoteRoutines, StoredGeometryBeyondTheScreenIsHeldToIt)
{
    // Every case must leave the whole window rectangle inside the desktop's available area,
    // including values that are huge, negative, infinite or NaN.
    const QRect area = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    struct Case {
        const char *height, *width, *top, *left;
    };
    const Case cases[] = {{"1e30", "1e30", "1e30", "1e30"},
                          {"-1e30", "-1e30", "-1e30", "-1e30"},
                          {"3000", "3000", "1e30", "-1e30"},
                          {"nan", "inf", "-inf", "nan"}};
    for (const Case &c : cases) {
        ctl::Settings::SaveSetting("ZFenBxRtf", "Essai", "DimRtfH", c.height);
        ctl::Settings::SaveSetting("ZFenBxRtf", "Essai", "DimRtfW", c.width);
        ctl::Settings::SaveSetting("ZFenBxRtf", "Essai", "DimRtfT", c.top);
        ctl::Settings::SaveSetting("ZFenBxRtf", "Essai", "DimRtfL", c.left);
        QWidget w;
        restoreWindowGeometry(&w, "Essai");
        EXPECT_TRUE(area.contains(w.geometry())) << c.height << " " << c.top;
    }
}

TEST_F(NoteRoutines, OnlyASisterFileThisWindowWroteGoes)
{
    // A note file the window created, whose note then moves to the other extension (as a
    // conversion does): saving the new file removes the left-over; the host's own does not go.
    QTemporaryDir dir;
    struct Case {
        bool hostOwnsOld;
        bool oldRemains;
    };
    const Case cases[] = {{false, false}, {true, true}};
    for (const Case &c : cases) {
        // When the host owns the old file, it is written before the window sees it. Otherwise the
        // file does not exist yet, and showNote must create it, as the assertion below checks.
        const QString old = dir.filePath(c.hostOwnsOld ? "hote.txt" : "cree.txt");
        if (c.hostOwnsOld) {
            QFile f(old);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("texte du host");
        }
        EtatNote &e = etatNote();
        e.pStrOrchm = old;
        e.EstFichier = true;
        e.CheminFch = old;
        NoteWindow *w = NoteWindow::instance();
        w->showNote();
        ASSERT_TRUE(QFile::exists(old));
        // Cutting the last three characters and adding "rtf" moves cree.txt to cree.rtf, and
        // hote.txt to hote.rtf.
        e.CheminFch = old.left(old.size() - 3) + "rtf";
        e.ExtFch = "rtf";
        w->box()->setText("nouveau");
        ASSERT_TRUE(w->SauveFich(false));
        EXPECT_TRUE(QFile::exists(e.CheminFch));
        EXPECT_EQ(QFile::exists(old), c.oldRemains) << old.toStdString();
        // Each pass ends with the window released, so the second case starts from a fresh
        // instance() call.
        NoteWindow::release();
    }
}

// GRAND (indexes 6 to 10) is set to size 30, while petit keeps the box's own size. Each script
// command must give the same 55-twip offset on both, so the offset does not scale with the font.
// Going from super straight to sub gives -55 and not 0, which shows that each command sets the
// offset rather than adding to it.
TEST_F(NoteRoutines, CharacterOffsetsInTwipsWhateverTheSize)
{
    ctl::RichTextBox *b = box("petit GRAND");
    NoteWindow *w = NoteWindow::instance();
    b->setSelStart(6);
    b->setSelLength(5);
    b->setSelFontSize(30);
    const struct {
        CommandId command;
        std::int32_t offset;
    } steps[] = {
        {CommandId::EdtSubScript, -55},  {CommandId::EdtNoScript, 0},
        {CommandId::EdtSuperScript, 55}, {CommandId::EdtSubScript, -55},
        {CommandId::EdtNoScript, 0},
    };
    for (const std::size_t at : {std::size_t(0), std::size_t(6)}) {
        b->setSelStart(int(at));
        b->setSelLength(5);
        for (const auto &s : steps) {
            w->runCommand(s.command);
            const ctl::CharFormat f = b->charFormat();
            EXPECT_TRUE(f.mask & ctl::CharFormat::Offset);
            EXPECT_EQ(f.offset, s.offset) << "at " << at;
        }
    }
}

// The first Undo, made while the note may change, empties the text and leaves a redo step. With
// LectureSeule set, neither Redo nor Undo touches the text, and clearing the flag lets that same
// Redo through.
TEST_F(NoteRoutines, ANoteThatMayNotChangeTakesNoUndoNorRedo)
{
    ctl::RichTextBox *b = box("");
    NoteWindow *w = NoteWindow::instance();
    b->setSelText(QStringLiteral("un"));
    w->Undo();
    ASSERT_EQ(b->Text(), QString());
    etatNote().LectureSeule = true;
    w->Redo();
    EXPECT_EQ(b->Text(), QString());
    etatNote().LectureSeule = false;
    w->Redo();
    ASSERT_EQ(b->Text(), QStringLiteral("un"));
    etatNote().LectureSeule = true;
    w->Undo();
    EXPECT_EQ(b->Text(), QStringLiteral("un"));
    etatNote().LectureSeule = false;
    // The justification member replies 0 and changes nothing.
    std::int32_t lR = 7;
    const QString rtf = b->TextRTF();
    w->SetParaJustif(lR);
    EXPECT_EQ(lR, 0);
    EXPECT_EQ(b->TextRTF(), rtf);
}

// A note's file that another program rewrites all the time (in place, all A then all B, a byte
// longer each time, the file layer waiting at each piece it reads until the file has been
// written since) is not opened: error 75, as a plain text or as RTF, the note's text as it was.
TEST_F(NoteRoutines, ANoteRewrittenAllTheTimeIsNotOpened)
{
    ctl::RichTextBox *b = box("Texte de la note");
    QTemporaryDir dir;
    for (const bool plain : {true, false}) {
        const QString path = dir.filePath(plain ? "note.txt" : "note.rtf");
        const std::string head = plain ? "" : "{\\rtf1\\ansi ";
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(head + "A"));
        }
        // Each version the writer produces is the head followed by (3 << 20) + w bytes, that is
        // 3,145,728 + w, all 'A' for odd w and all 'B' for even w.
        filewriter::Writer writer(path.toStdString(), filewriter::Mode::Rewrite, [&](long w) {
            return head + std::string(size_t(3 << 20) + size_t(w), w % 2 ? 'A' : 'B');
        });
        ASSERT_TRUE(writer.started());
        int reads = 0;
        // The hook asks the writer, at each read, whether that read fails. It is cleared before
        // the writer stops so that no later file access goes through it.
        ctl::FileLayer::setFaultHook([&](ctl::FileLayer::Operation op, const QString &) {
            return op == ctl::FileLayer::Operation::Read && writer.failBeforePiece(reads);
        });
        // loadNoteFile's failure surfaces as error 75 through errorNumber. Afterwards the box must
        // still hold the text it was given at the start.
        EXPECT_EQ(errorNumber([&] { (void)loadNoteFile(b, path, plain); }), 75) << plain;
        ctl::FileLayer::setFaultHook({});
        EXPECT_TRUE(writer.stop());
        EXPECT_EQ(b->Text(), QStringLiteral("Texte de la note")) << plain;
    }
}

// A document is loaded whole or not at all. A load that fails, here because another program keeps
// writing the file, leaves the box's text, formats, selection, modified state and undo as they
// were, and raises no event; a load that succeeds tells the host what it always has.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cerrno>
#include <chrono>
#include <string>
#include <unistd.h>

#include "boxtest.h"
#include "errornumber.h"
#include "filewriter.h"
#include "heldsave.h"
#include "lockwait.h"
#include "richtext/textfile.h"
#include "system/filelayer.h"

namespace ctl::test {
namespace {

constexpr long kPiece = 1 << 20;

// What a host can see of a box.
struct Seen {
    QString text;
    QString rtf;
    int selStart;
    int selLength;
    bool modified;
    bool canUndo;
    bool operator==(const Seen &) const = default;
};

Seen seen(RichTextBox &box)
{
    return {
        box.Text(),   box.TextRTF(), box.SelStart(), box.SelLength(), box.document()->isModified(),
        box.canUndo()};
}

// The events the box raises while it lives, each with what a handler would find then.
class EventLog {
public:
    explicit EventLog(RichTextBox &box)
        : m_change(QObject::connect(&box, &RichTextBox::Change, &box,
                                    [this, &box] { events.append("Change " + box.Text()); })),
          m_selChange(QObject::connect(&box, &RichTextBox::SelChange, &box, [this, &box] {
              events.append(
                  QStringLiteral("SelChange %1 %2").arg(box.SelStart()).arg(box.SelLength()));
          }))
    {}
    ~EventLog()
    {
        QObject::disconnect(m_change);
        QObject::disconnect(m_selChange);
    }
    EventLog(const EventLog &) = delete;
    EventLog &operator=(const EventLog &) = delete;

    QStringList events;

private:
    QMetaObject::Connection m_change;
    QMetaObject::Connection m_selChange;
};

std::string letters(long write, long size)
{
    return std::string(size_t(size), write % 2 ? 'A' : 'B');
}

class LoadWhole : public BoxTest {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The journal a save into the document cut short left beside it, if any.
    QString journal() const
    {
        const QStringList found =
            QDir(dir.path()).entryList({".ctl~document.*.journal"}, QDir::Files | QDir::Hidden);
        return found.isEmpty() ? QString() : dir.filePath(found.first());
    }
    QTemporaryDir dir;
};

// Another program writes the file all the time: rewritten in place (all A, then all B, a byte
// longer each time, three pieces and more) or appended to from one byte on. The file layer
// waits at each piece it reads until the file has been written since, so every reading sees it
// change: each load fails with error 75 after its tries, in a bounded count of whole-piece
// reads, and the box is as it was, without an event.
TEST_F(LoadWhole, AFailedLoadLeavesTheBoxAsItWas)
{
    struct Case {
        const char *name;
        short type; // RichTextBox::RtfFile or TextFile
        filewriter::Mode mode;
    };
    const Case cases[] = {
        {"text rewritten", RichTextBox::TextFile, filewriter::Mode::Rewrite},
        {"RTF rewritten", RichTextBox::RtfFile, filewriter::Mode::Rewrite},
        {"text appended to", RichTextBox::TextFile, filewriter::Mode::Append},
        {"RTF appended to", RichTextBox::RtfFile, filewriter::Mode::Append},
    };
    for (const Case &c : cases) {
        const QString file = path("document");
        const bool rtf = c.type == RichTextBox::RtfFile;
        const std::string head = rtf ? "{\\rtf1\\ansi " : "";
        const bool rewrite = c.mode == filewriter::Mode::Rewrite;
        ASSERT_TRUE(FileLayer::writeFile(file, QByteArray::fromStdString(head + "A")));
        filewriter::Writer writer(
            file.toStdString(), c.mode,
            [&](long write) {
                return rewrite ? head + letters(write, 3 * kPiece + write) : letters(write, 4096);
            },
            rewrite ? 0 : 1000);
        ASSERT_TRUE(writer.started()) << c.name;

        box->setText(QStringLiteral("Avant le chargement\r\nseconde ligne"));
        select(25, 0);
        box->setSelAlignment(2); // the last paragraph centred: a text load adds after it
        select(6, 2);
        box->setSelText(QStringLiteral("à"));
        select(3, 5);
        const Seen before = seen(*box);
        EventLog log(*box);

        int reads = 0;
        FileLayer::setFaultHook([&](FileLayer::Operation op, const QString &) {
            return op == FileLayer::Operation::Read && writer.failBeforePiece(reads);
        });
        const int number = errorNumber([&] { box->LoadFile(file, c.type); });
        FileLayer::setFaultHook({});
        const long size = QFileInfo(file).size();
        EXPECT_TRUE(writer.stop()) << c.name;

        EXPECT_EQ(number, 75) << c.name;
        // Three tries, each of two passes (text) or one (RTF), of whole pieces up to a piece past
        // the size the file had.
        EXPECT_LE(reads, 3 * 2 * (2 + size / kPiece)) << c.name;
        EXPECT_TRUE(seen(*box) == before) << c.name << ": " << box->Text().left(40).toStdString();
        EXPECT_TRUE(log.events.isEmpty())
            << c.name << ": " << log.events.join(u'|').left(80).toStdString();
        ASSERT_TRUE(QFile::remove(file));
    }
}

// A text file whose reading fails while its text is already coming in (a failing disk, part way
// through the second pass): the text added goes, and the box keeps its text, formats, selection and
// modified state, without an event. Its undo steps do not survive: the text comes in without any.
TEST_F(LoadWhole, ATextLoadFailingPartWayLeavesTheBoxAsItWas)
{
    const QString file = path("document.txt");
    QByteArray bytes;
    while (bytes.size() < 3 * kPiece)
        bytes += "Caf\xE9 du matin, ligne apr\xE8s ligne\r\n";
    ASSERT_TRUE(FileLayer::writeFile(file, bytes));
    for (const bool modified : {false, true}) {
        box->setText(QStringLiteral("Avant le chargement\r\nseconde ligne"));
        select(25, 0);
        box->setSelAlignment(2); // the last paragraph centred: the text comes in after it
        select(3, 5);
        box->document()->setModified(modified);
        Seen before = seen(*box);
        before.canUndo = false;
        EventLog log(*box);
        // The first pass reads four pieces (the last one empty); the second fails at its third.
        int reads = 0;
        FileLayer::setFaultHook(
            [&](FileLayer::Operation op, const QString &) {
                return op == FileLayer::Operation::Read && ++reads == 7;
            },
            EIO);
        EXPECT_EQ(errorNumber([&] { box->LoadFile(file, RichTextBox::TextFile); }), 75);
        FileLayer::setFaultHook({});
        EXPECT_EQ(reads, 7) << "failed in the second pass";
        EXPECT_TRUE(seen(*box) == before) << modified << ": " << box->Text().left(40).toStdString();
        EXPECT_TRUE(log.events.isEmpty()) << log.events.join(u'|').left(80).toStdString();
        // And the next load of the file takes it whole.
        EXPECT_EQ(errorNumber([&] { box->LoadFile(file, RichTextBox::TextFile); }), 0);
        EXPECT_TRUE(box->Text() == TextFile::decode(bytes).text);
    }
}

// A load that succeeds tells the host what it always has, as it did when the document changed
// while the file was read: for RTF, SelChange for the caret the emptied document moves, Change for
// the emptied document, Change for the full one, then SelChange for the caret at the start; for a
// text file, Change for the full document, then SelChange.
TEST_F(LoadWhole, ALoadTellsTheHostAsItAlwaysHas)
{
    struct Case {
        const char *name;
        short type;
        QByteArray bytes;
        QStringList events;
    };
    const QString full = QStringLiteral("Change Bonjour\r\nle monde");
    const QString caret = QStringLiteral("SelChange 0 0");
    const Case cases[] = {
        {"text", RichTextBox::TextFile, "Bonjour\r\nle monde", {full, caret}},
        {"RTF",
         RichTextBox::RtfFile,
         "{\\rtf1\\ansi Bonjour\\par le monde}",
         {caret, QStringLiteral("Change "), full, caret}},
        {"empty text", RichTextBox::TextFile, "", {QStringLiteral("Change "), caret}},
    };
    for (const Case &c : cases) {
        const QString file = path("document");
        ASSERT_TRUE(FileLayer::writeFile(file, c.bytes));
        box->setText(QStringLiteral("Avant le chargement"));
        select(3, 5);
        EventLog log(*box);
        EXPECT_EQ(errorNumber([&] { box->LoadFile(file, c.type); }), 0) << c.name;
        EXPECT_EQ(log.events.join(u'|').toStdString(), c.events.join(u'|').toStdString()) << c.name;
    }
}

// A save into the document (the file having two names, so written in place) held inside its
// write: a load waits for the saver's lock and, held back past its wait, fails with error 75 whose
// description says the file is in use. Cut short (its saver killed there), it left new bytes over
// the old ones, and the old ones in the journal beside the file: the load puts them back and
// loads the old document where it may write the file; a read-only file (which even the
// superuser may not write) fails the load with error 75, whose description names the journal.
// A failed load leaves the box as it was, without an event.
TEST_F(LoadWhole, ALoadDuringASaveOrAfterOneCutShort)
{
    enum class Save { Held, CutShort, CutShortReadOnly };
    struct Case {
        const char *name;
        short type;
        Save save;
    };
    const Case cases[] = {
        {"text, during the save", RichTextBox::TextFile, Save::Held},
        {"RTF, during the save", RichTextBox::RtfFile, Save::Held},
        {"text, after", RichTextBox::TextFile, Save::CutShort},
        {"RTF, after", RichTextBox::RtfFile, Save::CutShort},
        {"text, after, read-only", RichTextBox::TextFile, Save::CutShortReadOnly},
        {"RTF, after, read-only", RichTextBox::RtfFile, Save::CutShortReadOnly},
    };
    const LockWait shortWait(std::chrono::milliseconds(200));
    for (const Case &c : cases) {
        const QString file = path("document");
        const QString second = path("second");
        const bool rtf = c.type == RichTextBox::RtfFile;
        const QByteArray old =
            rtf ? "{\\rtf1\\ansi ancien contenu du document}" : "ancien contenu du document";
        ASSERT_TRUE(FileLayer::writeFile(file, old)) << c.name;
        ASSERT_EQ(
            ::link(QFile::encodeName(file).constData(), QFile::encodeName(second).constData()), 0)
            << c.name;
        HeldSave save([] { return true; }, file, rtf ? "{\\rtf1 neuf}" : "neuf");
        ASSERT_TRUE(save.held()) << c.name;
        if (c.save != Save::Held) {
            save.kill();
            ASSERT_FALSE(journal().isEmpty()) << c.name;
        }
        if (c.save == Save::CutShortReadOnly) {
            ASSERT_TRUE(FileLayer::setReadOnly(file, true)) << c.name;
        }
        box->setText(QStringLiteral("Avant le chargement"));
        const Seen before = seen(*box);
        EventLog log(*box);
        int number = 0;
        QString description;
        try {
            box->LoadFile(file, c.type);
        } catch (const AutomationError &e) {
            number = e.number();
            description = e.description();
        }
        switch (c.save) {
        case Save::Held:
            EXPECT_EQ(number, 75) << c.name;
            EXPECT_TRUE(description.contains(QStringLiteral("en cours d'utilisation")))
                << c.name << ": " << description.toStdString();
            break;
        case Save::CutShort:
            EXPECT_EQ(number, 0) << c.name << ": " << description.toStdString();
            EXPECT_EQ(box->Text(), QStringLiteral("ancien contenu du document")) << c.name;
            EXPECT_EQ(QFile(file).size(), old.size()) << c.name;
            EXPECT_TRUE(journal().isEmpty()) << c.name;
            break;
        case Save::CutShortReadOnly:
            EXPECT_EQ(number, 75) << c.name;
            EXPECT_FALSE(journal().isEmpty()) << c.name;
            EXPECT_TRUE(description.contains(journal()))
                << c.name << ": " << description.toStdString();
            break;
        }
        if (number != 0) {
            EXPECT_TRUE(seen(*box) == before) << c.name;
            EXPECT_TRUE(log.events.isEmpty()) << c.name;
        }
        if (c.save == Save::Held) {
            EXPECT_EQ(save.letGo(false), "written") << c.name;
        }
        ASSERT_TRUE(FileLayer::setReadOnly(file, false));
        ASSERT_TRUE(QFile::remove(file) && QFile::remove(second));
        QFile::remove(journal());
    }
}

// A file the system reports as empty and that never ends (/proc/self/pagemap) is read only as far
// as such files go, then refused with error 75 and the reason; the box is as it was, without an
// event.
TEST_F(LoadWhole, AFileThatNeverEndsIsRefusedWithItsReason)
{
    const QString file = QStringLiteral("/proc/self/pagemap");
    ASSERT_EQ(QFileInfo(file).size(), 0) << "reported empty";
    for (const short type : {RichTextBox::TextFile, RichTextBox::RtfFile}) {
        box->setText(QStringLiteral("Avant le chargement\r\nseconde ligne"));
        select(3, 5);
        const Seen before = seen(*box);
        EventLog log(*box);
        int number = 0;
        QString description;
        try {
            box->LoadFile(file, type);
        } catch (const AutomationError &e) {
            number = e.number();
            description = e.description();
        }
        EXPECT_EQ(number, 75) << type;
        EXPECT_TRUE(description.contains(QStringLiteral("sans finir")) &&
                    description.contains(QStringLiteral("Mo")))
            << type << ": " << description.toStdString();
        EXPECT_TRUE(seen(*box) == before) << type;
        EXPECT_TRUE(log.events.isEmpty()) << type;
    }
}

} // namespace
} // namespace ctl::test

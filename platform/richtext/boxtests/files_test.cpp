#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>
#include <sys/stat.h>

#include "boxtest.h"
#include "core/automationerror.h"
#include "errornumber.h"

namespace ctl::test {
namespace {

class FilesTest : public BoxTest {
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QTemporaryDir dir;
};

TEST_F(FilesTest, TextFilesLoadAndSaveInTheirEncoding)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"ansi.txt", QByteArray("caf\xE9 \x80\r\nx"), QStringLiteral("café €\r\nx")},
        {"utf8.txt", QByteArray("caf\xC3\xA9 \xE2\x82\xAC\r\nx"), QStringLiteral("café €\r\nx")},
        {"mark.txt", QByteArray("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9"), QStringLiteral("été")},
        {"ascii.txt", QByteArray("plain\r\n"), QStringLiteral("plain\r\n")},
        {"bad-utf8.txt", QByteArray("\xC3\x28"), QStringLiteral("Ã(")},
    };
    for (const Case &c : cases) {
        const QString path = write(c.name, c.bytes);
        box->LoadFile(path, RichTextBox::TextFile);
        EXPECT_EQ(box->Text(), c.text) << c.name;
        EXPECT_EQ(box->FileName(), path);
        const QString copy = dir.filePath(QString("copy-") + c.name);
        box->SaveFile(copy, RichTextBox::TextFile);
        EXPECT_EQ(read(copy), c.bytes) << c.name;
    }
}

// A text read as Windows-1252 keeps characters that code page lacks: it is saved as UTF-8, and
// reads back the same.
TEST_F(FilesTest, TextThatWindows1252CannotHoldIsSavedAsUtf8)
{
    const QString path = write("ansi.txt", QByteArray("caf\xE9"));
    box->LoadFile(path, RichTextBox::TextFile);
    struct Case {
        QString text;
        QByteArray saved;
    } cases[] = {
        {QStringLiteral("café €"), QByteArray("caf\xE9 \x80")},
        {QStringLiteral("Łódź 中文"), QStringLiteral("Łódź 中文").toUtf8()},
        {QStringLiteral("é 😀"), QStringLiteral("é 😀").toUtf8()},
    };
    for (const Case &c : cases) {
        box->setText(c.text);
        box->SaveFile(path, RichTextBox::TextFile);
        EXPECT_EQ(read(path), c.saved) << c.text.toStdString();
        box->LoadFile(path, RichTextBox::TextFile);
        EXPECT_EQ(box->Text(), c.text);
    }
}

// Windows-1252 bytes that happen to be valid UTF-8 would read back as other letters: such a
// text is saved as UTF-8 behind a mark, and reads back as written.
TEST_F(FilesTest, TextWhoseCodePageBytesReadAsUtf8IsSavedWithAMark)
{
    const QString ansi = write("ansi.txt", QByteArray("caf\xE9"));
    const QString path = dir.filePath("saved.txt");
    for (const QString &text : {QStringLiteral("Ã©tÃ©"), QStringLiteral("Lâ€™Ã©tÃ©")}) {
        box->LoadFile(ansi, RichTextBox::TextFile);
        box->setText(text);
        box->SaveFile(path, RichTextBox::TextFile);
        EXPECT_EQ(read(path), QByteArray("\xEF\xBB\xBF") + text.toUtf8()) << text.toStdString();
        box->setText("other");
        box->LoadFile(path, RichTextBox::TextFile);
        EXPECT_EQ(box->Text(), text);
    }
}

// A FIFO or a device where a file is expected is refused at once, and the text stays.
TEST_F(FilesTest, OnlyRegularFilesLoad)
{
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    box->setText("kept");
    for (const QString &path : {fifo, QStringLiteral("/dev/zero"), dir.path()})
        for (const auto type : {RichTextBox::RtfFile, RichTextBox::TextFile}) {
            EXPECT_EQ(errorNumber([&] { box->LoadFile(path, type); }), 75) << path.toStdString();
            EXPECT_EQ(box->Text(), "kept");
        }
}

TEST_F(FilesTest, LineEndsOfTextFilesBecomeParagraphs)
{
    box->LoadFile(write("ends.txt", "a\nb\rc\r\nd"), RichTextBox::TextFile);
    EXPECT_EQ(box->Text(), "a\r\nb\r\nc\r\nd");
}

TEST_F(FilesTest, RtfFilesLoadAndSave)
{
    const QString path =
        write("doc.rtf",
              "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\li720\\b bold\\b0  text\\par second}");
    box->LoadFile(path); // RTF by default
    EXPECT_EQ(box->Text(), "bold text\r\nsecond");
    EXPECT_EQ(box->SelIndent(), QVariant(720));
    box->SaveFile(dir.filePath("out.rtf"));
    RichTextBox other;
    other.LoadFile(dir.filePath("out.rtf"), RichTextBox::RtfFile);
    EXPECT_EQ(other.Text(), box->Text());
    other.setSelLength(4);
    EXPECT_EQ(other.SelBold(), QVariant(true));
}

// Half of a surrogate pair alone has no bytes that read back as it (RTF reads its Unicode word
// back as U+FFFD): a save refuses it with error 5 and leaves the file as it was.
TEST_F(FilesTest, TextThatNoEncodingHoldsIsRefused)
{
    const QString kept = write("kept.txt", "old content");
    const QString lone[] = {"a" + QString(QChar(0xD800)) + "b", QString(QChar(0xDC00)),
                            "x" + QString(QChar(0xDBFF))};
    for (const QString &text : lone)
        for (const auto type : {RichTextBox::TextFile, RichTextBox::RtfFile}) {
            box->setText(text);
            EXPECT_EQ(errorNumber([&] { box->SaveFile(kept, type); }), 5);
            EXPECT_EQ(read(kept), "old content");
        }
    // A whole pair is one character, written as it is.
    box->setText(QStringLiteral("é 😀"));
    box->SaveFile(kept, RichTextBox::TextFile);
    EXPECT_EQ(read(kept), QStringLiteral("é 😀").toUtf8());
}

// The refusal names the character as the box counts it (a paragraph break is two), in RTF as in
// text, wherever the half stands: in a later paragraph, a bulleted one, a bold run.
TEST_F(FilesTest, ARefusalNamesTheCharacterWhereTheBoxHasIt)
{
    const QString kept = write("kept.rtf", "old content");
    const QChar high(0xD83D);
    struct Case {
        const char *what;
        QString text;
        int start, length; // the characters formatted
        std::function<void()> format;
    } cases[] = {
        {"third paragraph", QString("un\r\ndeux\r\ntrois ") + high + " fin", 0, 0, [] {}},
        {"bulleted paragraph", QString("un\r\ndeux ") + high, 4, 5,
         [&] { box->setSelBullet(true); }},
        {"bold run", QString("un\r\ndeux ") + high + QChar(0xDE00) + high, 10, 2,
         [&] { box->setSelBold(true); }},
    };
    for (const Case &c : cases) {
        box->setText(c.text);
        select(c.start, c.length);
        c.format();
        const QString reason = TextFile::refusal(box->Text());
        ASSERT_FALSE(reason.isEmpty()) << c.what;
        for (const auto type : {RichTextBox::RtfFile, RichTextBox::TextFile}) {
            try {
                box->SaveFile(kept, type);
                ADD_FAILURE() << c.what << ": saved";
            } catch (const AutomationError &e) {
                EXPECT_EQ(e.number(), 5) << c.what;
                EXPECT_EQ(e.description(), reason) << c.what << ", file type " << type;
            }
            EXPECT_EQ(read(kept), "old content") << c.what;
        }
    }
}

// A text save is made from the document's paragraphs, not from its Text: whatever the document
// holds (many paragraphs, manual and empty lines, a table, a picture, characters the file's code
// page lacks far down, the mark's own character first, half a pair before a break), in every
// encoding a file can have, the bytes are those of the box's Text, and a refusal is its refusal.
TEST_F(FilesTest, ATextSaveHoldsTheBoxTextInTheFileEncoding)
{
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("ligne %1 : café à 3 € ").arg(i) + QString(i % 7, QChar(u'x'));
    const QString many = lines.join(QStringLiteral("\r\n"));
    const QChar high(0xD83D);
    const QString table =
        QStringLiteral("{\\rtf1\\ansi avant\\par\\trowd\\cellx1000\\cellx2000 un\\cell "
                       "deux\\cell\\row\\pard apr\\'e8s}");
    struct Document {
        const char *what;
        std::function<void()> set;
    };
    const Document documents[] = {
        {"empty", [&] { box->setText(QString()); }},
        {"many paragraphs", [&] { box->setText(many); }},
        {"many paragraphs, then one the code page lacks",
         [&] { box->setText(many + QStringLiteral("\r\nŁódź 中文")); }},
        {"many paragraphs, then bytes that read as UTF-8",
         [&] { box->setText(many + QStringLiteral("\r\nÃ©tÃ©")); }},
        {"manual and empty lines", [&] { box->setText(QStringLiteral("a\vb\r\n\r\n\vc\v\r\n")); }},
        {"the mark's character first", [&] { box->setText(QStringLiteral("\uFEFFa\r\nb")); }},
        {"a table", [&] { box->setTextRTF(table); }},
        {"a picture",
         [&] {
             box->setText(QStringLiteral("avant\r\naprès"));
             QImage image(4, 4, QImage::Format_RGB32);
             image.fill(Qt::red);
             QTextCursor(box->document()->findBlockByNumber(1)).insertImage(image);
         }},
        {"half a pair before a break",
         [&] { box->setText(many + QStringLiteral("\r\nfin ") + high + QStringLiteral("\r\nx")); }},
        {"half a pair before a manual line",
         [&] { box->setText(QStringLiteral("un\r\ndeux ") + high + QStringLiteral("\vtrois")); }},
        {"half a pair last", [&] { box->setText(QStringLiteral("un\r\n") + high); }},
    };
    const QByteArray files[] = {"caf\xE9", "caf\xC3\xA9",
                                "\xEF\xBB\xBF"
                                "caf\xC3\xA9",
                                "\xEF\xBB\xBF"
                                "caf\xE9"};
    const QString saved = dir.filePath("saved.txt");
    for (const QByteArray &file : files) {
        box->LoadFile(write("encoding.txt", file), RichTextBox::TextFile);
        const TextFile::Encoding encoding = box->textEncoding();
        for (const Document &d : documents) {
            write("saved.txt", "old content");
            d.set();
            const std::string what =
                std::string(d.what) + ", encoding " + std::to_string(int(encoding));
            ASSERT_EQ(box->textEncoding(), encoding) << what;
            EXPECT_EQ(box->Text().size(), box->textLength()) << what;
            const QString reason = TextFile::refusal(box->Text());
            try {
                box->SaveFile(saved, RichTextBox::TextFile);
                EXPECT_TRUE(reason.isEmpty()) << what << ": saved";
                EXPECT_EQ(read(saved), TextFile::encode(box->Text(), encoding)) << what;
                EXPECT_EQ(TextFile::decode(read(saved)).text, box->Text()) << what;
            } catch (const AutomationError &e) {
                EXPECT_EQ(e.number(), 5) << what;
                EXPECT_EQ(e.description(), reason) << what;
                EXPECT_EQ(read(saved), "old content") << what;
            }
        }
    }
}

TEST_F(FilesTest, FailuresRaiseErrorsAndLeaveFilesIntact)
{
    EXPECT_EQ(errorNumber([&] { box->LoadFile(dir.filePath("missing.rtf")); }), 53);
    EXPECT_EQ(errorNumber([&] { box->LoadFile(dir.path(), 1); }), 75); // a folder
    const QString notRtf = write("note.doc", "plain words");
    EXPECT_EQ(errorNumber([&] { box->LoadFile(notRtf, 0); }), 321);
    EXPECT_EQ(errorNumber([&] { box->LoadFile(notRtf, 2); }), 380);

    const QString kept = write("kept.txt", "old content");
    box->setText("new");
    // A file where a folder should be: nothing can be written under it.
    EXPECT_EQ(errorNumber([&] { box->SaveFile(kept + "/inner.txt", 1); }), 75);
    EXPECT_EQ(read(kept), "old content");
}

// A long RTF document read into the box, from a file or as TextRTF, leaves the cursor at the
// start with only the text at the top laid out: the rest waits until the screen needs it, and
// then shows as it should.
TEST_F(FilesTest, ReadingRtfLaysOutOnlyTheTop)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int p = 0; p < 3000; ++p)
        rtf += "Paragraph " + QByteArray::number(p) + " of the long note.\\par\r\n";
    rtf += "The end.}";
    const QString path = write("long.rtf", rtf);
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"LoadFile", [&] { box->LoadFile(path, RichTextBox::RtfFile); }},
        {"TextRTF", [&] { box->setTextRTF(QString::fromLatin1(rtf)); }},
    };
    for (const auto &[name, read] : ways) {
        box->setText(QStringLiteral("before"));
        box->setSelStart(3);
        read();
        const QTextDocument *document = box->document();
        EXPECT_EQ(box->SelStart(), 0) << name;
        EXPECT_EQ(box->SelLength(), 0) << name;
        EXPECT_EQ(document->blockCount(), 3001) << name;
        const QTextLayout *last = document->lastBlock().layout();
        EXPECT_EQ(last->lineCount(), 0) << name << ": the whole text was laid out";
        EXPECT_EQ(document->lastBlock().text(), QStringLiteral("The end.")) << name;
        box->setSelStart(box->textLength());
        box->setSelStart(0);
        EXPECT_GT(last->lineCount(), 0) << name;
    }
}

} // namespace
} // namespace ctl::test

// Text files are loaded piece by piece: the pieces decode as the whole file would, and a large
// document costs bounded memory.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "boxtest.h"
#include "richtext/boxpositions.h"
#include "richtext/textfile.h"
#include "richtext/textpieces.h"
#include "system/filelayer.h"

namespace ctl::test {
namespace {

// Decodes `bytes` cut into pieces of `size` bytes, as a load does.
TextFile::Decoded inPieces(const QByteArray &bytes, qsizetype size)
{
    TextPieceDecoder decoder;
    for (qsizetype at = 0; at < bytes.size(); at += size)
        decoder.scan(QByteArrayView(bytes).sliced(at, std::min(size, bytes.size() - at)));
    QString text;
    for (qsizetype at = 0; at < bytes.size(); at += size)
        decoder.decode(QByteArrayView(bytes).sliced(at, std::min(size, bytes.size() - at)), &text);
    return {text, decoder.encoding()};
}

// Wherever the pieces are cut, even inside a character or the byte-order mark, the text and
// the encoding are those of the whole file.
TEST(TextPieces, DecodeAsTheWholeFile)
{
    const QByteArray cases[] = {
        "",
        "plain ASCII\r\n",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 fin", // UTF-8 of 2, 3 and 4 bytes
        "\xEF\xBB\xBF"
        "avec marque \xC3\xA9\xEF\xBB\xBF", // a mark, and a second kept
        "\xEF\xBB\xBF"
        "ascii after the mark",
        "caf\xE9 \x80 Windows-1252", // not UTF-8
        "\xEF\xBB\xBF"
        "caf\xE9 behind a mark",
        "caf\xC3\xA9 then \xC3",  // UTF-8 cut at the end
        "\xC3\xA9\xE9",           // valid, then not
        "\xE2\x82",               // only a cut sequence
        "\xED\xA0\x80 surrogate", // no UTF-8
    };
    for (const QByteArray &bytes : cases) {
        const TextFile::Decoded whole = TextFile::decode(bytes);
        for (qsizetype size : {1, 2, 3, 4, 5, 7, 64}) {
            const TextFile::Decoded pieces = inPieces(bytes, size);
            EXPECT_EQ(pieces.text, whole.text) << bytes.toHex().toStdString() << " by " << size;
            EXPECT_EQ(pieces.encoding, whole.encoding)
                << bytes.toHex().toStdString() << " by " << size;
        }
    }
}

// A CR LF split between two pieces is one paragraph break.
TEST(TextPieces, LineEndsSplitBetweenPiecesBreakOnce)
{
    const QString text = QStringLiteral("a\r\nb\rc\nd\r\n\r\ne\vf");
    for (qsizetype cut = 0; cut <= text.size(); ++cut) {
        QString first = text.left(cut);
        QString second = text.mid(cut);
        bool afterCr = false;
        first.truncate(BoxPositions::fromBoxTextInPlace(first.data(), first.size(), &afterCr));
        second.truncate(BoxPositions::fromBoxTextInPlace(second.data(), second.size(), &afterCr));
        EXPECT_EQ(first + second, BoxPositions::fromBoxText(text)) << cut;
    }
}

class TextLoad : public BoxTest {
protected:
    QTemporaryDir dir;
};

long residentKb()
{
    long pages = 0;
    long resident = 0;
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// A 200 MB text document loads with its peak memory under three times its size: the file is
// never held whole, nor its text copied whole, beside the document's own copy. Measured in a
// process of its own (the memory test entry), where the sanitizer keeps no freed memory.
TEST_F(TextLoad, ALargeDocumentCostsBoundedMemory)
{
    if (!qEnvironmentVariableIsSet("CTL_MEASURE_MEMORY"))
        GTEST_SKIP() << "measured alone, by its own test entry";
    const QString path = dir.filePath(QStringLiteral("grand.txt"));
    // Paragraphs of prose, in Windows-1252 (each costs the document some bytes of its own).
    QByteArray paragraph;
    while (paragraph.size() < 2000)
        paragraph += "Le petit \xE9t\xE9 de la Saint-Martin revient chaque ann\xE9"
                     "e. ";
    paragraph += "\r\n";
    constexpr qint64 kSize = 200'000'000;
    qint64 paragraphs = 0;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (qint64 written = 0; written < kSize; written += paragraph.size(), ++paragraphs)
            ASSERT_EQ(file.write(paragraph), paragraph.size());
    }
    const qint64 size = QFileInfo(path).size();

    const long before = residentKb();
    box->LoadFile(path, RichTextBox::TextFile);
    rusage usage{};
    ASSERT_EQ(::getrusage(RUSAGE_SELF, &usage), 0);
    const qint64 grown = (qint64(usage.ru_maxrss) - before) * 1024;
    RecordProperty("grown_per_byte_of_file", QString::number(double(grown) / size).toStdString());
    EXPECT_LT(grown, 3 * size) << "grew by " << grown / 1000000 << " MB for " << size / 1000000
                               << " MB";

    EXPECT_EQ(box->document()->blockCount(), paragraphs + 1)
        << "every paragraph, then an empty one";
    EXPECT_EQ(box->document()->firstBlock().text(), TextFile::decode(paragraph.chopped(2)).text);
}

// A text file written over in place while the box reads it (here between two pieces of the
// second pass, when part of it is already in the document) loads anew, whole: the text is the
// new file's, in the new file's own encoding, with nothing of the old one.
TEST_F(TextLoad, AFileWrittenOverWhileLoadedLoadsAnew)
{
    const QString path = dir.filePath(QStringLiteral("texte.txt"));
    QByteArray old;
    QByteArray fresh;
    while (old.size() < (1 << 20) + 100) {  // two pieces
        old += "Caf\xE9 du matin\r\n";      // Windows-1252
        fresh += "Th\xC3\xA9 du soir!\r\n"; // UTF-8, as long
    }
    ASSERT_EQ(old.size(), fresh.size());
    const auto put = [&](const QByteArray &bytes) {
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    };
    put(fresh);
    box->LoadFile(path, RichTextBox::TextFile);
    const QString expected = box->Text();
    ASSERT_TRUE(expected.startsWith(QStringLiteral("Th\u00e9 du soir!\r\n")));

    put(old);
    int reads = 0;
    // Two reads make the first pass; the fourth comes after the second pass's first piece.
    FileLayer::setFaultHook([&](FileLayer::Operation op, const QString &) {
        if (op == FileLayer::Operation::Read && ++reads == 4)
            put(fresh);
        return false;
    });
    box->LoadFile(path, RichTextBox::TextFile);
    FileLayer::setFaultHook({});
    EXPECT_GT(reads, 4) << "read again";
    EXPECT_TRUE(box->Text() == expected);
}

// A text loaded into a box on a form that is not shown, however long its lines, is not laid out:
// the layout does nothing until the box is shown, and then shows the whole text.
TEST_F(TextLoad, ABoxNotShownLaysNothingOut)
{
    const QString path = dir.filePath(QStringLiteral("ligne.txt"));
    QByteArray line;
    while (line.size() < 5000)
        line += "abcdefghijklmnopqrstuvwxyz";
    ASSERT_TRUE(FileLayer::writeFile(path, line + "\r\nfin"));
    QWidget form;
    auto *hidden = new RichTextBox(&form);
    hidden->resize(400, 300);
    hidden->show(); // placed on the form, as a host places a control
    hidden->setText(QStringLiteral("avant"));
    int layouts = 0;
    QObject::connect(hidden->document()->documentLayout(), &QAbstractTextDocumentLayout::update,
                     hidden, [&] { ++layouts; });
    hidden->LoadFile(path, RichTextBox::TextFile);
    EXPECT_EQ(layouts, 0);
    EXPECT_EQ(hidden->Text(), QString::fromLatin1(line + "\r\nfin"));

    form.show();
    QApplication::processEvents();
    EXPECT_GT(layouts, 0);
    EXPECT_GT(hidden->document()->firstBlock().layout()->lineCount(), 1) << "wrapped at the box";
}

} // namespace
} // namespace ctl::test

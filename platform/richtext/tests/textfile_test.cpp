// Plain text files: what is written reads back as the text, in whichever encoding the file had.

#include <QStringList>
#include <gtest/gtest.h>

#include "richtext/textfile.h"

using namespace ctl;

namespace {

using Encoding = TextFile::Encoding;

const QByteArray kMark("\xEF\xBB\xBF");

// Texts whose Windows-1252 bytes are valid UTF-8 (so would read back as other letters), texts
// that code page holds or lacks, and a text that starts with a byte-order mark of its own.
const QString kTexts[] = {
    QStringLiteral("Ã©tÃ©"),       QStringLiteral("Lâ€™Ã©tÃ©"),    QStringLiteral("Ã"),
    QStringLiteral("café €\r\nx"), QStringLiteral("plain"),        QString(),
    QStringLiteral("Łódź 中文"),   QStringLiteral("\uFEFFmarqué"),
};

TEST(TextFile, EveryTextReadsBackAsWrittenInEveryEncoding)
{
    for (const Encoding encoding : {Encoding::Windows1252, Encoding::Utf8, Encoding::Utf8WithMark,
                                    Encoding::Windows1252WithMark})
        for (const QString &text : kTexts)
            EXPECT_EQ(TextFile::decode(TextFile::encode(text, encoding)).text, text)
                << text.toStdString() << " in encoding " << int(encoding);
}

// A text the code page gives back as written keeps its one byte per character; one that would
// read back as other letters is written as UTF-8 behind a mark.
TEST(TextFile, Windows1252IsKeptWhereItReadsBack)
{
    struct Case {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("café €"), QByteArray("caf\xE9 \x80")},
        {QStringLiteral("Ã©tÃ©"), kMark + QStringLiteral("Ã©tÃ©").toUtf8()},
        {QStringLiteral("Lâ€™Ã©tÃ©"), kMark + QStringLiteral("Lâ€™Ã©tÃ©").toUtf8()},
        {QStringLiteral("Ã("), QByteArray("\xC3(")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextFile::encode(c.text, Encoding::Windows1252), c.bytes) << c.text.toStdString();
}

// A mark is taken off before the encoding is chosen: the rest decides between UTF-8 and the
// code page, and no mark is left at the head of the text. Written back unchanged, the text
// gives the file's own bytes, its mark included.
TEST(TextFile, AMarkIsDroppedBeforeTheEncodingIsChosen)
{
    struct Case {
        QByteArray bytes;
        QString text;
        Encoding encoding;
    } cases[] = {
        {kMark + "[STRING]\r\nstrOk=Valid\xE9", QStringLiteral("[STRING]\r\nstrOk=Validé"),
         Encoding::Windows1252WithMark},
        {kMark + "\xC3\xA9t\xC3\xA9", QStringLiteral("été"), Encoding::Utf8WithMark},
        {kMark + "[STRING]", QStringLiteral("[STRING]"), Encoding::Utf8WithMark},
        {kMark, QString(), Encoding::Utf8WithMark},
        {kMark + kMark + "x", QStringLiteral("\uFEFFx"), Encoding::Utf8WithMark},
        {QByteArray("caf\xE9"), QStringLiteral("café"), Encoding::Windows1252},
    };
    for (const Case &c : cases) {
        const TextFile::Decoded d = TextFile::decode(c.bytes);
        EXPECT_EQ(d.text, c.text) << c.bytes.toHex().toStdString();
        EXPECT_EQ(d.encoding, c.encoding) << c.bytes.toHex().toStdString();
        EXPECT_EQ(TextFile::encode(d.text, d.encoding), c.bytes) << c.bytes.toHex().toStdString();
    }
}

// For a file, a text with half of a surrogate pair alone gives no bytes and the reason the check
// of the text gives; every other text gives the bytes it always had, in every encoding.
TEST(TextFile, AFileEncodingRefusesHalfAPairAlone)
{
    const QString refused[] = {
        QString("a") + QChar(0xD800) + "b",
        QString(QChar(0xDC00)),
        QStringLiteral("Ã©tÃ©") + QChar(0xDBFF), // would go to UTF-8 behind a mark
        QString(QChar(0xD83D)) + QChar(0xD83D) + QChar(0xDE00),
    };
    QStringList accepted(std::begin(kTexts), std::end(kTexts));
    accepted << QStringLiteral("é 😀"); // a whole pair
    for (const Encoding encoding : {Encoding::Windows1252, Encoding::Utf8, Encoding::Utf8WithMark,
                                    Encoding::Windows1252WithMark}) {
        for (const QString &text : refused) {
            QString reason;
            EXPECT_TRUE(TextFile::encode(text, encoding, &reason).isEmpty());
            EXPECT_FALSE(reason.isEmpty());
            EXPECT_EQ(reason, TextFile::refusal(text)) << int(encoding);
        }
        for (const QString &text : accepted) {
            QString reason;
            EXPECT_EQ(TextFile::encode(text, encoding, &reason), TextFile::encode(text, encoding))
                << text.toStdString() << " in encoding " << int(encoding);
            EXPECT_TRUE(reason.isEmpty()) << text.toStdString();
        }
    }
}

} // namespace

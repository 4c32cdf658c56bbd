// Plain text files: what is written reads back as the text, in whichever encoding the file had.

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include "core/cp1252.h"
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

// The rule itself, over every text of up to three characters from an alphabet of the cases
// that decide: letters the code page holds, lacks, or gives as bytes that read as UTF-8 or as a
// mark; the mark's own character; noncharacters; halves of pairs; breaks. In its own encoding
// when those bytes read back as the text, else UTF-8 (behind a mark when unmarked UTF-8 would
// not read back), refused only for half a pair alone; and the same when the text comes in runs.
TEST(TextFile, TheFileEncodingIsKeptExactlyWhereItReadsBack)
{
    const char16_t alphabet[] = {u'a', 0xE9, 0xC3,   0xA9,   0x20AC, 0xEF,   0xBB,  0xBF,   0xFEFF,
                                 0x80, 0x81, 0x4E2D, 0xFFFF, 0xD83D, 0xDE00, u'\r', 0x2028, 0x00};
    const qsizetype n = std::size(alphabet);
    // Longer texts: one that starts as a mark in the code page but is no UTF-8, the others'.
    QStringList texts(std::begin(kTexts), std::end(kTexts));
    texts << QStringLiteral("ï»¿é") << QStringLiteral("ï»¿é\r\nÃ©");
    for (qsizetype length = 1, count = n; length <= 3; ++length, count *= n)
        for (qsizetype i = 0; i < count; ++i) {
            QString text;
            for (qsizetype k = 0, rest = i; k < length; ++k, rest /= n)
                text += QChar(alphabet[rest % n]);
            texts << text;
        }
    const auto wanted = [](const QString &text, Encoding encoding) {
        const bool codePage =
            encoding == Encoding::Windows1252 || encoding == Encoding::Windows1252WithMark;
        const bool fits = std::all_of(text.begin(), text.end(),
                                      [](QChar c) { return unicodeToCp1252(c.unicode()) >= 0; });
        const bool marked =
            encoding == Encoding::Utf8WithMark || encoding == Encoding::Windows1252WithMark;
        const QByteArray own = codePage && fits ? (marked ? kMark : QByteArray()) + toCp1252(text)
                               : encoding == Encoding::Utf8WithMark ? kMark + text.toUtf8()
                                                                    : text.toUtf8();
        return TextFile::decode(own).text == text ? own : kMark + text.toUtf8();
    };
    for (const Encoding encoding : {Encoding::Windows1252, Encoding::Utf8, Encoding::Utf8WithMark,
                                    Encoding::Windows1252WithMark}) {
        for (const QString &text : texts) {
            const std::string what = text.toUtf8().toHex(' ').toStdString() + " in encoding " +
                                     std::to_string(int(encoding));
            QString reason;
            const QByteArray bytes = TextFile::encode(text, encoding, &reason);
            EXPECT_EQ(reason, TextFile::refusal(text)) << what;
            if (reason.isEmpty())
                EXPECT_EQ(bytes.toHex(' '), wanted(text, encoding).toHex(' ')) << what;
            else
                EXPECT_TRUE(bytes.isEmpty()) << what;
            // One character a run, with an empty run between, and a buffer sized too small.
            QString inRuns;
            const QByteArray fromRuns = TextFile::encode(
                [&](const std::function<bool(QStringView)> &take) {
                    for (qsizetype i = 0; i < text.size(); ++i)
                        if (!take(QStringView(text).sliced(i, 1)) || !take(QStringView()))
                            return;
                },
                0, encoding, &inRuns);
            EXPECT_EQ(fromRuns, bytes) << what;
            EXPECT_EQ(inRuns, reason) << what;
        }
    }
}

} // namespace

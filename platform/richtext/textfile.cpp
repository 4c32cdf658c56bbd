#include "richtext/textfile.h"

#include <utility>

#include "richtext/textfileencoder.h"
#include "richtext/textpieces.h"

namespace ctl {

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

// The UTF-8 bytes of the text a walk gives: behind a mark when `mark` is set or the text starts
// with the mark's character. Empty, with the reason, for a text with half a pair alone.
QByteArray utf8Bytes(const TextFile::Walk &walk, qsizetype length, bool mark, QString *refused)
{
    TextFileEncoder utf8(TextFileEncoder::Form::Utf8, mark, length);
    walk([&](QStringView run) { return utf8.take(run); });
    if (utf8.complete())
        return std::move(utf8).bytes();
    *refused = TextFile::loneHalfRefusal(utf8.loneHalf(), utf8.loneHalfCharacter());
    return {};
}

} // namespace

TextFile::Decoded TextFile::decode(const QByteArray &bytes)
{
    // The whole file as the one piece of the piece decoder, which holds the rule.
    TextPieceDecoder decoder;
    decoder.scan(bytes);
    Decoded decoded;
    decoder.decode(bytes, &decoded.text);
    decoded.encoding = decoder.encoding();
    return decoded;
}

QString TextFile::refusal(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (text[i].isSurrogate())
            return loneHalfRefusal(i, text[i]);
    }
    return {};
}

QString TextFile::loneHalfRefusal(qsizetype index, QChar half)
{
    return QStringLiteral("Le texte ne peut être écrit tel quel : le caractère %1 (U+%2) "
                          "est une moitié de paire de substitution, seule")
        .arg(index + 1)
        .arg(QString::number(half.unicode(), 16).toUpper());
}

QByteArray TextFile::encode(const QString &text, Encoding encoding)
{
    QString refused;
    const QByteArray bytes = encode(text, encoding, &refused);
    // Qt's substitutes stand for the half pairs here, where no refusal can be given.
    return refused.isEmpty() ? bytes : kByteOrderMark + text.toUtf8();
}

QByteArray TextFile::encode(const QString &text, Encoding encoding, QString *refused)
{
    return encode([&](const std::function<bool(QStringView)> &take) { take(text); }, text.size(),
                  encoding, refused);
}

QByteArray TextFile::encode(const Walk &walk, qsizetype length, Encoding encoding, QString *refused)
{
    // Bytes that would not read back as the text are not written; UTF-8 behind a mark reads back
    // whole. No decoding gives half of a surrogate pair alone: a text holding one is refused.
    const bool marked =
        encoding == Encoding::Utf8WithMark || encoding == Encoding::Windows1252WithMark;
    if (encoding == Encoding::Utf8 || encoding == Encoding::Utf8WithMark)
        return utf8Bytes(walk, length, marked, refused);
    TextFileEncoder codePage(TextFileEncoder::Form::CodePage, marked, length);
    walk([&](QStringView run) { return codePage.take(run); });
    if (!codePage.complete()) {
        // Characters the code page lacks would be saved as "?" and lost: the text goes to UTF-8,
        // unmarked as a text in UTF-8 is.
        return utf8Bytes(walk, length, false, refused);
    }
    if (codePage.readsBack())
        return std::move(codePage).bytes();
    // Windows-1252 that happens to be valid UTF-8, or starts as a mark: read back as other
    // letters.
    return utf8Bytes(walk, length, true, refused);
}

} // namespace ctl

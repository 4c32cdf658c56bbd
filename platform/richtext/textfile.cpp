#include "richtext/textfile.h"

#include <algorithm>
#include <utility>

#include "core/cp1252.h"
#include "richtext/textpieces.h"

namespace ctl {

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

// The bytes of `text` in `encoding`; a text Windows-1252 cannot hold is given in UTF-8, since
// its characters would be saved as "?" and lost.
QByteArray bytesIn(const QString &text, TextFile::Encoding encoding)
{
    switch (encoding) {
    case TextFile::Encoding::Utf8:
        return text.toUtf8();
    case TextFile::Encoding::Utf8WithMark:
        return kByteOrderMark + text.toUtf8();
    case TextFile::Encoding::Windows1252:
    case TextFile::Encoding::Windows1252WithMark:
        break;
    }
    const bool fits = std::all_of(text.begin(), text.end(),
                                  [](QChar c) { return unicodeToCp1252(c.unicode()) >= 0; });
    if (!fits)
        return text.toUtf8();
    return encoding == TextFile::Encoding::Windows1252WithMark ? kByteOrderMark + toCp1252(text)
                                                               : toCp1252(text);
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
    return refused.isEmpty() ? bytes : bytesIn(text, Encoding::Utf8WithMark);
}

QByteArray TextFile::encode(const QString &text, Encoding encoding, QString *refused)
{
    // Bytes that would read back as other letters (Windows-1252 that happens to be valid UTF-8,
    // a text that starts with a mark) are not written: UTF-8 behind a mark reads back whole.
    QByteArray bytes = bytesIn(text, encoding);
    if (decode(bytes).text == text)
        return bytes;
    // No decoding gives half of a surrogate pair alone, so a text holding one never reads back:
    // only such a text needs the look for it.
    if (QString reason = refusal(text); !reason.isEmpty()) {
        *refused = std::move(reason);
        return {};
    }
    return bytesIn(text, Encoding::Utf8WithMark);
}

} // namespace ctl

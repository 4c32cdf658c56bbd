#include "richtext/textfile.h"

#include <QStringDecoder>
#include <algorithm>

#include "core/cp1252.h"

namespace ctl {

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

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
    // The mark is taken off before the encoding is chosen, so that it never stays at the head
    // of a text read in the code page; a second one is text and must stay.
    const bool marked = bytes.startsWith(kByteOrderMark);
    const QByteArrayView body =
        marked ? QByteArrayView(bytes).sliced(kByteOrderMark.size()) : QByteArrayView(bytes);
    if (marked || !isAscii(body)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom);
        QString text = utf8.decode(body);
        if (!utf8.hasError())
            return {text, marked ? Encoding::Utf8WithMark : Encoding::Utf8};
    }
    return {fromCp1252(body), marked ? Encoding::Windows1252WithMark : Encoding::Windows1252};
}

QByteArray TextFile::encode(const QString &text, Encoding encoding)
{
    // Bytes that would read back as other letters (Windows-1252 that happens to be valid UTF-8,
    // a text that starts with a mark) are not written: UTF-8 behind a mark reads back whole.
    QByteArray bytes = bytesIn(text, encoding);
    if (decode(bytes).text != text)
        bytes = bytesIn(text, Encoding::Utf8WithMark);
    return bytes;
}

} // namespace ctl

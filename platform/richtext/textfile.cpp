#include "richtext/textfile.h"

#include <QStringDecoder>
#include <algorithm>

#include "core/cp1252.h"

namespace ctl {

namespace {
const QByteArray kByteOrderMark("\xEF\xBB\xBF");
} // namespace

TextFile::Decoded TextFile::decode(const QByteArray &bytes)
{
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        // The mark is taken off here; a second one is text and must stay.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom);
        const bool marked = bytes.startsWith(kByteOrderMark);
        QString text = utf8.decode(marked ? bytes.mid(kByteOrderMark.size()) : bytes);
        if (!utf8.hasError())
            return {text, marked ? Encoding::Utf8WithMark : Encoding::Utf8};
    }
    return {fromCp1252(bytes), Encoding::Windows1252};
}

QByteArray TextFile::encode(const QString &text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8WithMark:
        return kByteOrderMark + text.toUtf8();
    case Encoding::Windows1252:
        break;
    }
    // A character the code page cannot hold would be saved as "?" and lost: such a text is
    // saved as UTF-8, which reads back as UTF-8.
    const bool fits = std::all_of(text.begin(), text.end(),
                                  [](QChar c) { return unicodeToCp1252(c.unicode()) >= 0; });
    return fits ? toCp1252(text) : text.toUtf8();
}

} // namespace ctl

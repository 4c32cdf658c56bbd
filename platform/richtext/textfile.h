#pragma once

#include <QByteArray>
#include <QString>

namespace ctl {

// The text files of the rich text box: Windows-1252, except a file that is valid UTF-8 and holds
// characters outside ASCII, which is read as UTF-8 and written back the same way. A byte-order
// mark is dropped before the rest is read. A text read as Windows-1252 that has since gained
// characters the code page lacks is written as UTF-8; whatever would not read back as the text
// is written as UTF-8 behind a mark. A marked file whose rest is no UTF-8 is Windows-1252 behind
// a mark, and is written back the same way.
class TextFile {
public:
    enum class Encoding { Windows1252, Utf8, Utf8WithMark, Windows1252WithMark };
    struct Decoded {
        QString text;
        Encoding encoding = Encoding::Windows1252;
    };
    static Decoded decode(const QByteArray &bytes);
    static QByteArray encode(const QString &text, Encoding encoding);
};

} // namespace ctl

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>

#include "controlrt_export.h"

namespace ctl {

// The text files of the rich text box: Windows-1252, except a file that is valid UTF-8 and holds
// characters outside ASCII, which is read as UTF-8 and written back the same way. A byte-order
// mark is dropped before the rest is read. A text read as Windows-1252 that has since gained
// characters the code page lacks is written as UTF-8; whatever would not read back as the text
// is written as UTF-8 behind a mark. A marked file whose rest is no UTF-8 is Windows-1252 behind
// a mark, and is written back the same way.
class CONTROLRT_EXPORT TextFile {
public:
    enum class Encoding { Windows1252, Utf8, Utf8WithMark, Windows1252WithMark };
    struct Decoded {
        QString text;
        Encoding encoding = Encoding::Windows1252;
    };
    static Decoded decode(const QByteArray &bytes);
    // Why `text` cannot be written to a file as it stands, or an empty text when it can: half of
    // a surrogate pair alone has no bytes in any encoding that would read back as it. Writers
    // refuse such a text rather than let a substitute stand for it.
    static QString refusal(QStringView text);
    // What `refusal` says of the half pair at `index` of a text.
    static QString loneHalfRefusal(qsizetype index, QChar half);
    // The bytes of a text that `refusal` lets through.
    static QByteArray encode(const QString &text, Encoding encoding);
    // The bytes of any text, for a file: those of `encode`, or, for a text `refusal` refuses,
    // none and its reason in `*refused`.
    static QByteArray encode(const QString &text, Encoding encoding, QString *refused);

    // A text handed over in runs: the walk gives each run, in order, to its argument, and stops
    // when that answers false.
    using Walk = std::function<void(const std::function<bool(QStringView)> &)>;
    // The same bytes and refusals for the text a walk gives, of `length` characters, without
    // the text being assembled into one string: the bytes are made in one buffer as the runs come.
    // The walk is repeated only where the bytes of the text's encoding would not read back as it.
    static QByteArray encode(const Walk &walk, qsizetype length, Encoding encoding,
                             QString *refused);
};

} // namespace ctl

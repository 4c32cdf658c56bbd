// Reads any bytes as RTF, writes the document back and reads that again: nothing may crash,
// hang, or lose text on the way, and inserting the same bytes into a document must hold too.

#include <QTextCursor>
#include <QTextDocument>
#include <cstdint>

#include "fuzzcheck.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView rtf(data, qsizetype(size));
    QTextDocument document;
    if (!ctl::RtfReader::read(rtf, &document))
        return 0;

    const QByteArray written = ctl::RtfWriter::write(&document);
    QTextDocument again;
    if (!ctl::RtfReader::read(written, &again) || again.toRawText() != document.toRawText())
        fuzzsupport::fail("written RTF does not read back the same text");

    QTextCursor cursor(&again);
    cursor.setPosition(again.characterCount() / 2);
    ctl::RtfReader::insert(rtf, cursor);
    ctl::RtfWriter::write(&again, 1, again.characterCount() - 1);
    return 0;
}

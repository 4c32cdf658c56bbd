#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

#include "controlrt_export.h"
#include "richtext/textfile.h"

namespace ctl {

// A text file decoded piece by piece by the rule of `TextFile` (which decodes a whole file as one
// piece), so that the file is never held whole: a first pass hands every piece to `scan`, which
// chooses the encoding; a second hands them again to `decode`, which gives each piece's text. A
// character cut between two pieces is decoded with the piece that ends it.
class CONTROLRT_EXPORT TextPieceDecoder {
public:
    void scan(QByteArrayView piece);
    // The file's encoding, once every piece was scanned.
    TextFile::Encoding encoding() const;
    // Appends the text of the next piece to `out`.
    void decode(QByteArrayView piece, QString *out);

private:
    // Calls `whole` with each run of the piece that holds whole UTF-8 sequences only, keeping a
    // sequence cut at its end for the next piece.
    template <typename Whole> void wholeSequences(QByteArrayView piece, Whole &&whole);
    // Takes the byte-order mark off the start of the file, in the decoding pass.
    QByteArrayView afterMark(QByteArrayView piece);
    TextFile::Encoding scanned() const;

    bool m_ascii = true;
    bool m_validUtf8 = true;
    QByteArray m_head;        // the first bytes of the file, for its byte-order mark
    QByteArray m_carry;       // a UTF-8 sequence cut at the end of the last piece
    qsizetype m_markLeft = 0; // bytes of the mark still to skip
    std::optional<TextFile::Encoding> m_decoding; // chosen when the decoding pass starts
};

} // namespace ctl

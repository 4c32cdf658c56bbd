#pragma once

#include <QByteArrayView>

#include "controlrt_export.h"

class QTextCursor;
class QTextDocument;

namespace ctl {

// Reads RTF into a QTextDocument: text, paragraph formats (indents, spacing, alignment and tab
// stops in twips, see textformats.h), character formats, bullets and numbering as lists, PNG and
// JPEG pictures as images. Table cells become tab-separated text, one paragraph per row; header,
// footer, footnote and other non-text destinations are left out. Malformed input never fails:
// what can be read is read.
class CONTROLRT_EXPORT RtfReader {
public:
    // True when the data is an RTF document: "{\rtf" after optional blanks.
    static bool isRtf(QByteArrayView data);

    // Replaces the whole document (text, formats, images) with the RTF document. The document's
    // last paragraph takes the place of a final paragraph mark. The undo history is cleared.
    // False, with the document untouched, when the data is not RTF.
    static bool read(QByteArrayView rtf, QTextDocument *document);

    // Replaces the cursor's selection with the RTF, as one undo step, leaving the cursor after
    // the inserted text. Each paragraph mark of the RTF is a paragraph break and gives the
    // paragraph it ends its RTF format; text after the last mark joins the paragraph at the
    // cursor, which keeps its format. False, with nothing changed, when the data is not RTF.
    static bool insert(QByteArrayView rtf, QTextCursor &cursor);
};

} // namespace ctl

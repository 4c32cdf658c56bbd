#pragma once

#include <QFont>

#include "richtext/charformat.h"
#include "richtext/paraformat.h"

class QTextCursor;
class QTextCharFormat;

namespace ctl {

// Reads and writes the paragraph and character formats of a selection (a QTextCursor), with
// the mask semantics of the rich-edit format records: a read clears the mask bit of every
// attribute that differs over the selection.
class SelectionFormats {
public:
    // The paragraphs of the selection: from the one holding its start to the one holding its
    // last character (the caret's paragraph when the selection is empty).
    static ParaFormat paragraph(const QTextCursor &selection);
    // Applies the fields of `format` named by its mask to every paragraph of the selection, as
    // one undo step. False when a field is out of its range (nothing is changed then).
    static bool setParagraph(QTextCursor &selection, const ParaFormat &format);

    // The characters of the selection; with an empty selection, the format that typing would
    // use. `defaultFont` and `defaultColor` (0x00BBGGRR) stand for what a run does not set.
    static CharFormat character(const QTextCursor &selection, const QFont &defaultFont);
    // Applies the attributes named by the mask to the selection, or to the format typing will
    // use when the selection is empty.
    static void setCharacter(QTextCursor &selection, const CharFormat &format);
};

} // namespace ctl

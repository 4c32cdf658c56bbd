#pragma once

#include <QString>
#include <QStringView>
#include <functional>

#include "controlrt_export.h"

class QTextDocument;

namespace ctl {

// The one mapping between the positions of the rich text box and those of its QTextDocument.
//
// The box counts a paragraph break as two characters (CR LF), as its Text shows it; the
// document counts one separator per block. A box position is therefore the document position
// plus the number of the block that holds it. A box position that falls between the CR and the
// LF of a break stands for the end of that paragraph (before the CR). A line separator inside a
// paragraph (a manual line break) is one character in both, shown in Text as a vertical tab.
class CONTROLRT_EXPORT BoxPositions {
public:
    // Box position of a document position.
    static int toBox(const QTextDocument *document, int documentPosition);
    // Document position of a box position, clamped to the text.
    static int toDocument(const QTextDocument *document, int boxPosition);
    // Number of characters of the box's text (its end position).
    static int length(const QTextDocument *document);
    // Number of characters of the box's text of the document range [from, to).
    static int length(const QTextDocument *document, int from, int to);

    // The box's text of the document range [from, to) (document positions): paragraph breaks
    // as CR LF, manual line breaks as vertical tabs.
    static QString text(const QTextDocument *document, int from, int to);
    static QString text(const QTextDocument *document);
    // The same text handed to `take` in runs, in order (paragraphs, breaks, manual breaks), never
    // assembled into one string; stops when `take` answers false.
    static void forEachRun(const QTextDocument *document, int from, int to,
                           const std::function<bool(QStringView)> &take);
    static void forEachRun(const QTextDocument *document,
                           const std::function<bool(QStringView)> &take);
    // Text as the box takes it in: CR LF, CR and LF each break a paragraph, a vertical tab is a
    // manual line break.
    static QString fromBoxText(const QString &text);
    // The same, in place, for a text that comes in parts: `afterCr` carries a CR that ended the
    // part before, so that an LF starting this one ends no second paragraph. The new length.
    static qsizetype fromBoxTextInPlace(QChar *text, qsizetype length, bool *afterCr);
};

} // namespace ctl

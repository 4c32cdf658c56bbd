#pragma once

class QTextDocument;

namespace ctl {

// Lines of the rich text box as its line queries count them: every line of the laid-out
// document, so that with wrapping on each wrapped screen line is a line. Positions here are
// document positions; lines are numbered from 0.
class BoxLines {
public:
    // Lays the whole document out, so that the counts below see every line.
    static void ensureLayout(const QTextDocument *document);
    static int count(const QTextDocument *document);
    // The line holding a document position (the last line for the end of the text).
    static int lineOf(const QTextDocument *document, int position);
    // The document position where a line starts, or -1 when there is no such line.
    static int start(const QTextDocument *document, int line);
    // The number of characters of the line holding a position, without its paragraph break.
    static int length(const QTextDocument *document, int position);
};

} // namespace ctl

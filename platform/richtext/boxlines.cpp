/*
 * Answers line queries on a laid-out QTextDocument, where each line of a block's QTextLayout
 * counts, so wrapped lines count one by one. Every query first has the whole document laid out. It
 * then walks blocks from the start, summing their line counts, so the cost grows with the number
 * of blocks before the target. A block without a layout or lines counts as one line that starts at
 * its position.
 */
#include "richtext/boxlines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace ctl {

namespace {

// At least 1, so an empty block, or one not laid out, still takes a line.
int linesOf(const QTextBlock &block)
{
    const QTextLayout *layout = block.layout();
    return layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
}

// The line of a block that holds an offset in the block.
int lineInBlock(const QTextBlock &block, int offset)
{
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return 0;
    const QTextLine line = layout->lineForTextPosition(offset);
    // An offset past every line, such as the block's end, falls on the block's last line.
    return line.isValid() ? line.lineNumber() : layout->lineCount() - 1;
}

} // namespace

void BoxLines::ensureLayout(const QTextDocument *document)
{
    // Asking for the last block's rect makes the document layout lay out every block up to it.
    document->documentLayout()->blockBoundingRect(document->lastBlock());
}

int BoxLines::count(const QTextDocument *document)
{
    ensureLayout(document);
    int n = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        n += linesOf(block);
    return n;
}

int BoxLines::lineOf(const QTextDocument *document, int position)
{
    ensureLayout(document);
    // characterCount() - 1 is the end of the text, before the document's final separator.
    position = std::clamp(position, 0, document->characterCount() - 1);
    const QTextBlock target = document->findBlock(position);
    int n = 0;
    for (QTextBlock block = document->begin(); block.isValid() && block != target;
         block = block.next())
        n += linesOf(block);
    // With blocks of 3 and 2 lines, a position on the second line of the second block gives 3 + 1
    // = 4.
    return n + lineInBlock(target, position - target.position());
}

int BoxLines::start(const QTextDocument *document, int line)
{
    if (line < 0)
        return -1;
    ensureLayout(document);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const int lines = linesOf(block);
        if (line < lines) {
            const QTextLayout *layout = block.layout();
            if (!layout || layout->lineCount() == 0)
                return block.position();
            // textStart() is relative to the block, so the block's position is added.
            return block.position() + layout->lineAt(line).textStart();
        }
        line -= lines;
    }
    return -1;
}

int BoxLines::length(const QTextDocument *document, int position)
{
    ensureLayout(document);
    position = std::clamp(position, 0, document->characterCount() - 1);
    const QTextBlock block = document->findBlock(position);
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return block.length() - 1;
    const QTextLine line = layout->lineAt(lineInBlock(block, position - block.position()));
    // The min keeps the count within the block's characters, so the paragraph break is never
    // counted.
    return std::min(line.textLength(), block.length() - 1 - line.textStart());
}

} // namespace ctl

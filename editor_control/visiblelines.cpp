/*
 * Finds the first visible line by keeping, between calls, the paragraph last found at the top and
 * the count of wrapped lines before it. value() reads the document position at the viewport's
 * top-left, shifts the count by the paragraphs between the old and new top paragraph, and adds the
 * line within it; linesToEnd() counts on from there. Text changed before the kept paragraph, a new
 * text width or a new default font forgets the count.
 */
#include "visiblelines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>

#include "richtext/box/richtextbox.h"

namespace {

// The lines of a paragraph as the box counts them: one at least.
int linesOf(const QTextBlock &block)
{
    const QTextLayout *layout = block.layout();
    return layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
}

} // namespace

FirstVisibleLine::FirstVisibleLine(ctl::RichTextBox *box) : QObject(box), m_box(box)
{
    // The lines before the kept paragraph change only with text before its start.
    connect(box->document(), &QTextDocument::contentsChange, this, [this](int position, int, int) {
        if (position < m_blockPosition)
            forget();
    });
}

int FirstVisibleLine::value()
{
    QTextDocument *doc = m_box->document();
    if (doc->textWidth() != m_width || doc->defaultFont() != m_font) {
        m_width = doc->textWidth();
        m_font = doc->defaultFont();
        forget();
    }
    const auto *editor = qobject_cast<const QTextEdit *>(m_box->editor());
    const int position = editor->cursorForPosition(QPoint(1, 1)).position();
    const QTextBlock target = doc->findBlock(position);
    doc->documentLayout()->blockBoundingRect(target); // lays out up to it
    // When the count was forgotten or its paragraph is gone, counting starts from the first
    // paragraph.
    if (m_block < 0 || m_block >= doc->blockCount()) {
        m_linesBefore = 0;
        for (QTextBlock b = doc->begin(); b.isValid() && b != target; b = b.next())
            m_linesBefore += linesOf(b);
    } else if (target.blockNumber() > m_block) {
        for (QTextBlock b = doc->findBlockByNumber(m_block); b.isValid() && b != target;
             b = b.next())
            m_linesBefore += linesOf(b);
    } else {
        for (QTextBlock b = target; b.isValid() && b.blockNumber() < m_block; b = b.next())
            m_linesBefore -= linesOf(b);
    }
    m_block = target.blockNumber();
    m_blockPosition = target.position();

    const QTextLayout *layout = target.layout();
    int inBlock = 0;
    if (layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(position - target.position());
        // A position past the layout's lines counts as its last line.
        inBlock = line.isValid() ? line.lineNumber() : layout->lineCount() - 1;
    }
    m_lineInBlock = inBlock;
    return m_linesBefore + inBlock;
}

int FirstVisibleLine::linesToEnd(int cap) const
{
    const QTextDocument *doc = m_box->document();
    // Starts below zero by the lines of the top paragraph above the visible one, so those lines
    // are not counted.
    int lines = -m_lineInBlock;
    for (QTextBlock b = doc->findBlockByNumber(std::max(m_block, 0)); b.isValid() && lines < cap;
         b = b.next()) {
        doc->documentLayout()->blockBoundingRect(b); // lays out up to it
        lines += linesOf(b);
    }
    return std::min(lines, cap);
}

#include "richtext/boxpositions.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace ctl {

namespace {
// U+2028, the line separator QTextDocument keeps inside a block for a manual line break.
constexpr QChar kLineSeparator(0x2028);
constexpr QChar kVerticalTab(0x0B);
} // namespace

int BoxPositions::toBox(const QTextDocument *document, int documentPosition)
{
    const int last = document->characterCount() - 1;
    documentPosition = std::clamp(documentPosition, 0, last);
    const QTextBlock block = document->findBlock(documentPosition);
    // Position 5 in block 1 is box position 6.
    return documentPosition + (block.isValid() ? block.blockNumber() : 0);
}

int BoxPositions::toDocument(const QTextDocument *document, int boxPosition)
{
    if (boxPosition <= 0)
        return 0;
    // The block n starts at box position block.position() + n; find the last block that starts
    // at or before the position.
    int lo = 0;
    int hi = document->blockCount() - 1;
    while (lo < hi) {
        // mid rounds up, so lo always moves when it takes mid; with lo 0 and hi 1, mid is 1 and
        // the loop ends.
        const int mid = (lo + hi + 1) / 2;
        if (document->findBlockByNumber(mid).position() + mid <= boxPosition)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = document->findBlockByNumber(lo);
    const int offset = boxPosition - (block.position() + lo);
    // Block 0 "ab" has length 3, and block 1 starts at box position 3 + 1 = 4. Box position 3, the
    // LF, gives offset 3, which is cut to 2: the end of "ab".
    return block.position() + std::min(offset, block.length() - 1);
}

int BoxPositions::length(const QTextDocument *document)
{
    // The final separator is not text, and each of the other blockCount() - 1 separators adds one
    // character.
    return document->characterCount() - 1 + document->blockCount() - 1;
}

int BoxPositions::length(const QTextDocument *document, int from, int to)
{
    const int last = document->characterCount() - 1;
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    // Each break inside the range, one separator in the document, is two characters.
    return to - from + document->findBlock(to).blockNumber() -
           document->findBlock(from).blockNumber();
}

void BoxPositions::forEachRun(const QTextDocument *document, int from, int to,
                              const std::function<bool(QStringView)> &take)
{
    // The runs point at these static arrays, because a QStringView does not own its characters.
    static constexpr char16_t kBreak[] = u"\r\n";
    static constexpr char16_t kManualBreak[] = {kVerticalTab.unicode()};
    const int last = document->characterCount() - 1;
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    // The whole text is copied at once, not paragraph by paragraph: one allocation in place of
    // one a paragraph. Its index is the document position.
    const bool whole = from == 0 && to == last;
    // Raw text keeps separators at their document positions, so the whole text can be sliced by
    // position directly.
    const QString wholeText = whole ? document->toRawText() : QString();
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        // The position of the block's separator, just past its last character.
        const int blockEnd = block.position() + block.length() - 1;
        const int start = std::max(from, block.position());
        const int end = std::min(to, blockEnd);
        if (start > blockEnd)
            continue;
        const QString text = whole ? QString() : block.text();
        QStringView part = whole ? QStringView(wholeText).mid(start, end - start)
                                 : QStringView(text).mid(start - block.position(), end - start);
        // Each manual break splits the part into the text before it and a vertical tab.
        for (qsizetype at = part.indexOf(kLineSeparator); at >= 0;
             at = part.indexOf(kLineSeparator)) {
            if (!take(part.first(at)) || !take(QStringView(kManualBreak, 1)))
                return;
            part = part.sliced(at + 1);
        }
        if (!take(part))
            return;
        // The CR LF is given only when the range reaches past the separator.
        if (to > blockEnd && !take(QStringView(kBreak, 2)))
            return;
    }
}

void BoxPositions::forEachRun(const QTextDocument *document,
                              const std::function<bool(QStringView)> &take)
{
    forEachRun(document, 0, document->characterCount() - 1, take);
}

QString BoxPositions::text(const QTextDocument *document, int from, int to)
{
    QString result;
    // length() counts exactly the characters forEachRun hands out, so the string never grows
    // again.
    result.reserve(length(document, from, to));
    forEachRun(document, from, to, [&](QStringView run) {
        result += run;
        return true;
    });
    return result;
}

QString BoxPositions::text(const QTextDocument *document)
{
    return text(document, 0, document->characterCount() - 1);
}

QString BoxPositions::fromBoxText(const QString &text)
{
    QString result = text;
    bool afterCr = false;
    // A whole text starts with no CR pending.
    result.truncate(fromBoxTextInPlace(result.data(), result.size(), &afterCr));
    return result;
}

qsizetype BoxPositions::fromBoxTextInPlace(QChar *text, qsizetype length, bool *afterCr)
{
    qsizetype out = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const QChar ch = text[i];
        // afterCr is set from every character, so a CR at the end of one part still holds for the
        // next call.
        const bool lfOfCrLf = *afterCr && ch == u'\n';
        *afterCr = ch == u'\r';
        if (lfOfCrLf)
            continue;
        // A lone CR or LF also becomes a paragraph separator. out never passes i, so writing in
        // place never overtakes reading.
        if (ch == u'\r' || ch == u'\n')
            text[out++] = QChar::ParagraphSeparator;
        else if (ch == kVerticalTab)
            text[out++] = kLineSeparator;
        else
            text[out++] = ch;
    }
    return out;
}

} // namespace ctl

#include "richtext/boxpositions.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace ctl {

namespace {
constexpr QChar kLineSeparator(0x2028);
constexpr QChar kVerticalTab(0x0B);
} // namespace

int BoxPositions::toBox(const QTextDocument *document, int documentPosition)
{
    const int last = document->characterCount() - 1;
    documentPosition = std::clamp(documentPosition, 0, last);
    const QTextBlock block = document->findBlock(documentPosition);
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
        const int mid = (lo + hi + 1) / 2;
        if (document->findBlockByNumber(mid).position() + mid <= boxPosition)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = document->findBlockByNumber(lo);
    const int offset = boxPosition - (block.position() + lo);
    return block.position() + std::min(offset, block.length() - 1);
}

int BoxPositions::length(const QTextDocument *document)
{
    return document->characterCount() - 1 + document->blockCount() - 1;
}

QString BoxPositions::text(const QTextDocument *document, int from, int to)
{
    const int last = document->characterCount() - 1;
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    QString result;
    result.reserve(to - from + 64);
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int start = std::max(from, block.position());
        const int end = std::min(to, block.position() + block.length() - 1);
        if (start > block.position() + block.length() - 1)
            continue;
        QString part = block.text().mid(start - block.position(), end - start);
        part.replace(kLineSeparator, kVerticalTab);
        result += part;
        if (to > block.position() + block.length() - 1)
            result += QLatin1String("\r\n");
    }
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
    result.truncate(fromBoxTextInPlace(result.data(), result.size(), &afterCr));
    return result;
}

qsizetype BoxPositions::fromBoxTextInPlace(QChar *text, qsizetype length, bool *afterCr)
{
    qsizetype out = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const QChar ch = text[i];
        const bool lfOfCrLf = *afterCr && ch == u'\n';
        *afterCr = ch == u'\r';
        if (lfOfCrLf)
            continue;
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

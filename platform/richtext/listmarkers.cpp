#include "listmarkers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

#include "listnumbering.h"

namespace ctl {

namespace {

// A block-level list style overrides the list's own where Qt's engine draws a marker; "none"
// leaves the marker to us.
constexpr int kNoQtMarker = QTextListFormat::ListStyleUndefined;

bool isBullet(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// What a marker is drawn with: the paragraph mark's font at the layout's device, and where its
// first line puts it.
struct Placement {
    QFont font;
    QPointF origin; // top left of the item's first line, whole pixels as Qt's engine takes it
    Qt::LayoutDirection direction;
};

Placement placementOf(const QTextDocument &document, const QTextBlock &block)
{
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    QFont font = block.charFormat().font();
    if (QPaintDevice *device = layout->paintDevice())
        font = QFont(font, device);
    const QTextLayout *text = block.layout();
    // The block's place in its frame (a table cell, say) added to its layout's own.
    const QPointF offset = layout->blockBoundingRect(block).topLeft() - text->position();
    QPointF origin = (offset + text->position()).toPoint();
    const QRectF line = text->lineAt(0).naturalTextRect();
    origin += line.topLeft().toPoint();
    const Qt::LayoutDirection direction = block.textDirection();
    if (direction == Qt::RightToLeft)
        origin.rx() += line.width();
    return {font, origin, direction};
}

QRectF markerRect(const Placement &at, QTextListFormat::Style style, const QString &text)
{
    const QFontMetrics metrics(at.font);
    QSizeF size;
    if (isBullet(style)) {
        size.setWidth(metrics.lineSpacing() / 3);
        size.setHeight(size.width());
    } else {
        size = QSizeF(metrics.horizontalAdvance(text), metrics.height());
    }
    qreal x = metrics.horizontalAdvance(QLatin1Char(' '));
    if (at.direction == Qt::LeftToRight)
        x = -x - size.width();
    return QRectF(at.origin, size).translated(x, metrics.height() / 2 - size.height() / 2);
}

// The marker text of a numbered item. A right-to-left paragraph reads it from the right, so the
// texts around the number trade places, as Qt's engine has them.
QString numberText(const QTextBlock &block)
{
    QString text = listItemText(block);
    if (text.isEmpty() || block.blockFormat().layoutDirection() != Qt::RightToLeft)
        return text;
    const QTextListFormat format = block.textList()->format();
    const QString prefix = format.numberPrefix();
    const QString suffix = listNumberSuffix(format);
    return suffix + text.mid(prefix.size(), text.size() - prefix.size() - suffix.size()) + prefix;
}

bool laidOut(const QTextBlock &block)
{
    return block.isVisible() && block.layout() && block.layout()->lineCount() > 0;
}

// The format of a selection that takes in the start of the block from before it, as Qt's
// engine highlights an item's marker; null when none does.
const QTextCharFormat *
selectionOver(const QTextBlock &block,
              const QList<QAbstractTextDocumentLayout::Selection> &selections)
{
    const QTextCharFormat *format = nullptr;
    for (const QAbstractTextDocumentLayout::Selection &s : selections)
        if (s.cursor.selectionStart() < block.position() &&
            s.cursor.selectionEnd() > block.position())
            format = &s.format;
    return format;
}

void drawMarker(QPainter *painter, const ListMarker &marker, const Placement &at,
                QTextListFormat::Style style, const QTextCharFormat *selection,
                const QPalette &palette, QPaintDevice *device)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (selection) {
        painter->setPen(QPen(selection->foreground(), 0));
        painter->fillRect(marker.rect, selection->background());
    } else {
        QBrush foreground = marker.block.charFormat().foreground();
        if (foreground.style() == Qt::NoBrush)
            foreground = palette.text();
        painter->setPen(QPen(foreground, 0));
    }
    switch (style) {
    case QTextListFormat::ListSquare:
        painter->fillRect(marker.rect, palette.text());
        break;
    case QTextListFormat::ListCircle:
        painter->setPen(QPen(palette.text(), 0));
        painter->drawEllipse(marker.rect.translated(0.5, 0.5));
        break;
    case QTextListFormat::ListDisc:
        painter->setBrush(palette.text());
        painter->setPen(Qt::NoPen);
        painter->drawEllipse(marker.rect);
        break;
    default: {
        QTextLayout layout(marker.text, at.font, device);
        layout.setCacheEnabled(true);
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setTextDirection(at.direction);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid())
            line.setLeadingIncluded(true);
        layout.endLayout();
        layout.draw(painter, QPointF(marker.rect.left(), at.origin.y()));
        break;
    }
    }
    painter->restore();
}

// Calls `visit(marker, placement, style)` for each marked item meeting `area`.
template <typename Visit>
void forEachMarker(const QTextDocument &document, const QRectF &area, Visit visit)
{
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    QTextBlock block = area.isNull()
                           ? document.begin()
                           : document.findBlock(layout->hitTest(area.topLeft(), Qt::FuzzyHit));
    // A hit may land past paragraphs the area takes in: start a paragraph early.
    if (block.isValid() && block.previous().isValid())
        block = block.previous();
    for (; block.isValid(); block = block.next()) {
        if (!laidOut(block))
            continue;
        const bool marked = hasMarkedListMarker(block);
        if (!marked && area.isNull())
            continue;
        if (!area.isNull()) {
            // Every paragraph is looked at, marked or not, so that the walk ends at the
            // area's bottom instead of going on to the end of the document. Only a paragraph
            // of the text itself ends it: the next cell of a table row starts higher up again.
            const QRectF bounds = layout->blockBoundingRect(block);
            if (bounds.top() > area.bottom() &&
                document.frameAt(block.position()) == document.rootFrame())
                break;
            if (!marked || bounds.top() > area.bottom() || bounds.bottom() < area.top())
                continue;
        }
        const Placement at = placementOf(document, block);
        const QTextListFormat::Style style = block.textList()->format().style();
        const QString text = isBullet(style) ? QString() : numberText(block);
        if (!isBullet(style) && text.isEmpty())
            continue; // a style without markers
        visit(ListMarker{block, text, markerRect(at, style, text)}, at, style);
    }
}

} // namespace

void markListItem(QTextBlockFormat &format, bool listItem)
{
    if (listItem)
        format.setProperty(QTextFormat::ListStyle, kNoQtMarker);
    else
        format.clearProperty(QTextFormat::ListStyle);
}

bool hasMarkedListMarker(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    return block.textList() && format.hasProperty(QTextFormat::ListStyle) &&
           format.intProperty(QTextFormat::ListStyle) == kNoQtMarker;
}

QList<ListMarker> listMarkers(const QTextDocument &document, const QRectF &area)
{
    QList<ListMarker> markers;
    forEachMarker(document, area,
                  [&](const ListMarker &marker, const auto &, auto) { markers.append(marker); });
    return markers;
}

void drawListMarkers(QPainter *painter, const QTextDocument &document,
                     const QAbstractTextDocumentLayout::PaintContext &context)
{
    QPaintDevice *device = document.documentLayout()->paintDevice();
    forEachMarker(document, context.clip,
                  [&](const ListMarker &marker, const Placement &at, QTextListFormat::Style style) {
                      drawMarker(painter, marker, at, style,
                                 selectionOver(marker.block, context.selections), context.palette,
                                 device);
                  });
}

} // namespace ctl

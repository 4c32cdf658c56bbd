#pragma once

#include <QAbstractTextDocumentLayout>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTextBlock>

#include "controlrt_export.h"

class QPainter;
class QTextBlockFormat;

// The markers of list items, with the numbers the document has. Qt's text engine numbers every
// list from 1; ours may start elsewhere (listnumbering.h). The items of our lists therefore tell
// Qt's engine to draw no marker of its own (markListItem), and what shows a document, the box's
// editor and the printed page, draws their markers from here: where and as Qt's engine draws a
// marker (before the item's first line, one space from its text, in the font and colour of the
// paragraph mark, highlighted with a wholly selected item), the number being listItemText.
namespace ctl {

// Marks a list item's block format as one whose marker is drawn from here, or clears the mark
// of a block in no list.
CONTROLRT_EXPORT void markListItem(QTextBlockFormat &format, bool listItem);

// Whether the block is a list item whose marker is drawn from here.
CONTROLRT_EXPORT bool hasMarkedListMarker(const QTextBlock &block);

// One marker as drawn.
struct ListMarker {
    QTextBlock block;
    QString text; // the number as shown; empty for a bullet
    QRectF rect;  // in the document layout's coordinates
};

// The markers of the marked items whose paragraphs meet `area` (the layout's coordinates; all
// of them when `area` is null), in document order. The document must be laid out.
CONTROLRT_EXPORT QList<ListMarker> listMarkers(const QTextDocument &document,
                                               const QRectF &area = QRectF());

// Draws the markers of the document's marked items, as a paint of its layout with `context`
// does: in the context's clip, with its palette and selections.
CONTROLRT_EXPORT void drawListMarkers(QPainter *painter, const QTextDocument &document,
                                      const QAbstractTextDocumentLayout::PaintContext &context);

} // namespace ctl

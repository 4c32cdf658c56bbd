#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QTextDocument>
#include <memory>

#include "controlrt_export.h"
#include "formatrange.h"

namespace ctl {

class PageLayout;

// Cuts a document into pages. Each request lays the text out at the resolution of its target
// device, in lines as wide as its region, places as many whole lines as the region holds from
// its first character on (at least one while text remains), optionally draws them into its
// device, and tells where the next page starts. Pages break only between lines. Positions are
// the document's own.
//
// Lay the preview out against the printer too (the printer's hDC as hdcTarget, the picture as
// hdc): pages then break in the preview where they break on paper.
class CONTROLRT_EXPORT PageFormatter {
public:
    explicit PageFormatter(const QTextDocument *document);
    ~PageFormatter();
    PageFormatter(const PageFormatter &) = delete;
    PageFormatter &operator=(const PageFormatter &) = delete;

    // Formats one page and returns the first character not placed on it: the start of the next
    // page, or the end of the range once all of it is placed. A first character inside a line
    // starts the page with that line, the characters before it left out; a last character
    // inside a line ends the page with that line, the characters from it on left out. With no
    // device to lay out against, nothing is placed. rectPage is not needed to place text.
    qint32 formatRange(const FormatRange &range, bool render);

    // Frees the layout kept from one request to the next (it is made again when needed).
    void releaseCache();

private:
    const PageLayout &layoutFor(int dpi, double lineWidth);

    QPointer<const QTextDocument> m_document;
    QMetaObject::Connection m_changed;
    std::unique_ptr<PageLayout> m_layout;
};

} // namespace ctl

#include "pageformatter.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "devicecontext.h"
#include "pagelayout.h"

namespace ctl {

namespace {

// The lines a page takes, and where the next page starts.
struct Placed {
    int firstLine;
    int lastLine;
    qint32 next;
};

// Whole lines from the one holding `first`, while they fit `height`, up to `end`; the first
// line is placed whatever its height, so that every page takes some text.
Placed place(const PageLayout &layout, int first, int end, qreal height)
{
    const std::vector<PageLayout::Line> &lines = layout.lines();
    const int count = int(lines.size());
    const int firstLine = layout.lineAt(first);
    const qreal origin = lines[firstLine].top;
    int next = firstLine + 1;
    while (next < count && lines[next].start < end && lines[next].bottom - origin <= height)
        ++next;
    return {firstLine, next - 1, next < count ? std::min(lines[next].start, end) : end};
}

// Draws the placed lines at the region of the device, less what lies before `first` and from
// `end` on when they fall inside a line.
void draw(QPainter *painter, const DeviceMetrics &device, const TwipsRect &region,
          const PageLayout &layout, const Placed &page, int first, int end)
{
    const std::vector<PageLayout::Line> &lines = layout.lines();
    const PageLayout::Line &top = lines[page.firstLine];
    const PageLayout::Line &bottom = lines[page.lastLine];
    const qreal wide = layout.lineWidth() * 4 + 1; // room for anything overhanging a line
    QPainterPath clip;
    clip.addRect(QRectF(-wide, top.top, 2 * wide, bottom.bottom - top.top));
    if (first > top.start) {
        QPainterPath before;
        before.addRect(QRectF(-wide, top.top, wide + layout.xAt(first), top.bottom - top.top));
        clip = clip.subtracted(before);
    }
    const int lineEnd =
        page.lastLine + 1 < int(lines.size()) ? lines[page.lastLine + 1].start : layout.end();
    if (end > bottom.start && end < lineEnd) {
        QPainterPath after;
        after.addRect(QRectF(layout.xAt(end), bottom.top, wide, bottom.bottom - bottom.top));
        clip = clip.subtracted(after);
    }

    painter->save();
    painter->translate(devicePixelsFromTwips(region.Left, device.dpiX),
                       devicePixelsFromTwips(region.Top, device.dpiY));
    painter->scale(double(device.dpiX) / layout.dpi(), double(device.dpiY) / layout.dpi());
    painter->translate(0, -top.top);
    layout.draw(painter, page.firstLine, page.lastLine, clip);
    painter->restore();
}

} // namespace

PageFormatter::PageFormatter(const QTextDocument *document) : m_document(document)
{
    // Any edit moves lines: the layout kept is then of no use.
    if (document)
        m_changed = QObject::connect(document, &QTextDocument::contentsChanged,
                                     [this] { m_layout.reset(); });
}

PageFormatter::~PageFormatter()
{
    QObject::disconnect(m_changed);
}

void PageFormatter::releaseCache()
{
    m_layout.reset();
}

const PageLayout &PageFormatter::layoutFor(int dpi, double lineWidth)
{
    if (!m_layout || !m_layout->fits(*m_document, dpi, lineWidth))
        m_layout = std::make_unique<PageLayout>(*m_document, dpi, lineWidth);
    return *m_layout;
}

qint32 PageFormatter::formatRange(const FormatRange &range, bool render)
{
    const qint32 first = std::max<qint32>(range.ChrRg.firstChar, 0);
    if (!m_document)
        return first;
    const DeviceContext *target =
        DeviceContext::fromHandle(range.hdcTarget ? range.hdcTarget : range.hdc);
    if (!target)
        return first;
    // Text is laid out on square pixels of the target's vertical resolution.
    const int dpi = target->metrics().dpiY;
    if (dpi <= 0)
        return first;
    const TwipsRect &region = range.rectRegion;
    const PageLayout &layout =
        layoutFor(dpi, devicePixelsFromTwips(region.Right - region.Left, dpi));
    const int end =
        range.ChrRg.lastChar < 0 ? layout.end() : std::min<int>(range.ChrRg.lastChar, layout.end());
    if (first >= end)
        return std::min(first, layout.end());

    const Placed page =
        place(layout, first, end, devicePixelsFromTwips(region.Bottom - region.Top, dpi));
    if (render) {
        DeviceContext *out = DeviceContext::fromHandle(range.hdc);
        if (QPainter *painter = out ? out->painter() : nullptr)
            draw(painter, out->metrics(), region, layout, page, first, end);
    }
    return page.next;
}

} // namespace ctl

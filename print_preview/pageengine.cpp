/*
 * Cuts a rich text box's document into printer pages through the box's BoxPageFormatter, one page
 * per call, each call giving where the next page starts. prepare fills the shared request and the
 * Key; walk advances the request page by page, settledWalk repeats a walk after changes, and
 * countPages and showPage use the starts it finds. printDocument runs the same loop onto the
 * printer, with header and footer lines around each body.
 */
#include "pageengine.h"

#include <QDateTime>
#include <QTextDocument>
#include <algorithm>
#include <limits>

#include "core/automationerror.h"
#include "docparam.h"
#include "forms/messagebox.h"
#include "forms/modal.h"
#include "hdrftrcodes.h"
#include "pagegeometry.h"
#include "previewpicture.h"
#include "printing/boxpageformatter.h"
#include "printing/devicecontext.h"
#include "printing/pagelayout.h"
#include "printing/printer.h"
#include "richtext/box/richtextbox.h"
#include "richtext/fontobject.h"

namespace {

// Draws only when `render` is set; callers take the result as the first character of the next
// page.
qint32 format(ctl::RichTextBox &box, bool render, const ctl::FormatRange &range)
{
    return ctl::BoxPageFormatter::of(&box)->formatRange(render, &range);
}

// A null request, sent when a count, a shown page or a print is over, including before the
// overflow error and after a failed job.
void release(ctl::RichTextBox &box)
{
    ctl::BoxPageFormatter::of(&box)->formatRange(false, nullptr);
}

} // namespace

PageEngine::PageEngine() = default;

// The connection's lambda captures this, so it is cut before the engine goes.
PageEngine::~PageEngine()
{
    QObject::disconnect(m_changed);
}

void PageEngine::forget()
{
    m_starts.clear();
}

// Calling printerPage leaves the printer in twips. Two keys match only when all six fields match,
// including the printer's vertical dots per inch and the document's layout settings.
PageEngine::Key PageEngine::keyOf(ctl::RichTextBox &box, const docParam &dp, ctl::Printer &printer)
{
    using namespace pagegeometry;
    const Frame frame = frameOf(marginsOf(dp), printerPage(printer));
    return {&box,
            box.document(),
            frame.region,
            frame.page,
            ctl::GetDeviceCaps(printer.hDC(), int(ctl::DeviceCap::LogPixelsY)),
            ctl::PageLayout::settingsOf(*box.document())};
}

void PageEngine::prepare(ctl::RichTextBox &box, PreviewPicture &picture, const docParam &dp,
                         ctl::Printer &printer)
{
    const Key key = keyOf(box, dp, printer);
    m_range.hdc = picture.hdc();
    m_range.hdcTarget = printer.hDC();
    m_range.rectRegion = key.region;
    m_range.rectPage = key.page;
    m_range.ChrRg = {0, -1};

    // m_document is a QPointer, so a destroyed document reads as null and also counts as another
    // document.
    if (m_document != box.document()) {
        QObject::disconnect(m_changed);
        m_document = box.document();
        // Each change is counted for walk, which compares the count around pending messages, and
        // drops the starts found for the old text.
        m_changed = QObject::connect(box.document(), &QTextDocument::contentsChanged, [this] {
            ++m_edits;
            forget();
        });
        forget();
    }
    ctl::BoxPageFormatter *formatter = ctl::BoxPageFormatter::of(&box);
    // The Hold is replaced only for another formatter, so the same box keeps one across counts,
    // pages and key changes.
    if (m_hold.formatter() != formatter)
        m_hold = ctl::BoxPageFormatter::Hold(formatter);
    // Starts kept for an older key are dropped; the new key is then stored for the next call.
    if (!(key == m_key))
        forget();
    m_key = key;
}

PageEngine::Walk PageEngine::walk(ctl::RichTextBox &box, PreviewPicture &picture,
                                  const docParam &dp, ctl::Printer &printer, std::size_t last,
                                  bool pump, const GoOn &goOn)
{
    prepare(box, picture, dp, printer);
    Walk w;
    w.pumped = pump;
    // Page 1 always starts at 0, so a walk yields at least one page even for an empty box.
    w.starts = {0};
    const qint32 length = box.textLength();
    while (w.starts.size() < last) {
        const qint32 next = format(box, false, m_range);
        // Stops at the end of the text, or when the formatter did not move forward, which would
        // otherwise loop forever. Example: length 5000, pages breaking at 2100 and 4300, and the
        // call from 4300 returning 5000 leave starts {0, 2100, 4300}.
        if (next >= length || next <= m_range.ChrRg.firstChar)
            break;
        // 32,767 starts is the most a 16-bit page count holds; one more raises error 6 after
        // releasing the box.
        if (w.starts.size() >= 32767) {
            release(box);
            ctl::raiseError(6, QStringLiteral("Overflow"));
        }
        m_range.ChrRg.firstChar = next;
        m_range.hdcTarget = printer.hDC();
        m_range.hdc = picture.hdc();
        w.starts.push_back(next);
        if (!pump)
            continue;
        const std::uint64_t edits = m_edits;
        ctl::DoEvents();
        if (!goOn()) {
            w.end = Walked::Stopped;
            break;
        }
        // A changed margin, printer page or layout setting counts too, since the Key is rebuilt
        // from the current state.
        if (m_edits != edits || !(keyOf(box, dp, printer) == m_key)) {
            w.end = Walked::Changed;
            break;
        }
    }
    return w;
}

PageEngine::Walk PageEngine::settledWalk(ctl::RichTextBox &box, PreviewPicture &picture,
                                         const docParam &dp, ctl::Printer &printer,
                                         std::size_t last, const GoOn &goOn)
{
    constexpr int kRestarts = 3;
    // Walks 0 to 2 let messages run; walk 3 does not, so it cannot end Changed and the loop stops
    // after four walks at most.
    for (int restarts = 0;; ++restarts) {
        Walk w = walk(box, picture, dp, printer, last, restarts < kRestarts, goOn);
        if (w.end != Walked::Changed)
            return w;
    }
}

std::int16_t PageEngine::countPages(ctl::RichTextBox &box, PreviewPicture &picture,
                                    const docParam &dp, ctl::Printer &printer, const GoOn &goOn)
{
    forget();
    Walk w = settledWalk(box, picture, dp, printer, std::numeric_limits<std::size_t>::max(), goOn);
    picture.clearPicture();
    release(box);
    // The overflow check caps the count at 32,767, so the cast keeps it; a stopped count is
    // returned partial.
    const auto count = std::int16_t(w.starts.size());
    // A document that kept changing while it was counted is likely to change again: nothing
    // is kept for it.
    if (w.end == Walked::AtTheEnd && w.pumped)
        m_starts = std::move(w.starts);
    return count;
}

void PageEngine::showPage(ctl::RichTextBox &box, PreviewPicture &picture, std::int16_t page,
                          const docParam &dp, ctl::Printer &printer, const GoOn &goOn)
{
    picture.clearPicture();
    prepare(box, picture, dp, printer);
    if (!m_starts.empty()) {
        // A page past the end shows the last one: page 9 with 5 kept starts gives index 4; page 0
        // gives index 0.
        const std::size_t index = std::size_t(std::clamp<int>(page, 1, int(m_starts.size())) - 1);
        m_range.ChrRg.firstChar = m_starts[index];
    } else {
        // Not counted: walk to the page without drawing the ones before it.
        const Walk w =
            settledWalk(box, picture, dp, printer, std::size_t(std::max<int>(page, 1)), goOn);
        // Only a stop can end early here; settledWalk never returns Changed.
        if (w.end == Walked::Stopped) {
            release(box);
            return;
        }
        m_range.ChrRg.firstChar = w.starts.back();
    }
    // Only this call draws, into the picture's context; finishDrawing then ends it.
    format(box, true, m_range);
    picture.finishDrawing();
    release(box);
}

namespace {

// One header or footer line; a failure leaves the line out.
void printLine(pagegeometry::Line which, ctl::RichTextBox &box, docParam &dp, ctl::Printer &printer,
               const pagegeometry::PrinterPage &page, const pagegeometry::Frame &frame)
{
    using namespace pagegeometry;
    try {
        const HdrFtrPara &line = which == Line::Header ? dp.Header : dp.Footer;
        const std::int32_t size = printedSize(line.FontSize);
        printer.setFontSize(float(size));
        // A name shorter than 4 characters is replaced by the box font's name and stays in the
        // record; the footer prints in it while the header uses its own.
        if (dp.FontName.size() < 4)
            dp.FontName = box.Font()->Name();
        printer.setFontName(which == Line::Header ? line.FontName : dp.FontName);
        const Margins margins = marginsOf(dp);
        printer.setCurrentY(float(lineTop(which, size, margins, page, frame.offsetY)));
        const QString text = hdrftrcodes::expand(line.TextStr, dp.PageNumber, dp.DocFileName,
                                                 QDateTime::currentDateTime());
        // With no left for an alignment, the line prints at the printer's current X.
        if (const auto left =
                lineLeft(line.Alignement, printer.TextWidth(text), margins, page, frame.offsetX))
            printer.setCurrentX(float(*left));
        printer.Print(text);
    } catch (const ctl::AutomationError &error) {
        // Error 482 ends the whole job through printDocument's handler; any other error only drops
        // this line.
        if (error.number() == 482)
            throw; // the job itself failed
    }
}

} // namespace

bool printDocument(ctl::RichTextBox &box, docParam &dp, ctl::Printer &printer)
{
    using namespace pagegeometry;
    try {
        printer.Print(QStringLiteral(" "));
        printer.setScaleMode(ctl::Printer::Twips);
        printer.Font()->setSize(10);
        ctl::DoEvents();
        const PrinterPage page = printerPage(printer);
        const Frame frame = frameOf(marginsOf(dp), page);
        ctl::FormatRange range;
        range.hdc = range.hdcTarget = printer.hDC();
        range.rectRegion = frame.region;
        range.rectPage = frame.page;
        const qint32 length = box.textLength();
        // Each page prints header, body, footer, then counts up: two pages leave PageNumber at 3.
        dp.PageNumber = 1;
        printer.Print(QStringLiteral(" "));
        for (;;) {
            if (!dp.Header.TextStr.isEmpty())
                printLine(Line::Header, box, dp, printer, page, frame);
            const qint32 next = format(box, true, range);
            if (!dp.Footer.TextStr.isEmpty())
                printLine(Line::Footer, box, dp, printer, page, frame);
            ++dp.PageNumber;
            if (next >= length || next <= range.ChrRg.firstChar)
                break;
            range.ChrRg.firstChar = next;
            printer.NewPage();
            printer.Print(QStringLiteral(" "));
            range.hdc = range.hdcTarget = printer.hDC();
        }
        printer.EndDoc();
        release(box);
        return true;
    } catch (const ctl::AutomationError &error) {
        // The job is cancelled, the box released and the reason shown; nothing is tried again.
        printer.KillDoc();
        release(box);
        ctl::MsgBox(QStringLiteral("Impression impossible : ") + error.description(),
                    ctl::MsgBoxStyle::Critical, QStringLiteral("Erreur"));
        return false;
    }
}

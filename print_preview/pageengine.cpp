#include "pageengine.h"

#include <QDateTime>
#include <QTextDocument>
#include <algorithm>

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

qint32 format(ctl::RichTextBox &box, bool render, const ctl::FormatRange &range)
{
    return ctl::BoxPageFormatter::of(&box)->formatRange(render, &range);
}

void release(ctl::RichTextBox &box)
{
    ctl::BoxPageFormatter::of(&box)->formatRange(false, nullptr);
}

} // namespace

PageEngine::PageEngine() = default;

PageEngine::~PageEngine()
{
    QObject::disconnect(m_changed);
}

void PageEngine::forget()
{
    m_starts.clear();
}

void PageEngine::prepare(ctl::RichTextBox &box, PreviewPicture &picture, const docParam &dp,
                         ctl::Printer &printer)
{
    using namespace pagegeometry;
    const Frame frame = frameOf(marginsOf(dp), printerPage(printer));
    m_range.hdc = picture.hdc();
    m_range.hdcTarget = printer.hDC();
    m_range.rectRegion = frame.region;
    m_range.rectPage = frame.page;
    m_range.ChrRg = {0, -1};

    if (m_document != box.document()) {
        QObject::disconnect(m_changed);
        m_document = box.document();
        m_changed =
            QObject::connect(box.document(), &QTextDocument::contentsChanged, [this] { forget(); });
        forget();
    }
    ctl::BoxPageFormatter *formatter = ctl::BoxPageFormatter::of(&box);
    if (m_hold.formatter() != formatter)
        m_hold = ctl::BoxPageFormatter::Hold(formatter);
    const Key key{&box, frame.region, frame.page,
                  ctl::GetDeviceCaps(m_range.hdcTarget, int(ctl::DeviceCap::LogPixelsY)),
                  ctl::PageLayout::settingsOf(*box.document())};
    if (!(key == m_key))
        forget();
    m_key = key;
}

std::int16_t PageEngine::countPages(ctl::RichTextBox &box, PreviewPicture &picture,
                                    const docParam &dp, ctl::Printer &printer, const GoOn &goOn)
{
    prepare(box, picture, dp, printer);
    forget();
    const qint32 length = box.textLength();
    std::vector<std::int32_t> starts{0};
    bool complete = true;
    for (;;) {
        const qint32 next = format(box, false, m_range);
        if (next >= length || next <= m_range.ChrRg.firstChar)
            break;
        if (starts.size() >= 32767) {
            release(box);
            ctl::raiseError(6, QStringLiteral("Overflow"));
        }
        m_range.ChrRg.firstChar = next;
        m_range.hdcTarget = printer.hDC();
        m_range.hdc = picture.hdc();
        starts.push_back(next);
        ctl::DoEvents();
        if (!goOn()) {
            complete = false;
            break;
        }
    }
    picture.clearPicture();
    release(box);
    if (complete)
        m_starts = std::move(starts);
    return std::int16_t(complete ? m_starts.size() : starts.size());
}

void PageEngine::showPage(ctl::RichTextBox &box, PreviewPicture &picture, std::int16_t page,
                          const docParam &dp, ctl::Printer &printer, const GoOn &goOn)
{
    picture.clearPicture();
    prepare(box, picture, dp, printer);
    if (!m_starts.empty()) {
        const std::size_t index = std::size_t(std::clamp<int>(page, 1, int(m_starts.size())) - 1);
        m_range.ChrRg.firstChar = m_starts[index];
    } else {
        // Not counted: walk to the page without drawing the ones before it.
        const qint32 length = box.textLength();
        for (int counter = 1; counter < page; ++counter) {
            const qint32 next = format(box, false, m_range);
            if (next >= length || next <= m_range.ChrRg.firstChar)
                break;
            m_range.ChrRg.firstChar = next;
            ctl::DoEvents();
            if (!goOn()) {
                release(box);
                return;
            }
        }
        m_range.hdcTarget = printer.hDC();
        m_range.hdc = picture.hdc();
    }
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
        if (dp.FontName.size() < 4)
            dp.FontName = box.Font()->Name();
        printer.setFontName(which == Line::Header ? line.FontName : dp.FontName);
        const Margins margins = marginsOf(dp);
        printer.setCurrentY(float(lineTop(which, size, margins, page, frame.offsetY)));
        const QString text = hdrftrcodes::expand(line.TextStr, dp.PageNumber, dp.DocFileName,
                                                 QDateTime::currentDateTime());
        if (const auto left =
                lineLeft(line.Alignement, printer.TextWidth(text), margins, page, frame.offsetX))
            printer.setCurrentX(float(*left));
        printer.Print(text);
    } catch (const ctl::AutomationError &error) {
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
        printer.KillDoc();
        release(box);
        ctl::MsgBox(QStringLiteral("Impression impossible : ") + error.description(),
                    ctl::MsgBoxStyle::Critical, QStringLiteral("Erreur"));
        return false;
    }
}

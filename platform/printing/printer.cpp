/*
 * Draws text onto the pages of a PrinterDevice. Settings are kept as checked values in an array.
 * Positions are stored in twips and converted through the current scale mode. The job opens at the
 * first drawing, through Print, NewPage or a painter taken through the hDC context. While a job
 * runs, page metrics come from the page recorded at job start or at the last NewPage, not from the
 * current settings. EndDoc commits the job and KillDoc discards it, and both reset the position
 * and drop the page context.
 */
#include "printer.h"

#include <QFontMetricsF>
#include <QPainter>

#include "core/automationerror.h"
#include "devicecontext.h"
#include "metricsdevice.h"
#include "papersize.h"

namespace ctl {

// The device context of the page a printer is on; drawing through it opens the job.
class PrinterPage : public DeviceContext {
public:
    explicit PrinterPage(Printer *printer) : m_printer(printer) {}
    DeviceMetrics metrics() const override { return m_printer->metrics(); }
    QPainter *painter() override
    {
        // jobPainter raises an AutomationError when the device cannot begin a job, and formatRange
        // then sees a null painter and draws nothing.
        try {
            return m_printer->jobPainter();
        } catch (const AutomationError &) {
            return nullptr; // a device context that cannot draw draws nothing
        }
    }

private:
    Printer *m_printer;
};

namespace {

[[noreturn]] void invalidValue()
{
    raiseError(380, QStringLiteral("Invalid property value"));
}

// Orientation and colour mode take 1 or 2, duplex 1 to 3, copies and bin at least 1, paper length
// and width any positive value. Print quality takes a positive value or -4 to -1, and paper size
// any code that maps to a page size. Any other setting is rejected.
bool validSetting(PrinterSetting which, short value)
{
    switch (which) {
    case PrinterSetting::Orientation:
    case PrinterSetting::ColorMode:
        return value == 1 || value == 2;
    case PrinterSetting::PaperSize:
        return pageSizeFromPaperCode(value).isValid();
    case PrinterSetting::Copies:
    case PrinterSetting::PaperBin:
        return value >= 1;
    case PrinterSetting::Duplex:
        return value >= 1 && value <= 3;
    case PrinterSetting::PrintQuality:
        return value > 0 || (value >= -4 && value <= -1);
    case PrinterSetting::PaperLength:
    case PrinterSetting::PaperWidth:
        return value > 0;
    }
    return false;
}

} // namespace

Printer::Printer(std::unique_ptr<PrinterDevice> device, QObject *parent)
    : QObject(parent), m_device(std::move(device)), m_settings(m_device->defaults()),
      m_font(new FontObject(QFont(QStringLiteral("Arial")), this))
{
    m_font->setSize(10);
}

Printer::~Printer()
{
    // The page context goes first, and a job still open is aborted, never committed, when the
    // printer is destroyed.
    m_page.reset();
    if (m_painter)
        m_device->abortJob();
}

void Printer::setScaleMode(short mode)
{
    if (mode < Twips || mode > Centimeters)
        invalidValue();
    m_scaleMode = mode;
}

Printer::Page Printer::pageOfSettings() const
{
    return {m_device->pageLayout(m_settings), m_device->resolution(m_settings)};
}

Printer::Page Printer::page() const
{
    // Settings changed during a job therefore do not move the page being drawn.
    return printing() ? m_jobPage : pageOfSettings();
}

DeviceMetrics Printer::metrics() const
{
    const Page p = page();
    return DeviceMetrics::fromPageLayout(p.layout, p.dpi);
}

// Pixels depend on the current page resolution: at 600 dpi a pixel is 1440 / 600 = 2.4 twips. An
// unknown mode raises an error.
double Printer::twipsPerUnit(short scale, bool horizontal) const
{
    switch (scale) {
    case Twips:
        return 1;
    case Points:
        return 20;
    case Pixels: {
        const DeviceMetrics m = metrics();
        return 1440.0 / (horizontal ? m.dpiX : m.dpiY);
    }
    case Characters:
        return horizontal ? 120 : 240;
    case Inches:
        return 1440;
    case Millimeters:
        return 1440 / 25.4;
    case Centimeters:
        return 1440 / 2.54;
    case Himetric:
        return 1440 / 2540.0;
    default:
        raiseError(5);
    }
}

qint32 Printer::hDC()
{
    // The context is made once and kept until dropPage, so repeated calls give the same handle
    // within one page.
    if (!m_page)
        m_page = std::make_unique<PrinterPage>(this);
    return m_page->handle();
}

void Printer::dropPage()
{
    m_page.reset();
}

// The paper's own size, whatever the resolution: paper sizes are whole points.
qint32 Printer::Width() const
{
    // Points times 20 gives twips: a sheet 595 points wide gives 11900.
    return page().layout.fullRectPoints().width() * 20;
}

qint32 Printer::Height() const
{
    return page().layout.fullRectPoints().height() * 20;
}

float Printer::ScaleWidth() const
{
    return ScaleX(float(metrics().printable.width()), Pixels, m_scaleMode);
}

float Printer::ScaleHeight() const
{
    return ScaleY(float(metrics().printable.height()), Pixels, m_scaleMode);
}

float Printer::ScaleX(float value, short fromScale, short toScale) const
{
    // Converts through twips: 1 inch to points gives 1 × 1440 / 20 = 72.
    return float(value * twipsPerUnit(fromScale, true) / twipsPerUnit(toScale, true));
}

float Printer::ScaleY(float value, short fromScale, short toScale) const
{
    return float(value * twipsPerUnit(fromScale, false) / twipsPerUnit(toScale, false));
}

void Printer::setFontSize(float points)
{
    if (points <= 0)
        invalidValue();
    m_font->setSize(points);
}

float Printer::CurrentX() const
{
    return float(m_currentXTwips / twipsPerUnit(m_scaleMode, true));
}

void Printer::setCurrentX(float x)
{
    // The position is kept in twips, so a later change of scale mode leaves it where it is.
    m_currentXTwips = x * twipsPerUnit(m_scaleMode, true);
}

float Printer::CurrentY() const
{
    return float(m_currentYTwips / twipsPerUnit(m_scaleMode, false));
}

void Printer::setCurrentY(float y)
{
    m_currentYTwips = y * twipsPerUnit(m_scaleMode, false);
}

float Printer::TextWidth(const QString &text) const
{
    const DeviceMetrics m = metrics();
    // Measured against a metrics-only device of the page resolution, so the width is known without
    // opening a job.
    const MetricsDevice device(m.dpiX, m.dpiY);
    const QFontMetricsF fm(m_font->font(), &device);
    return float(twipsFromDevicePixels(fm.horizontalAdvance(text), m.dpiX) /
                 twipsPerUnit(m_scaleMode, true));
}

QPainter *Printer::jobPainter()
{
    if (m_painter)
        return m_painter;
    // The page is read before beginJob and recorded only once the device has started the job; on
    // failure the device's error text is raised.
    const Page first = pageOfSettings();
    QString error;
    QPainter *painter = m_device->beginJob(m_settings, &error);
    if (!painter)
        raiseError(482, error);
    m_painter = painter;
    m_jobPage = first;
    return m_painter;
}

void Printer::Print(const QString &text)
{
    QPainter *painter = jobPainter();
    const DeviceMetrics m = metrics();
    const QFont font = m_font->font();
    const QFontMetricsF fm(font, painter->device());
    painter->save();
    painter->setFont(font);
    painter->setPen(Qt::black);
    // The baseline sits one ascent below CurrentY, so CurrentY is the top of the line. Afterwards
    // X returns to 0 and Y moves down one line height: at 600 dpi a 100-pixel line adds 240 twips.
    painter->drawText(QPointF(devicePixelsFromTwips(m_currentXTwips, m.dpiX),
                              devicePixelsFromTwips(m_currentYTwips, m.dpiY) + fm.ascent()),
                      text);
    painter->restore();
    m_currentXTwips = 0;
    m_currentYTwips += twipsFromDevicePixels(fm.height(), m.dpiY);
}

void Printer::NewPage()
{
    // Opens the job if none is open, so NewPage before any drawing still starts a job.
    jobPainter();
    // The resolution is the job's: a new print quality waits for the next job.
    const Page next{m_device->pageLayout(m_settings), m_jobPage.dpi};
    // The next hDC call then gives a fresh context for the new page.
    dropPage();
    if (!m_device->newPage(m_settings))
        raiseError(482, QStringLiteral("Impossible de commencer une nouvelle page"));
    // The new page is recorded only once the device has accepted it.
    m_jobPage = next;
    m_currentXTwips = 0;
    m_currentYTwips = 0;
}

// Clears the job state before the device is told, so EndDoc leaves the printer out of its job even
// when endJob fails. Returns false with no job open, making EndDoc and KillDoc do nothing then.
bool Printer::leaveJob()
{
    if (!m_painter)
        return false;
    m_painter = nullptr;
    dropPage();
    m_currentXTwips = 0;
    m_currentYTwips = 0;
    return true;
}

void Printer::EndDoc()
{
    if (!leaveJob())
        return;
    QString error;
    if (!m_device->endJob(&error))
        raiseError(482, error);
}

void Printer::KillDoc()
{
    if (!leaveJob())
        return;
    m_device->abortJob();
}

QString Printer::DeviceName() const
{
    return m_device->deviceName();
}

QString Printer::DriverName() const
{
    return m_device->driverName();
}

QString Printer::Port() const
{
    return m_device->port();
}

void Printer::setSetting(PrinterSetting which, short value)
{
    // The user-defined paper is a paper code once its size is known.
    const bool userPaper = which == PrinterSetting::PaperSize && value == PaperCodeUser &&
                           setting(PrinterSetting::PaperLength) > 0;
    // Only PaperCodeUser with a positive paper length, as set by setUserPaper, skips the check;
    // otherwise the code names no size and is rejected.
    if (!userPaper && !validSetting(which, value))
        invalidValue();
    m_settings[std::size_t(which)] = value;
}

void Printer::setUserPaper(short length, short width)
{
    // Both dimensions are checked before any is stored, so invalid input changes nothing.
    if (!validSetting(PrinterSetting::PaperLength, length) ||
        !validSetting(PrinterSetting::PaperWidth, width))
        invalidValue();
    m_settings[std::size_t(PrinterSetting::PaperLength)] = length;
    m_settings[std::size_t(PrinterSetting::PaperWidth)] = width;
    m_settings[std::size_t(PrinterSetting::PaperSize)] = PaperCodeUser;
}

} // namespace ctl

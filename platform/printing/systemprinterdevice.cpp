#include "systemprinterdevice.h"

#include <QPrinter>

#include "papersize.h"

namespace ctl {

namespace {

// Paper bin codes to Qt's paper sources: Qt numbers the first eleven one below the codes.
QPrinter::PaperSource paperSourceFor(short bin)
{
    if (bin >= 1 && bin <= 11)
        return QPrinter::PaperSource(bin - 1);
    if (bin == 14)
        return QPrinter::Cassette;
    if (bin == 15)
        return QPrinter::FormSource;
    return QPrinter::CustomSource;
}

QPrinter::DuplexMode duplexFor(short duplex)
{
    switch (duplex) {
    case 2:
        return QPrinter::DuplexLongSide;
    case 3:
        return QPrinter::DuplexShortSide;
    default:
        return QPrinter::DuplexNone;
    }
}

short duplexCode(QPrinter::DuplexMode mode)
{
    switch (mode) {
    case QPrinter::DuplexLongSide:
        return 2;
    case QPrinter::DuplexShortSide:
        return 3;
    default:
        return 1;
    }
}

} // namespace

SystemPrinterDevice::SystemPrinterDevice(const QPrinterInfo &info) : m_info(info) {}

SystemPrinterDevice::~SystemPrinterDevice()
{
    abortJob();
}

QPrinter &SystemPrinterDevice::printer() const
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(m_info, QPrinter::HighResolution);
        m_printer->setFullPage(false);
    }
    return *m_printer;
}

QString SystemPrinterDevice::deviceName() const
{
    return m_info.printerName();
}

QString SystemPrinterDevice::driverName() const
{
    const QString model = m_info.makeAndModel();
    return model.isEmpty() ? QStringLiteral("CUPS") : model;
}

QString SystemPrinterDevice::port() const
{
    return m_info.location().isEmpty() ? m_info.printerName() : m_info.location();
}

PrinterSettings SystemPrinterDevice::defaults() const
{
    PrinterSettings s{};
    s[std::size_t(PrinterSetting::Orientation)] = 1;
    s[std::size_t(PrinterSetting::PaperSize)] =
        short(paperCodeFromPageSize(m_info.defaultPageSize()));
    s[std::size_t(PrinterSetting::Copies)] = 1;
    s[std::size_t(PrinterSetting::PaperBin)] = 7; // automatic
    s[std::size_t(PrinterSetting::ColorMode)] =
        m_info.defaultColorMode() == QPrinter::GrayScale ? 1 : 2;
    s[std::size_t(PrinterSetting::Duplex)] = duplexCode(m_info.defaultDuplexMode());
    s[std::size_t(PrinterSetting::PrintQuality)] = short(printer().resolution());
    return s;
}

QPageLayout SystemPrinterDevice::pageLayout(const PrinterSettings &settings) const
{
    // The driver knows the unprintable margins of each paper; ask with the paper set.
    QPrinter &p = printer();
    const QPageLayout wanted = pageLayoutFor(settings, QMarginsF());
    p.setPageSize(wanted.pageSize());
    p.setPageOrientation(wanted.orientation());
    return pageLayoutFor(settings, p.pageLayout().minimumMargins());
}

int SystemPrinterDevice::resolution(const PrinterSettings &settings) const
{
    return resolutionFor(settings, printer().resolution());
}

QPainter *SystemPrinterDevice::beginJob(const PrinterSettings &settings, QString *error)
{
    abortJob();
    QPrinter &p = printer();
    p.setPageLayout(pageLayout(settings));
    p.setResolution(resolution(settings));
    p.setCopyCount(settingOf(settings, PrinterSetting::Copies));
    p.setColorMode(settingOf(settings, PrinterSetting::ColorMode) == 1 ? QPrinter::GrayScale
                                                                       : QPrinter::Color);
    p.setDuplex(duplexFor(settingOf(settings, PrinterSetting::Duplex)));
    p.setPaperSource(paperSourceFor(settingOf(settings, PrinterSetting::PaperBin)));
    if (!m_painter.begin(&p)) {
        *error = QStringLiteral("Impossible d'ouvrir l'imprimante %1").arg(deviceName());
        return nullptr;
    }
    return &m_painter;
}

bool SystemPrinterDevice::newPage(const PrinterSettings &settings)
{
    QPrinter &p = printer();
    p.setPageLayout(pageLayout(settings));
    return p.newPage();
}

bool SystemPrinterDevice::endJob(QString *error)
{
    if (!m_painter.isActive())
        return true;
    m_painter.end();
    if (printer().printerState() == QPrinter::Error) {
        *error = QStringLiteral("L'imprimante %1 a refusé le document").arg(deviceName());
        return false;
    }
    return true;
}

void SystemPrinterDevice::abortJob()
{
    if (!m_painter.isActive())
        return;
    printer().abort();
    m_painter.end();
}

} // namespace ctl

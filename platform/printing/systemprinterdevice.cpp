/*
 * Drives a CUPS queue: a QPrinter made on first need answers for defaults, margins and resolution,
 * while a job is painted through a QPainter into a QPdfWriter over a temporary PDF file. beginJob
 * opens file, writer and painter in that order; newPage lays the writer out again; endJob ends
 * painter and writer, then hands the file with the job's settings as options to submitCupsJob.
 * abortJob, also run by the destructor and at the start of beginJob, tears all three down, which
 * removes the file.
 */
#include "systemprinterdevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryFile>

#include "cupsjob.h"
#include "papersize.h"

namespace ctl {

namespace {

// The job's name in the queue: the application printing.
QString jobTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Document") : name;
}

short duplexCode(QPrinter::DuplexMode mode)
{
    // Simplex and any other mode give 1, none.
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
        // HighResolution makes resolution() report the device's dots rather than the screen's.
        m_printer = std::make_unique<QPrinter>(m_info, QPrinter::HighResolution);
        // Not full page, so the layout's minimum margins are the unprintable ones that pageLayout
        // reads.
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
    const QString uri = cupsDeviceUri(m_info.printerName());
    // An empty device URI falls back to the queue name.
    return uri.isEmpty() ? m_info.printerName() : uri;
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
    // Default quality is the device's dpi, say 600; this call makes the QPrinter if none exists
    // yet.
    s[std::size_t(PrinterSetting::PrintQuality)] = short(printer().resolution());
    return s;
}

QPageLayout SystemPrinterDevice::pageLayout(const PrinterSettings &settings) const
{
    // The driver knows the unprintable margins of each paper; ask with the paper set.
    QPrinter &p = printer();
    // This first layout, margins empty, only carries paper and orientation to the QPrinter so it
    // reports that paper's margins.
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
    // A job already open is dropped first, so two beginJob calls never leave two files.
    abortJob();
    m_file = std::make_unique<QTemporaryFile>(
        QDir::temp().filePath(QStringLiteral("impression-XXXXXX.pdf")));
    // QTemporaryFile replaces the XXXXXX with a unique part when it opens.
    if (!m_file->open()) {
        *error = QStringLiteral("Impossible de préparer le document pour l'imprimante %1 : %2")
                     .arg(deviceName(), m_file->errorString());
        m_file.reset();
        return nullptr;
    }
    // Copied now so endJob sends the options the job began with, whatever the settings become
    // later.
    m_jobSettings = settings;
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    // Resolution and layout go before the painter begins, since its first page takes them.
    m_writer->setResolution(resolution(settings));
    m_writer->setPageLayout(pageLayout(settings));
    m_writer->setTitle(jobTitle());
    // On failure abortJob drops writer and file, leaving the device as before the call.
    if (!m_painter.begin(m_writer.get())) {
        *error = QStringLiteral("Impossible d'ouvrir l'imprimante %1").arg(deviceName());
        abortJob();
        return nullptr;
    }
    return &m_painter;
}

bool SystemPrinterDevice::newPage(const PrinterSettings &settings)
{
    // With no open job newPage reports failure and changes nothing.
    if (!m_writer)
        return false;
    // The layout is set before the break so the new page takes the current paper and orientation.
    m_writer->setPageLayout(pageLayout(settings));
    return m_writer->newPage();
}

bool SystemPrinterDevice::endJob(QString *error)
{
    // No open job: nothing to send, and success.
    if (!m_file)
        return true;
    // Painter and writer end before the flush so the finished PDF is in the file when it is sent.
    m_painter.end();
    m_writer.reset();
    // The temporary file goes whatever happens: sent or refused, the job leaves nothing behind.
    const std::unique_ptr<QTemporaryFile> file = std::move(m_file);
    if (!file->flush()) {
        *error = QStringLiteral("Impossible de préparer le document pour l'imprimante %1 : %2")
                     .arg(deviceName(), file->errorString());
        return false;
    }
    // A nonzero result of submitCupsJob is success; the file is still there during the call and
    // removed once `file` leaves scope.
    return submitCupsJob(deviceName(), file->fileName(), jobTitle(), cupsJobOptions(m_jobSettings),
                         error) != 0;
}

void SystemPrinterDevice::abortJob()
{
    // The painter ends before the writer it paints on is destroyed.
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    m_file.reset(); // removes the document drawn so far
}

} // namespace ctl

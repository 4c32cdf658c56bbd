/*
 * Writes each print job as one PDF file in a folder asked for afresh at every job. beginJob picks
 * an unused numbered name, opens it through a save file, and starts a PDF writer and painter on
 * it. newPage applies the page layout of the current settings before each further page. endJob
 * ends the painter, drops the writer and commits the file, while abortJob or destruction drops the
 * file uncommitted. A new beginJob first aborts any job still open.
 */
#include "pdfprinterdevice.h"

#include <QDir>
#include <QLocale>
#include <QPdfWriter>
#include <QSaveFile>

#include "papersize.h"
#include "system/filelayer.h"

namespace ctl {

namespace {

// Both the default print quality and the fallback resolution handed to resolutionFor.
constexpr int PdfDpi = 600;

// The first job file name not taken yet in the folder.
QString freeJobPath(const QString &folder)
{
    const QDir dir(folder);
    // Counts up from 1 until a name is free: with impression-1.pdf and impression-2.pdf present,
    // impression-3.pdf is returned.
    for (int n = 1;; ++n) {
        const QString path = dir.filePath(QStringLiteral("impression-%1.pdf").arg(n));
        if (!QFileInfo::exists(path))
            return path;
    }
}

} // namespace

PdfPrinterDevice::PdfPrinterDevice(std::function<QString()> folder) : m_folder(std::move(folder)) {}

PdfPrinterDevice::~PdfPrinterDevice()
{
    abortJob();
}

QString PdfPrinterDevice::deviceName() const
{
    return QStringLiteral("PDF");
}

QString PdfPrinterDevice::driverName() const
{
    return QStringLiteral("PDF");
}

QString PdfPrinterDevice::port() const
{
    return QDir::toNativeSeparators(m_folder());
}

PrinterSettings PdfPrinterDevice::defaults() const
{
    // Paper of the user's country, as a freshly installed printer would have.
    const QPageSize::PageSizeId paper =
        QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                           : QPageSize::A4;
    PrinterSettings s{};
    s[std::size_t(PrinterSetting::Orientation)] = 1;
    s[std::size_t(PrinterSetting::PaperSize)] = short(QPageSize::windowsId(paper));
    s[std::size_t(PrinterSetting::Copies)] = 1;
    s[std::size_t(PrinterSetting::PaperBin)] = 7; // automatic
    s[std::size_t(PrinterSetting::ColorMode)] = 2;
    s[std::size_t(PrinterSetting::Duplex)] = 1;
    s[std::size_t(PrinterSetting::PrintQuality)] = PdfDpi;
    return s;
}

QPageLayout PdfPrinterDevice::pageLayout(const PrinterSettings &settings) const
{
    return pageLayoutFor(settings, QMarginsF()); // a PDF page is printable to its edges
}

int PdfPrinterDevice::resolution(const PrinterSettings &settings) const
{
    return resolutionFor(settings, PdfDpi);
}

QPainter *PdfPrinterDevice::beginJob(const PrinterSettings &settings, QString *error)
{
    // A job still open is dropped first, so its file is never committed.
    abortJob();
    const QString folder = m_folder();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Impossible de créer le dossier %1").arg(folder);
        return nullptr;
    }
    // The file appears only once the job ends well: an interrupted job leaves nothing behind.
    m_file = std::make_unique<QSaveFile>(freeJobPath(folder));
    if (!m_file->open(QIODevice::WriteOnly)) {
        *error = m_file->errorString();
        m_file.reset();
        return nullptr;
    }
    // The writer writes into the save file, so both endJob and abortJob reset the writer before
    // the file goes.
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setResolution(resolution(settings));
    m_writer->setPageLayout(pageLayout(settings));
    if (!m_painter.begin(m_writer.get())) {
        *error = QStringLiteral("Impossible de commencer le document PDF");
        abortJob();
        return nullptr;
    }
    return &m_painter;
}

bool PdfPrinterDevice::newPage(const PrinterSettings &settings)
{
    if (!m_writer)
        return false;
    m_writer->setPageLayout(pageLayout(settings));
    return m_writer->newPage();
}

bool PdfPrinterDevice::endJob(QString *error)
{
    // With no job open there is nothing to write, which counts as success.
    if (!m_file)
        return true;
    // The painter ends before the writer is destroyed, so the PDF is finished into the file before
    // the commit.
    m_painter.end();
    m_writer.reset();
    // Dropping the save file without committing it discards what was written.
    const std::unique_ptr<QSaveFile> file = std::move(m_file);
    // When the file layer reports a write fault for this path, the job fails, and the file,
    // already moved out of m_file, goes uncommitted when this method returns.
    if (FileLayer::faultFor(FileLayer::Operation::Write, file->fileName())) {
        *error = QStringLiteral("Écriture refusée : %1").arg(file->fileName());
        return false;
    }
    if (!file->commit()) {
        *error = file->errorString();
        return false;
    }
    return true;
}

void PdfPrinterDevice::abortJob()
{
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    m_file.reset(); // uncommitted: the temporary file goes with it
}

} // namespace ctl

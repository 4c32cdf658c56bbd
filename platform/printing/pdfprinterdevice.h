#pragma once

#include <QPainter>
#include <functional>
#include <memory>

#include "controlrt_export.h"
#include "printerdevice.h"

class QPdfWriter;
class QSaveFile;

namespace ctl {

// The built-in printer: each job becomes a PDF file in a folder, written whole or not at all.
class CONTROLRT_EXPORT PdfPrinterDevice : public PrinterDevice {
public:
    // `folder` gives the folder at the start of each job.
    explicit PdfPrinterDevice(std::function<QString()> folder);
    ~PdfPrinterDevice() override;

    QString deviceName() const override;
    QString driverName() const override;
    QString port() const override;

    PrinterSettings defaults() const override;
    QPageLayout pageLayout(const PrinterSettings &settings) const override;
    int resolution(const PrinterSettings &settings) const override;

    QPainter *beginJob(const PrinterSettings &settings, QString *error) override;
    bool newPage(const PrinterSettings &settings) override;
    bool endJob(QString *error) override;
    void abortJob() override;

private:
    std::function<QString()> m_folder;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
};

} // namespace ctl

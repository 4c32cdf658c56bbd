#pragma once

#include <QPainter>
#include <QPrinterInfo>
#include <memory>

#include "printerdevice.h"

class QPdfWriter;
class QPrinter;
class QTemporaryFile;

namespace ctl {

// A print queue of the system (CUPS). Its papers and margins come through Qt's print support;
// a job is drawn into a PDF file of its own and handed to the queue whole by endJob, with the
// settings as job options, so a job that fails or is dropped never reaches the queue in part.
class SystemPrinterDevice : public PrinterDevice {
public:
    explicit SystemPrinterDevice(const QPrinterInfo &info);
    ~SystemPrinterDevice() override;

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
    QPrinter &printer() const;

    QPrinterInfo m_info;
    mutable std::unique_ptr<QPrinter> m_printer; // made on first need: opening one asks CUPS
    PrinterSettings m_jobSettings{};             // as the job began
    std::unique_ptr<QTemporaryFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
};

} // namespace ctl

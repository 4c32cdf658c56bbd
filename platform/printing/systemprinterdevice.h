#pragma once

#include <QPainter>
#include <QPrinterInfo>
#include <memory>

#include "printerdevice.h"

class QPrinter;

namespace ctl {

// A printer of the system (CUPS), through Qt's print support.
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
    QPainter m_painter;
};

} // namespace ctl

#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <array>

class QPainter;

namespace ctl {

// The page settings a printer exchanges with the print and page-setup dialogs, in the values
// callers use (paper codes, bin codes, 1 portrait / 2 landscape, ...).
enum class PrinterSetting {
    Orientation,
    PaperSize,
    Copies,
    PaperBin,
    ColorMode,
    Duplex,
    PrintQuality,
    PaperLength, // a user-defined paper (code 256), tenths of a millimetre; 0 for none
    PaperWidth
};
constexpr int PrinterSettingCount = 9;
using PrinterSettings = std::array<short, PrinterSettingCount>;

inline short settingOf(const PrinterSettings &s, PrinterSetting which)
{
    return s[std::size_t(which)];
}

// The paper the settings ask for: the paper code's size, or the user-defined size for code 256.
QPageSize pageSizeFor(const PrinterSettings &settings);
// The page layout the settings ask for, with the given unprintable margins (points).
QPageLayout pageLayoutFor(const PrinterSettings &settings, const QMarginsF &unprintable);
// The resolution of a print quality: a positive quality is dots per inch, the named qualities
// (draft to high, negative) keep the device's own.
int resolutionFor(const PrinterSettings &settings, int deviceDpi);

// What lies behind one printer of the collection: a system printer or the built-in PDF
// printer. It owns the paint device of a job; the printer object drives it.
class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;

    virtual QString deviceName() const = 0;
    virtual QString driverName() const = 0;
    virtual QString port() const = 0;

    // The settings the printer starts with.
    virtual PrinterSettings defaults() const = 0;
    // The page layout of these settings, its margins being the unprintable margins.
    virtual QPageLayout pageLayout(const PrinterSettings &settings) const = 0;
    virtual int resolution(const PrinterSettings &settings) const = 0;

    // Opens a job; the painter of its first page (device pixels from the corner of the
    // printable area), or null with the reason in `error`.
    virtual QPainter *beginJob(const PrinterSettings &settings, QString *error) = 0;
    // Ends the page; the next one takes the settings as they are now.
    virtual bool newPage(const PrinterSettings &settings) = 0;
    // Ends and sends the job; false with the reason in `error` (nothing is then sent).
    virtual bool endJob(QString *error) = 0;
    // Drops the job: nothing is sent or written.
    virtual void abortJob() = 0;
};

} // namespace ctl

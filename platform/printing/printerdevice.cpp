/*
 * Turns page settings into a Qt page size, a page layout with given unprintable margins, and a
 * resolution.
 */
#include "printerdevice.h"

#include <QSizeF>

#include "papersize.h"

namespace ctl {

QPageSize pageSizeFor(const PrinterSettings &settings)
{
    const short code = settingOf(settings, PrinterSetting::PaperSize);
    const short length = settingOf(settings, PrinterSetting::PaperLength);
    const short width = settingOf(settings, PrinterSetting::PaperWidth);
    // Both lengths must be positive, else code 256 gets the paper code's size; length 2970 and
    // width 2100 give 210 by 297 mm.
    if (code == PaperCodeUser && length > 0 && width > 0)
        return QPageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    return pageSizeFromPaperCode(code);
}

QPageLayout pageLayoutFor(const PrinterSettings &settings, const QMarginsF &unprintable)
{
    // Any code but 2, 0 included, is portrait.
    const QPageLayout::Orientation orientation =
        settingOf(settings, PrinterSetting::Orientation) == 2 ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait;
    QPageLayout layout(pageSizeFor(settings), orientation, unprintable, QPageLayout::Point);
    layout.setMinimumMargins(unprintable);
    return layout;
}

int resolutionFor(const PrinterSettings &settings, int deviceDpi)
{
    const short quality = settingOf(settings, PrinterSetting::PrintQuality);
    // Quality 300 gives 300 dpi; 0 or -1 to -4 keep deviceDpi.
    return quality > 0 ? quality : deviceDpi;
}

} // namespace ctl

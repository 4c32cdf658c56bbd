#include "printerdevice.h"

#include "papersize.h"

namespace ctl {

QPageLayout pageLayoutFor(const PrinterSettings &settings, const QMarginsF &unprintable)
{
    const QPageLayout::Orientation orientation =
        settingOf(settings, PrinterSetting::Orientation) == 2 ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait;
    QPageLayout layout(pageSizeFromPaperCode(settingOf(settings, PrinterSetting::PaperSize)),
                       orientation, unprintable, QPageLayout::Point);
    layout.setMinimumMargins(unprintable);
    return layout;
}

int resolutionFor(const PrinterSettings &settings, int deviceDpi)
{
    const short quality = settingOf(settings, PrinterSetting::PrintQuality);
    return quality > 0 ? quality : deviceDpi;
}

} // namespace ctl

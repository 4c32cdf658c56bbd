/*
 * Turns printer settings into CUPS job attribute pairs: media from the page size, orientation,
 * copies, sides from duplex, colour mode, and media-source from a table of bin codes. Optional
 * attributes are left out, so the queue uses its own defaults.
 */
#include "cupsjoboptions.h"

#include <algorithm>
#include <iterator>

#include "papersize.h"

namespace ctl {

namespace {

struct BinName {
    short bin;
    const char *source;
};

// Paper bin codes and the standard tray names a queue knows them by.
constexpr BinName binNames[] = {
    {1, "top"},        {2, "bottom"},          {3, "middle"},
    {4, "manual"},     {5, "envelope"},        {6, "manual"},
    {7, "auto"},       {8, "main-roll"},       {9, "alternate"},
    {10, "alternate"}, {11, "large-capacity"}, {14, "tray-1"},
    {15, "main"},
};

// Duplex 2 gives long-edge, 3 gives short-edge, and any other value one-sided.
const char *sidesFor(short duplex)
{
    switch (duplex) {
    case 2:
        return "two-sided-long-edge";
    case 3:
        return "two-sided-short-edge";
    default:
        return "one-sided";
    }
}

} // namespace

QByteArray mediaSourceFor(short bin)
{
    const auto *found = std::find_if(std::begin(binNames), std::end(binNames),
                                     [bin](const BinName &b) { return b.bin == bin; });
    // Codes missing from the table, such as 12, 13 or 256 and up, give an empty name, and no
    // media-source is sent.
    return found == std::end(binNames) ? QByteArray() : QByteArray(found->source);
}

QList<CupsOption> cupsJobOptions(const PrinterSettings &settings)
{
    QList<CupsOption> options;
    const QPageSize paper = pageSizeFor(settings);
    // An invalid page size sends no media attribute.
    if (paper.isValid())
        options.append(CupsOption{"media", paper.key().toLatin1()});
    // The pages already have the orientation's shape; the queue is told so it does not turn
    // them to fit the paper.
    options.append(CupsOption{"orientation-requested",
                              settingOf(settings, PrinterSetting::Orientation) == 2 ? "4" : "3"});
    // A copy count of 0 or less becomes 1.
    options.append(CupsOption{"copies", QByteArray::number(std::max<short>(
                                            1, settingOf(settings, PrinterSetting::Copies)))});
    options.append(CupsOption{"sides", sidesFor(settingOf(settings, PrinterSetting::Duplex))});
    options.append(
        CupsOption{"print-color-mode",
                   settingOf(settings, PrinterSetting::ColorMode) == 1 ? "monochrome" : "color"});
    const QByteArray source = mediaSourceFor(settingOf(settings, PrinterSetting::PaperBin));
    if (!source.isEmpty())
        options.append(CupsOption{"media-source", source});
    return options;
}

} // namespace ctl

#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include "controlrt_export.h"
#include "printerdevice.h"

namespace ctl {

using CupsOption = QPair<QByteArray, QByteArray>;

// The job attributes a print queue takes for these settings: paper, orientation, copies, paper
// bin, colour and sides, in the queue's standard names.
CONTROLRT_EXPORT QList<CupsOption> cupsJobOptions(const PrinterSettings &settings);

// The queue's name for a paper bin code; empty for a bin of the printer's own (256 and up) or
// one no queue names.
CONTROLRT_EXPORT QByteArray mediaSourceFor(short bin);

} // namespace ctl

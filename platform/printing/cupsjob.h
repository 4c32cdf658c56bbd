#pragma once

#include <QList>
#include <QString>

#include "controlrt_export.h"
#include "cupsjoboptions.h"

namespace ctl {

// Hands a finished PDF document to a print queue of the system's print service as one job.
// Returns the job's number, or 0 with a French reason in `error`; a job that could not be sent
// whole is cancelled and purged, so the queue never prints part of a document.
CONTROLRT_EXPORT int submitCupsJob(const QString &queue, const QString &pdfPath,
                                   const QString &title, const QList<CupsOption> &options,
                                   QString *error);

// The queue's device address (its port), or empty when the service does not tell it.
CONTROLRT_EXPORT QString cupsDeviceUri(const QString &queue);

} // namespace ctl

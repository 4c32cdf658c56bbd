/*
 * Submits a PDF to a CUPS queue step by step: open the file, connect, create the job with its
 * options, start the document, write it in 64 KiB chunks, then finish. After the job exists, any
 * failure cancels and purges it through a separate connection. refusal() turns the last CUPS
 * status into a French message, falling back to the service's own text. cupsDeviceUri reads the
 * device-uri option of the named destination.
 */
#include "cupsjob.h"

#include <QFile>
#include <cups/cups.h>
#include <memory>

namespace ctl {

namespace {

struct Connection {
    // The deleter closes the connection on every return path.
    void operator()(http_t *http) const { httpClose(http); }
};
using HttpConnection = std::unique_ptr<http_t, Connection>;

HttpConnection connectToService()
{
    // A blocking connection with a 30000 ms (30 s) timeout.
    return HttpConnection(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                       cupsEncryption(), 1, 30000, nullptr));
}

struct StatusText {
    ipp_status_t status;
    const char *text; // %1: the queue
};

// The refusals a user can act on, in their words; others carry the service's own message.
constexpr StatusText statusTexts[] = {
    {IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, "L'imprimante %1 n'accepte plus de travaux"},
    {IPP_STATUS_ERROR_NOT_FOUND, "L'imprimante %1 est introuvable"},
    {IPP_STATUS_ERROR_NOT_POSSIBLE, "L'imprimante %1 ne peut pas imprimer ce document"},
    {IPP_STATUS_ERROR_FORBIDDEN, "Impression interdite sur l'imprimante %1"},
    {IPP_STATUS_ERROR_NOT_AUTHORIZED, "Impression interdite sur l'imprimante %1"},
    {IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED, "Impression interdite sur l'imprimante %1"},
    {IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, "Le service d'impression ne répond pas"},
    {IPP_STATUS_ERROR_REQUEST_ENTITY, "Le document est trop gros pour l'imprimante %1"},
};

QString refusal(const QString &queue)
{
    // Reads the status of the last CUPS call, so callers must call this right after the call that
    // failed.
    const ipp_status_t status = cupsLastError();
    for (const StatusText &s : statusTexts) {
        if (s.status == status)
            return QString::fromUtf8(s.text).arg(queue);
    }
    return QStringLiteral("L'imprimante %1 a refusé le document : %2")
        .arg(queue, QString::fromUtf8(cupsLastErrorString()));
}

// Removes a job the document did not reach whole, history included.
void dropJob(const QByteArray &queue, int job)
{
    const HttpConnection http = connectToService();
    if (http)
        cupsCancelJob2(http.get(), queue.constData(), job, 1);
}

} // namespace

int submitCupsJob(const QString &queue, const QString &pdfPath, const QString &title,
                  const QList<CupsOption> &options, QString *error)
{
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Impossible de relire le document à imprimer : %1")
                     .arg(file.errorString());
        return 0;
    }
    HttpConnection http = connectToService();
    if (!http) {
        *error = QStringLiteral("Le service d'impression ne répond pas");
        return 0;
    }
    cups_option_t *cupsOptions = nullptr;
    int count = 0;
    for (const CupsOption &o : options)
        count = cupsAddOption(o.first.constData(), o.second.constData(), count, &cupsOptions);
    // An instance ("queue/instance") only names saved options: the job goes to the queue.
    const QByteArray name = queue.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const int job =
        cupsCreateJob(http.get(), name.constData(), jobTitle.constData(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    // A job number of 0 means the queue refused the job.
    if (job == 0) {
        *error = refusal(queue);
        return 0;
    }

    // The final 1 marks this as the job's last document.
    bool sent = cupsStartDocument(http.get(), name.constData(), job, jobTitle.constData(),
                                  CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    QByteArray chunk;
    while (sent && !file.atEnd()) {
        chunk = file.read(1 << 16);
        // An empty read before the end of the file counts as a failure and stops the loop.
        sent = !chunk.isEmpty() &&
               cupsWriteRequestData(http.get(), chunk.constData(), size_t(chunk.size())) ==
                   HTTP_STATUS_CONTINUE;
    }
    if (!sent || file.error() != QFileDevice::NoError) {
        // Closing the connection mid-document leaves the service nothing to print.
        *error = file.error() != QFileDevice::NoError
                     ? QStringLiteral("Impossible de relire le document à imprimer : %1")
                           .arg(file.errorString())
                     : refusal(queue);
        // The broken connection closes first; dropJob opens its own connection to cancel the job.
        http.reset();
        dropJob(name, job);
        return 0;
    }
    // Any status above the highest successful one counts as a refusal.
    if (cupsFinishDocument(http.get(), name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        *error = refusal(queue);
        dropJob(name, job);
        return 0;
    }
    return job;
}

QString cupsDeviceUri(const QString &queue)
{
    // Only the queue name before any '/' is looked up.
    const QByteArray name = queue.section(QLatin1Char('/'), 0, 0).toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return {};
    const QString uri =
        QString::fromUtf8(cupsGetOption("device-uri", dest->num_options, dest->options));
    cupsFreeDests(1, dest);
    return uri;
}

} // namespace ctl

/*
 * Runs a cupsd of the test's own. start checks the system files it needs, builds a temporary tree
 * of configuration, spool, log and output folders, writes the cupsd, cups-files and CUPS-PDF
 * configurations into it, and launches cupsd under unshare with the CUPS-PDF configuration
 * bind-mounted over the fixed system path. It then points CUPS_SERVER and the CUPS library at the
 * folder's socket and polls lpstat until the service answers. addPdfQueue and run drive the client
 * tools. queueJobs, jobAttributes and waitForJob query jobs through the library's default
 * connection, so they reach this service only after start has set the server. The destructor stops
 * the daemon.
 */
#include "privatecups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cups/cups.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>

namespace printingtest {

namespace {

// The system's daemon, backend and printer model, checked by start before anything is made;
// pdfModel is also the model every queue gets.
const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
const QString pdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString pdfModel = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// CUPS-PDF reads its configuration from this fixed place only.
const QString pdfConfiguration = QStringLiteral("/etc/cups/cups-pdf.conf");

// False when the file cannot be opened or fewer bytes are written than the UTF-8 text holds;
// opening WriteOnly truncates an existing file.
bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

PrivateCups::~PrivateCups()
{
    stop();
}

// reason must not be null: every failure path writes through it.
bool PrivateCups::start(QString *reason)
{
    // Checked first, so a machine without CUPS-PDF gets the first missing path as the reason and
    // nothing is built in the folder.
    for (const QString &needed : {cupsd, pdfBackend, pdfModel, pdfConfiguration}) {
        if (!QFileInfo::exists(needed)) {
            *reason = needed + QStringLiteral(" is missing (scripts/install-deps installs it)");
            return false;
        }
    }
    // An invalid QTemporaryDir is one whose creation failed, and every path below would then point
    // nowhere.
    if (!m_dir.isValid()) {
        *reason = QStringLiteral("no temporary folder");
        return false;
    }
    // Filters run as lp: they must reach the spool through the folder.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther);
    const QDir dir(m_dir.path());
    // These are the folders the configuration texts below name; mkpath's results are not checked.
    for (const char *folder : {"etc/ppd", "spool/tmp", "cache", "state", "log", "pdf", "pdfspool"})
        dir.mkpath(QString::fromLatin1(folder));
    // Folders the filters and CUPS-PDF write into under their own users.
    for (const char *shared : {"spool/tmp", "pdfspool"})
        ::chmod(QFile::encodeName(path(QString::fromLatin1(shared))).constData(), 01777);

    // Every root, log and cache of the service lies in the private folder, so nothing under the
    // system's own CUPS tree is written.
    const QString files = QStringLiteral("ServerRoot %1/etc\n"
                                         "RequestRoot %1/spool\n"
                                         "TempDir %1/spool/tmp\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/state\n"
                                         "AccessLog %1/log/access_log\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "PageLog %1/log/page_log\n"
                                         "Printcap %1/printcap\n"
                                         "FileDevice No\n"
                                         "User lp\nGroup lp\nSystemGroup root\n")
                              .arg(m_dir.path());
    // The service listens only on a Unix socket in the folder, with no network port. The default
    // policy's Limit All block has no Deny or Require lines, so every operation passes without
    // authentication.
    const QString daemon =
        QStringLiteral("Listen %1/cups.sock\n"
                       "Browsing No\nBrowseLocalProtocols none\n"
                       "WebInterface No\nLogLevel info\n"
                       "PreserveJobHistory Yes\nPreserveJobFiles No\n"
                       "DefaultAuthType None\n"
                       "<Location />\n Order allow,deny\n Allow all\n</Location>\n"
                       "<Policy default>\n <Limit All>\n  Order deny,allow\n"
                       " </Limit>\n</Policy>\n")
            .arg(m_dir.path());
    const QString pdf = QStringLiteral("Out %1/pdf\nAnonDirName %1/pdf\nSpool %1/pdfspool\n"
                                       "Label 2\n")
                            .arg(m_dir.path());
    // cups-pdf.conf sits at the folder root, not in etc: cupsd does not read it, it is only
    // mounted over pdfConfiguration.
    if (!writeText(path(QStringLiteral("etc/cups-files.conf")), files) ||
        !writeText(path(QStringLiteral("etc/cupsd.conf")), daemon) ||
        !writeText(path(QStringLiteral("cups-pdf.conf")), pdf)) {
        *reason = QStringLiteral("cannot write the service's configuration");
        return false;
    }

    // The service goes with the test program, however that ends.
    m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    // The sh script's $0 is "sh"; $1 and $2 are the private and system CUPS-PDF configurations, $3
    // cupsd, $4 and $5 its two configuration files. The bind mount stays inside unshare's private
    // namespace. exec makes cupsd, run in the foreground with -f, the process this object watches.
    // If the mount fails, sh exits, and the loop below reports it.
    m_daemon.start(
        QStringLiteral("unshare"),
        {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
         QStringLiteral("sh"), QStringLiteral("-c"),
         QStringLiteral("mount --bind \"$1\" \"$2\" && exec \"$3\" -f -c \"$4\" -s \"$5\""),
         QStringLiteral("sh"), path(QStringLiteral("cups-pdf.conf")), pdfConfiguration, cupsd,
         path(QStringLiteral("etc/cupsd.conf")), path(QStringLiteral("etc/cups-files.conf"))});
    // This only proves that unshare started; a cupsd that fails later is caught by the NotRunning
    // check in the loop.
    if (!m_daemon.waitForStarted()) {
        *reason = QStringLiteral("cannot run unshare: ") + m_daemon.errorString();
        return false;
    }

    const QByteArray socket = QFile::encodeName(path(QStringLiteral("cups.sock")));
    // The environment variable reaches the client tools that run launches, while cupsSetServer
    // reaches this process's own library calls.
    qputenv("CUPS_SERVER", socket);
    cupsSetServer(socket.constData());
    QElapsedTimer waited;
    waited.start();
    // Every 100 ms for up to 60 s. The socket existing is not enough: lpstat -r must also exit 0
    // through it.
    while (waited.elapsed() < 60000) {
        if (m_daemon.state() == QProcess::NotRunning) {
            *reason = QStringLiteral("cupsd stopped: ") +
                      QString::fromLocal8Bit(m_daemon.readAll()) + logTail();
            return false;
        }
        if (QFileInfo::exists(path(QStringLiteral("cups.sock"))) &&
            run(QStringLiteral("lpstat"), {QStringLiteral("-r")}))
            return true;
        QThread::msleep(100);
    }
    *reason = QStringLiteral("cupsd did not answer within a minute: ") + logTail();
    // Stopped so that a daemon still starting does not outlive a start that reported failure.
    stop();
    return false;
}

// Does nothing once the daemon has ended, so the destructor may call it after an explicit stop. It
// sends SIGTERM, waits 20 s, then kills.
void PrivateCups::stop()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(20000)) {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
}

// -E enables the queue and accepts jobs; -v gives the CUPS-PDF backend's device URI, -P the model,
// -L the location text.
bool PrivateCups::addPdfQueue(const QString &name, const QString &location, QString *reason)
{
    QString output;
    if (!run(QStringLiteral("lpadmin"),
             {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
              QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), pdfModel, QStringLiteral("-L"),
              location,
              // Distilled through cairo, the output keeps its text readable to a text extractor.
              QStringLiteral("-o"), QStringLiteral("pdftops-renderer-default=pdftocairo")},
             &output)) {
        *reason = QStringLiteral("lpadmin failed: ") + output + logTail();
        return false;
    }
    return true;
}

// An empty result means success. The fallback text covers a failure that set no reason.
QString PrivateCups::startWithPdfQueue(const QString &name, const QString &location)
{
    QString reason;
    if (start(&reason) && addPdfQueue(name, location, &reason))
        return {};
    return reason.isEmpty() ? QStringLiteral("the print service could not start") : reason;
}

// Failure means not finishing within 60 s, a crash, or a non-zero exit code. Output is read even
// then, so a caller can show why.
bool PrivateCups::run(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool ran = process.waitForFinished(60000) &&
                     process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return ran;
}

QString PrivateCups::outputFolder() const
{
    return path(QStringLiteral("pdf"));
}

// At most the last 2000 bytes of the log; empty when the log cannot be opened.
QString PrivateCups::logTail() const
{
    QFile log(path(QStringLiteral("log/error_log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = log.readAll();
    return QString::fromLocal8Bit(text.right(2000));
}

QList<int> queueJobs(const QString &queue)
{
    cups_job_t *jobs = nullptr;
    // CUPS_WHICHJOBS_ALL includes completed jobs, and myjobs 0 includes every user's. On a failed
    // request the count is not positive and no id is added.
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    QList<int> ids;
    for (int i = 0; i < count; ++i)
        ids.append(jobs[i].id);
    cupsFreeJobs(count, jobs);
    return ids;
}

QMap<QString, QString> jobAttributes(int job)
{
    // A Get-Job-Attributes request naming the job by its URI under /jobs/ and asking for all
    // attributes; cupsDoRequest takes and frees the request.
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "all");
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QMap<QString, QString> attributes;
    for (ipp_attribute_t *a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        // Attributes without a name, such as group separators, are skipped.
        if (!ippGetName(a))
            continue;
        char value[1024];
        // Each value is rendered as text into a 1024-byte buffer, so a longer value is cut short.
        ippAttributeString(a, value, sizeof value);
        attributes.insert(QString::fromUtf8(ippGetName(a)), QString::fromUtf8(value));
    }
    ippDelete(response);
    return attributes;
}

QString waitForJob(int job)
{
    // A 300-page document takes CUPS-PDF a while to distil: the wait is long, not timed.
    QElapsedTimer waited;
    waited.start();
    QString state;
    // Polls every 100 ms for up to 280 s. On timeout it returns the last state seen, which may be
    // "processing", or empty when the job could not be read.
    while (waited.elapsed() < 280000) {
        state = jobAttributes(job).value(QStringLiteral("job-state"));
        if (state == QStringLiteral("completed") || state == QStringLiteral("canceled") ||
            state == QStringLiteral("aborted"))
            return state;
        QThread::msleep(100);
    }
    return state;
}

} // namespace printingtest

#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace printingtest {

// A print service of the test's own: cupsd with its configuration, spool, logs and socket in a
// temporary folder, and CUPS_SERVER pointing at that socket. It runs in a mount namespace of
// its own where CUPS-PDF reads a configuration that writes into the same folder, so neither
// the machine's print service nor its files are touched. Stopped when the object goes.
class PrivateCups {
public:
    ~PrivateCups();

    // Starts the service; false with the reason when it cannot run here.
    bool start(QString *reason);
    void stop();

    // Adds an enabled CUPS-PDF queue; false with the reason.
    bool addPdfQueue(const QString &name, const QString &location, QString *reason);
    // Starts the service with one such queue: an empty text when it runs, else why it cannot
    // (what a test skips with).
    QString startWithPdfQueue(const QString &name, const QString &location);
    // Runs a client tool of the service (lpadmin, cupsreject, ...); false with its messages.
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr);

    // Where CUPS-PDF writes the documents it prints.
    QString outputFolder() const;
    // The end of the service's error log, to explain a failure.
    QString logTail() const;

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QProcess m_daemon;
};

// The service's jobs of a queue, finished ones included.
QList<int> queueJobs(const QString &queue);
// The attributes of a job, each as the service writes it ("iso_a5_148x210mm", "4", ...).
QMap<QString, QString> jobAttributes(int job);
// Waits until a job is done with (completed, cancelled or aborted); its final state.
QString waitForJob(int job);

} // namespace printingtest

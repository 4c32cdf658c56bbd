#include "filelayerfaults.h"

#include <QMutex>
#include <system_error>

namespace ctl {

namespace {

QMutex hookMutex;
FileLayer::FaultHook &hook()
{
    static FileLayer::FaultHook h;
    return h;
}
// The error number a fault reports; 0 for a simulated failure's own text.
int hookErrorNumber = 0;

} // namespace

namespace filelayer {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool failWith(QString *error, int errorNumber)
{
    setError(error, FileLayer::systemReason(errorNumber));
    return false;
}

// Makes `op` on `path` fail when the fault hook asks for it, with the reason it was set with.
bool faulted(FileLayer::Operation op, const QString &path, QString *error)
{
    if (!FileLayer::faultFor(op, path))
        return false;
    int errorNumber = 0;
    {
        QMutexLocker lock(&hookMutex);
        errorNumber = hookErrorNumber;
    }
    setError(error, errorNumber != 0 ? FileLayer::systemReason(errorNumber)
                    : op == FileLayer::Operation::Remove
                        ? QStringLiteral("Erreur de suppression simulée")
                        : QStringLiteral("Erreur d'écriture simulée"));
    return true;
}

QString notRegularReason()
{
    return QStringLiteral("Ce n'est pas un fichier ordinaire");
}

} // namespace filelayer

QString FileLayer::systemReason(int errorNumber)
{
    return QString::fromLocal8Bit(std::generic_category().message(errorNumber));
}

void FileLayer::setFaultHook(FaultHook h, int errorNumber)
{
    QMutexLocker lock(&hookMutex);
    hook() = std::move(h);
    hookErrorNumber = errorNumber;
}

bool FileLayer::faultFor(Operation op, const QString &path)
{
    QMutexLocker lock(&hookMutex);
    return hook() && hook()(op, path);
}

} // namespace ctl

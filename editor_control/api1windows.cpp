// The service class's window utilities. Other programs' windows cannot be seen: a window here is
// one of the run time's own children, found by its title, and only such a child can be ended.
#include <cerrno>
#include <cstring>

#include "api1.h"
#include "system/childprocesses.h"

bool Api1::ZKill(const QString &caption, QString &message)
{
    const qint64 child = ChercherFenTitre(caption);
    if (child == 0)
        return false;
    return TuerProcessus(child, child, message);
}

qint64 Api1::ChercherFenTitre(const QString &caption)
{
    // An empty or blank caption matches nothing.
    const QList<ctl::ChildProcesses::Handle> found = ctl::ChildProcesses::findByTitle(caption);
    return found.isEmpty() ? 0 : found.first();
}

bool Api1::TuerProcessus(qint64 window, qint64 process, QString &message)
{
    message.clear();
    if (window == 0 || !ctl::ChildProcesses::isRunning(window))
        return false;
    if (ctl::ChildProcesses::end(process, 500))
        return true;
    // It ended by itself in between, or the system refused.
    const int code = errno != 0 ? errno : ESRCH;
    message = QStringLiteral("Destruction Windows Erreur : Error #%1, %2")
                  .arg(code)
                  .arg(TexteErreurSys(code));
    return false;
}

QString Api1::TexteErreurSys(std::int32_t code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

#include "folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace ctl {

namespace {

struct FolderRule {
    Folder folder;
    const char *variable;
    const char *underHome; // sub-folder of CONTROLRT_HOME
};

constexpr FolderRule kRules[] = {
    {Folder::Temporary, "CONTROLRT_TEMP", "temp"},
    {Folder::System, "CONTROLRT_SYSTEM", "system"},
    {Folder::Windows, "CONTROLRT_WINDOWS", "windows"},
    {Folder::Documents, "CONTROLRT_DOCUMENTS", "documents"},
    {Folder::ProgramFiles, "CONTROLRT_PROGRAMFILES", "programs"},
    {Folder::Application, "CONTROLRT_APPDIR", nullptr},
    {Folder::Config, "CONTROLRT_CONFIG", "config"},
};

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/controlrt");
}

QString defaultPath(Folder folder)
{
    switch (folder) {
    case Folder::Temporary:
        return QDir::tempPath() + QStringLiteral("/controlrt-%1").arg(getuid());
    case Folder::System:
        return dataHome() + QStringLiteral("/system");
    case Folder::Windows:
        return dataHome() + QStringLiteral("/windows");
    case Folder::Documents:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case Folder::ProgramFiles:
        return dataHome() + QStringLiteral("/programs");
    case Folder::Application:
        return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                            : QDir::currentPath();
    case Folder::Config:
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/controlrt");
    }
    return {};
}

// A temporary folder is ours only when we own it, it is a real folder and nobody else can
// enter it.
void makePrivate(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    ::mkdir(p.constData(), 0700);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return;
    if ((st.st_mode & 0777) != 0700)
        ::chmod(p.constData(), 0700);
}

} // namespace

QString folderPath(Folder folder)
{
    QString path;
    const FolderRule *rule = nullptr;
    for (const FolderRule &r : kRules)
        if (r.folder == folder)
            rule = &r;
    if (rule) {
        const QString own = qEnvironmentVariable(rule->variable);
        const QString home = qEnvironmentVariable("CONTROLRT_HOME");
        if (!own.isEmpty())
            path = own;
        else if (!home.isEmpty() && rule->underHome)
            path = home + QLatin1Char('/') + QLatin1String(rule->underHome);
    }
    if (path.isEmpty())
        path = defaultPath(folder);
    path = QDir::cleanPath(path);
    if (folder == Folder::Temporary) {
        QDir().mkpath(QFileInfo(path).path());
        makePrivate(path);
    } else if (folder != Folder::Application) {
        QDir().mkpath(path);
    }
    return QDir::toNativeSeparators(path);
}

QString joinPath(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return folder;
    if (QDir::isAbsolutePath(name) || folder.isEmpty())
        return name;
    if (folder.endsWith(QDir::separator()) || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QDir::separator() + name;
}

} // namespace ctl

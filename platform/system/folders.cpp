#include "folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    {Folder::State, "CONTROLRT_STATE", "state"},
};

bool isPrivateFolder(const QString &path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 &&
           S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

// The home folder of the user's account, as the system's user database gives it: every program
// of the user finds the same one, whatever its environment.
QString accountHome()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry{};
    passwd *found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return QFile::decodeName(found->pw_dir);
    return QDir::homePath();
}

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/controlrt");
}

QString defaultPath(Folder folder)
{
    switch (folder) {
    case Folder::Temporary:
        if (isPrivateFolder(qEnvironmentVariable("XDG_RUNTIME_DIR")))
            return qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/controlrt");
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
    case Folder::State:
        return accountHome() + QStringLiteral("/.local/state/controlrt");
    }
    return {};
}

// A fresh folder of our own beside `requested` (or in the system's temporary folder when that
// cannot be), kept for the rest of the process.
QString freshPrivateFolder(const QString &requested)
{
    static QMutex mutex;
    static QHash<QString, QString> made;
    QMutexLocker lock(&mutex);
    if (const QString kept = made.value(requested); !kept.isEmpty() && isPrivateFolder(kept))
        return kept;
    const QString templates[] = {
        requested + QStringLiteral("-XXXXXX"),
        QDir::tempPath() + QStringLiteral("/controlrt-%1-XXXXXX").arg(getuid()),
    };
    for (const QString &t : templates) {
        QByteArray name = QFile::encodeName(t);
        if (::mkdtemp(name.data())) {
            const QString path = QFile::decodeName(name);
            made.insert(requested, path);
            return path;
        }
    }
    return requested; // nothing can be created: writes into it fail where they write
}

// The temporary folder is ours only when it is a real folder (not a link), we own it and
// nobody else can enter it. A name taken by anything else is left alone for a fresh folder.
QString privateFolder(const QString &requested)
{
    QDir().mkpath(QFileInfo(requested).path());
    ::mkdir(QFile::encodeName(requested).constData(), 0700);
    return isPrivateFolder(requested) ? requested : freshPrivateFolder(requested);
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
        path = privateFolder(path);
    } else if (folder == Folder::State) {
        QDir().mkpath(QFileInfo(path).path());
        ::mkdir(QFile::encodeName(path).constData(), 0700);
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

#include "filefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <sys/stat.h>

namespace ctl {

namespace {

QMutex hookMutex;
FileLayer::FaultHook &hook()
{
    static FileLayer::FaultHook h;
    return h;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

void FileLayer::setFaultHook(FaultHook h)
{
    QMutexLocker lock(&hookMutex);
    hook() = std::move(h);
}

bool FileLayer::faultFor(Operation op, const QString &path)
{
    QMutexLocker lock(&hookMutex);
    return hook() && hook()(op, path);
}

bool FileLayer::writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    if (faultFor(Operation::Write, path)) {
        setError(error, QStringLiteral("Erreur d'écriture simulée"));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        setError(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

bool FileLayer::removeFile(const QString &path, bool force, QString *error)
{
    if (faultFor(Operation::Remove, path)) {
        setError(error, QStringLiteral("Erreur de suppression simulée"));
        return false;
    }
    if (!force && isReadOnly(path)) {
        setError(error, QStringLiteral("Permission denied"));
        return false;
    }
    QFile file(path);
    if (!file.remove()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

bool FileLayer::isReadOnly(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool FileLayer::setReadOnly(const QString &path, bool readOnly)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::stat(p.constData(), &st) != 0)
        return false;
    mode_t mode = st.st_mode & 07777;
    mode = readOnly ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    return ::chmod(p.constData(), mode) == 0;
}

} // namespace ctl

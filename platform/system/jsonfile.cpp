#include "jsonfile.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QMutex>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

#include "core/automationerror.h"
#include "filelayer.h"
#include "filelock.h"
#include "settingsfiles.h"

namespace ctl {

namespace {

// What tells a store's file apart from the one read before.
struct Signature {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const Signature &o) const
    {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

struct Cached {
    Signature signature;
    QJsonObject root;
};

QMutex cacheMutex;
QHash<QString, Cached> &cache()
{
    static QHash<QString, Cached> stores;
    return stores;
}

// False when nothing is at the path.
bool signatureOf(const QString &path, Signature *signature)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *signature = {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    return true;
}

[[noreturn]] void raiseStoreError(const QString &path, const QString &reason)
{
    raiseError(75, QStringLiteral("%1 : %2").arg(path, reason));
}

// Moves a store that does not parse out of the way under a name of its own.
[[noreturn]] void setAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".corrupt-") + stamp;
    for (int n = 2; QFile::exists(aside); ++n)
        aside = path + QStringLiteral(".corrupt-%1-%2").arg(stamp).arg(n);
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0)
        raiseStoreError(path, QStringLiteral("fichier endommagé, qui n'a pu être mis de côté (%1)")
                                  .arg(FileLayer::systemReason(errno)));
    raiseStoreError(path, QStringLiteral("fichier endommagé, conservé sous %1").arg(aside));
}

} // namespace

QJsonObject readJsonFile(const QString &path)
{
    QMutexLocker lock(&cacheMutex);
    Signature signature;
    if (!signatureOf(path, &signature)) {
        cache().remove(path);
        return {};
    }
    if (auto it = cache().constFind(path); it != cache().constEnd() && it->signature == signature)
        return it->root;

    QByteArray bytes;
    QString error;
    if (!readSettingsFile(path, &bytes, &error))
        raiseStoreError(path, error);
    QJsonParseError parseError{};
    // An empty file holds nothing to lose: it reads as an empty store.
    const QJsonDocument doc = bytes.trimmed().isEmpty()
                                  ? QJsonDocument(QJsonObject())
                                  : QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        cache().remove(path);
        setAside(path);
    }
    // The signature of what was read: a change while reading shows at the next look.
    cache().insert(path, {signature, doc.object()});
    return doc.object();
}

void writeJsonFile(const QString &path, const QJsonObject &root)
{
    QString error;
    if (!FileLayer::writeFile(path, QJsonDocument(root).toJson(QJsonDocument::Indented), &error))
        raiseStoreError(path, error);
    QMutexLocker lock(&cacheMutex);
    Signature signature;
    if (signatureOf(path, &signature))
        cache().insert(path, {signature, root});
    else
        cache().remove(path);
}

void updateJsonFile(const QString &path, const std::function<void(QJsonObject &root)> &change)
{
    // Every process that changes the store takes its lock; readers do not need it, since each
    // write replaces the file whole.
    const FileLock lock = FileLock::forStore(path);
    if (!lock.isHeld())
        raiseError(75, lock.error());
    {
        // What another process wrote may carry the same signature as what is kept (an inode
        // freed and used again within one tick of the clock): read the file itself.
        QMutexLocker cacheLock(&cacheMutex);
        cache().remove(path);
    }
    QJsonObject root = readJsonFile(path);
    change(root);
    writeJsonFile(path, root);
}

} // namespace ctl

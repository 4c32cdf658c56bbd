#include "jsonfile.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QMutex>
#include <QThread>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>

#include "core/automationerror.h"
#include "editlock.h"
#include "filelayer.h"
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

// What a read of a store gave: its bytes, and whether they hold a store (a JSON object; an empty
// file holds nothing, and is not one yet).
struct Reading {
    QByteArray bytes;
    bool parsed = false;
    QJsonObject root;
    QString reason; // why it does not parse
};

Reading readStore(const QString &path)
{
    Reading reading;
    QString error;
    if (!readSettingsFile(path, &reading.bytes, &error))
        raiseStoreError(path, error);
    if (reading.bytes.trimmed().isEmpty())
        return reading;
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(reading.bytes, &parseError);
    reading.parsed = parseError.error == QJsonParseError::NoError && doc.isObject();
    reading.root = doc.object();
    reading.reason = parseError.error != QJsonParseError::NoError
                         ? parseError.errorString()
                         : QStringLiteral("pas un groupe de clés");
    return reading;
}

// A store that is empty or does not parse may be one another program is rewriting in place (a
// shell's "cat A > store" empties it before the new bytes come, and a busy machine may hold the
// writer there a while): it is looked at again, a pause apart, and only what stays the same (the
// file's signature and its bytes) for kSettleLooks looks in a row, and was last written
// kQuietSeconds ago or more, is taken for what the store holds. One that is still changing, or
// still fresh, after kMostLooks looks (one and a half seconds at least) is refused.
constexpr int kPauseMs = 20;
constexpr int kSettleLooks = 5;
constexpr int kMostLooks = 75;
constexpr std::int64_t kQuietSeconds = 1;

bool writtenLongAgo(const Signature &signature)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t age = (std::int64_t(now.tv_sec) - signature.modified.tv_sec) * 1000000000 +
                             (now.tv_nsec - signature.modified.tv_nsec);
    // A date ahead of the clock (a copy that kept another machine's date) is no write in progress.
    return age < 0 || age >= kQuietSeconds * 1000000000;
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

    Reading reading = readStore(path);
    for (int look = 0, same = 0; !reading.parsed; ++look) {
        if (same >= kSettleLooks && writtenLongAgo(signature)) {
            // Still the same: an empty file holds nothing to lose and reads as an empty store;
            // one that does not parse is damaged, and kept aside so that no write replaces it.
            if (!reading.bytes.trimmed().isEmpty()) {
                cache().remove(path);
                setAside(path);
            }
            break;
        }
        if (look == kMostLooks) {
            cache().remove(path);
            raiseStoreError(path,
                            QStringLiteral("fichier illisible (%1) qui vient de changer ou change "
                                           "encore : un autre programme l'écrit")
                                .arg(reading.bytes.trimmed().isEmpty() ? QStringLiteral("vide")
                                                                       : reading.reason));
        }
        QThread::msleep(kPauseMs);
        Signature now;
        if (!signatureOf(path, &now)) {
            cache().remove(path);
            return {};
        }
        Reading again = readStore(path);
        same = now == signature && again.bytes == reading.bytes ? same + 1 : 0;
        signature = now;
        reading = std::move(again);
    }
    // The signature of what was read: a change while reading shows at the next look.
    cache().insert(path, {signature, reading.root});
    return reading.root;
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
    const EditLock lock = EditLock::forStore(path);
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

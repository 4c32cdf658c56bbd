#include "filelayertemporaries.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>

namespace ctl::filelayer {

namespace {

// A temporary is named ".ctl~NAME.XXXXXX.tmp" beside the file it replaces: the fixed prefix and
// suffix are ours, so that the removal of leftovers never takes a user's "NAME.backup".
constexpr char kTemporaryPrefix[] = ".ctl~";
constexpr char kSuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kSuffixLength = 6;

} // namespace

// The part of a temporary's name before its six letters: the file's name, shortened so that the
// whole name stays within the system's limit.
QByteArray temporaryStem(const QByteArray &fileName, const char *suffix)
{
    const qsizetype room =
        NAME_MAX - (sizeof kTemporaryPrefix - 1) - 1 - kSuffixLength - qsizetype(qstrlen(suffix));
    return kTemporaryPrefix + fileName.left(room) + '.';
}

bool isTemporaryOf(const QByteArray &entry, const QByteArray &stem, const char *suffix)
{
    const qsizetype suffixLength = qsizetype(qstrlen(suffix));
    if (entry.size() != stem.size() + kSuffixLength + suffixLength || !entry.startsWith(stem) ||
        !entry.endsWith(suffix))
        return false;
    const QByteArray letters = entry.mid(stem.size(), kSuffixLength);
    return std::all_of(letters.begin(), letters.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Creates a new temporary beside `target`, never through an existing entry, open for reading
// and writing, with `mode` (readable and writable by its owner only until it is complete). Its
// letters come from the system's generator: a forked process never repeats its parent's names.
int createTemporary(const QString &target, QByteArray *name, mode_t mode, const char *suffix)
{
    const QFileInfo info(target);
    const QByteArray base = QFile::encodeName(info.absolutePath()) + '/' +
                            temporaryStem(QFile::encodeName(info.fileName()), suffix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = base;
        for (int i = 0; i < kSuffixLength; ++i)
            candidate +=
                kSuffixLetters[QRandomGenerator::system()->bounded(int(sizeof kSuffixLetters) - 1)];
        candidate += suffix;
        const int fd =
            ::open(candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            *name = candidate;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

} // namespace ctl::filelayer

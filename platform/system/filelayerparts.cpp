#include "filelayerparts.h"

#include "filelayerio.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace ctl::filelayer {

namespace {

constexpr qint64 kPieceSize = qint64(1) << 20; // a multiple of kPartSize
static_assert(kPieceSize % kPartSize == 0);

// A 64-bit digest of a part: enough to tell a part from another that differs from it.
quint64 digest(const char *data, qint64 length)
{
    quint64 h = 0x9e3779b97f4a7c15ull ^ quint64(length);
    qint64 at = 0;
    const auto mix = [&h](quint64 word) {
        h ^= word;
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
    };
    for (; at + 8 <= length; at += 8) {
        quint64 word = 0;
        std::memcpy(&word, data + at, 8);
        mix(word);
    }
    if (at < length) {
        quint64 word = 0;
        std::memcpy(&word, data + at, size_t(length - at));
        mix(word ^ 0xff);
    }
    h *= 0x94d049bb133111ebull;
    return h ^ (h >> 29);
}

} // namespace

QByteArray partDigests(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(qsizetype((bytes.size() + kPartSize - 1) / kPartSize * 8));
    for (qint64 at = 0; at < bytes.size(); at += kPartSize) {
        const quint64 d = digest(bytes.constData() + at, std::min(kPartSize, bytes.size() - at));
        out.append(reinterpret_cast<const char *>(&d), 8);
    }
    return out;
}

PartCheck holdsOnlySaveParts(int fd, int journal, off_t oldAt, qint64 oldSize, qint64 newSize,
                             off_t digestsAt)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return PartCheck::Unreadable;
    // The write never cuts the file but after its last byte: until then it is as long as the old
    // bytes or as far as the new ones went past them.
    const qint64 length = st.st_size;
    if (length != newSize && length != oldSize && !(length > oldSize && length <= newSize))
        return PartCheck::WrittenSince;
    const auto unreadable = [] {
        if (errno == 0)
            errno = EIO;
        return PartCheck::Unreadable;
    };
    const qint64 parts = (newSize + kPartSize - 1) / kPartSize;
    QByteArray digests(qsizetype(parts * 8), Qt::Uninitialized);
    errno = 0;
    if (readAt(journal, digests.data(), digests.size(), digestsAt) != digests.size())
        return unreadable();
    QByteArray mine(qsizetype(kPieceSize), Qt::Uninitialized);
    QByteArray old(qsizetype(kPieceSize), Qt::Uninitialized);
    // Each part of the file, cut where the new bytes end, holds the old bytes or the new ones.
    const auto partHolds = [&](qint64 begin, qint64 end, qint64 pieceAt) {
        const char *here = mine.constData() + (begin - pieceAt);
        if (end <= oldSize &&
            std::memcmp(here, old.constData() + (begin - pieceAt), size_t(end - begin)) == 0)
            return true;
        if (begin % kPartSize != 0 || end != std::min(begin + kPartSize, newSize))
            return false;
        quint64 expected = 0;
        std::memcpy(&expected, digests.constData() + begin / kPartSize * 8, 8);
        return digest(here, end - begin) == expected;
    };
    for (qint64 pieceAt = 0; pieceAt < length; pieceAt += kPieceSize) {
        const qint64 wanted = std::min(kPieceSize, length - pieceAt);
        errno = 0;
        if (readAt(fd, mine.data(), wanted, off_t(pieceAt)) != wanted)
            return unreadable();
        const qint64 oldWanted = std::clamp<qint64>(oldSize - pieceAt, 0, wanted);
        if (readAt(journal, old.data(), oldWanted, oldAt + off_t(pieceAt)) != oldWanted)
            return unreadable();
        for (qint64 begin = pieceAt; begin < pieceAt + wanted; begin += kPartSize) {
            const qint64 end = std::min(begin + kPartSize, pieceAt + wanted);
            if (begin < newSize && newSize < end) {
                if (!partHolds(begin, newSize, pieceAt) || !partHolds(newSize, end, pieceAt))
                    return PartCheck::WrittenSince;
            } else if (!partHolds(begin, end, pieceAt)) {
                return PartCheck::WrittenSince;
            }
        }
    }
    return PartCheck::SaveParts;
}

} // namespace ctl::filelayer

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

// Where the part of a file of `length` bytes that starts at `begin` ends: at the next multiple of
// kPartSize, or where the old or the new bytes end before it.
qint64 partEnd(qint64 begin, qint64 length, qint64 oldSize, qint64 newSize)
{
    qint64 end = std::min((begin / kPartSize + 1) * kPartSize, length);
    for (const qint64 cut : {oldSize, newSize})
        if (begin < cut && cut < end)
            end = cut;
    return end;
}

} // namespace

QByteArray partDigests(const QByteArray &bytes, qint64 oldSize)
{
    QByteArray out;
    const qint64 newSize = bytes.size();
    for (qint64 begin = 0; begin < newSize;) {
        const qint64 end = partEnd(begin, newSize, oldSize, newSize);
        const quint64 d = digest(bytes.constData() + begin, end - begin);
        out.append(reinterpret_cast<const char *>(&d), 8);
        begin = end;
    }
    return out;
}

PartCheck holdsOnlySaveParts(int fd, int journal, off_t oldAt, qint64 oldSize, qint64 newSize,
                             off_t digestsAt)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return PartCheck::Unreadable;
    // Neither a write nor a put-back cuts the file but after its last byte: until then it is as
    // long as the bytes it had or as far as the bytes written went past them.
    const qint64 length = st.st_size;
    if (length < std::min(oldSize, newSize) || length > std::max(oldSize, newSize))
        return PartCheck::WrittenSince;
    const auto unreadable = [] {
        if (errno == 0)
            errno = EIO;
        return PartCheck::Unreadable;
    };
    qint64 parts = 0;
    for (qint64 begin = 0; begin < newSize; ++parts)
        begin = partEnd(begin, newSize, oldSize, newSize);
    QByteArray digests(qsizetype(parts * 8), Qt::Uninitialized);
    errno = 0;
    if (readAt(journal, digests.data(), digests.size(), digestsAt) != digests.size())
        return unreadable();
    QByteArray mine(qsizetype(kPieceSize), Qt::Uninitialized);
    QByteArray old(qsizetype(kPieceSize), Qt::Uninitialized);
    // The parts of the file below the new bytes' end are those the digests were made of, in the
    // same order.
    qint64 newPart = 0;
    for (qint64 pieceAt = 0; pieceAt < length; pieceAt += kPieceSize) {
        const qint64 wanted = std::min(kPieceSize, length - pieceAt);
        errno = 0;
        if (readAt(fd, mine.data(), wanted, off_t(pieceAt)) != wanted)
            return unreadable();
        const qint64 oldWanted = std::clamp<qint64>(oldSize - pieceAt, 0, wanted);
        if (readAt(journal, old.data(), oldWanted, oldAt + off_t(pieceAt)) != oldWanted)
            return unreadable();
        for (qint64 begin = pieceAt; begin < pieceAt + wanted;) {
            const qint64 end = partEnd(begin, length, oldSize, newSize);
            const char *here = mine.constData() + (begin - pieceAt);
            const bool isOld =
                end <= oldSize &&
                std::memcmp(here, old.constData() + (begin - pieceAt), size_t(end - begin)) == 0;
            bool isNew = false;
            if (end <= newSize) {
                quint64 expected = 0;
                std::memcpy(&expected, digests.constData() + newPart * 8, 8);
                isNew = digest(here, end - begin) == expected;
                ++newPart;
            }
            if (!isOld && !isNew)
                return PartCheck::WrittenSince;
            begin = end;
        }
    }
    return PartCheck::SaveParts;
}

} // namespace ctl::filelayer

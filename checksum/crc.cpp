/*
 * Reduces the four public checksum calls to two helpers, one for text and one for files. Each
 * picks the support library's CRC-32 or Adler-32 function through a pointer to a SupportFunctions
 * member. The library is fetched from the LibrarySource only after the input is known to have
 * bytes, so empty input never loads it.
 */
#include "crc.h"

#include "core/cp1252.h"
#include "filechecksum.h"

namespace CRC {

namespace {

using Member = ChecksumFunction SupportFunctions::*;

quint32 fromString(Member member, const QString &text, quint32 start, const LibrarySource &library)
{
    if (text.isEmpty())
        return start;
    const QByteArray bytes = ctl::toCp1252(text);
    const ChecksumFunction function = library().*member;
    // The library's function takes and returns signed 32-bit values; the start and the result are
    // reinterpreted between those and unsigned.
    return quint32(function(std::int32_t(start),
                            reinterpret_cast<const unsigned char *>(bytes.constData()),
                            std::int32_t(bytes.size())));
}

quint32 fromFile(Member member, const QString &path, quint32 start, const LibrarySource &library)
{
    // Unlike the text form, an empty path or file gives 0 rather than start, so an empty file's
    // Adler-32 is 0, not 1.
    if (path.isEmpty())
        return 0;
    const FileChecksum::ReadOnlyFile file(path);
    if (!file.isOpen() || file.size() == 0)
        return 0;
    // A library that cannot be loaded raises (the file closed as the error leaves): "0" in its
    // place would pass for the checksum of the bytes.
    const ChecksumFunction function = library().*member;
    // A file that ends early or fails to read partway through also gives 0.
    return FileChecksum::ofOpenFile(function, file.descriptor(), file.size(), start).value_or(0);
}

} // namespace

quint32 CRC32FromString(const QString &text, quint32 start, const LibrarySource &library)
{
    return fromString(&SupportFunctions::crc32, text, start, library);
}

quint32 Adler32FromString(const QString &text, quint32 start, const LibrarySource &library)
{
    return fromString(&SupportFunctions::adler32, text, start, library);
}

quint32 CRC32FromFile(const QString &path, quint32 start, const LibrarySource &library)
{
    return fromFile(&SupportFunctions::crc32, path, start, library);
}

quint32 Adler32FromFile(const QString &path, quint32 start, const LibrarySource &library)
{
    return fromFile(&SupportFunctions::adler32, path, start, library);
}

} // namespace CRC

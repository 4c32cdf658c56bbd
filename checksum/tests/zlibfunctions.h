#pragma once

#include <QByteArray>
#include <zlib.h>

#include "supportfunctions.h"

// zlib's checksums in the shape of the support library's functions, and of whole buffers: the
// values the tests expect.
inline std::int32_t zlibCrc32(std::int32_t running, const unsigned char *bytes, std::int32_t n)
{
    return std::int32_t(crc32_z(uLong(quint32(running)), bytes, z_size_t(n)));
}

inline std::int32_t zlibAdler32(std::int32_t running, const unsigned char *bytes, std::int32_t n)
{
    return std::int32_t(adler32_z(uLong(quint32(running)), bytes, z_size_t(n)));
}

inline quint32 crc32Of(const QByteArray &bytes, quint32 start = 0)
{
    return quint32(
        crc32_z(start, reinterpret_cast<const Bytef *>(bytes.constData()), z_size_t(bytes.size())));
}

inline quint32 adler32Of(const QByteArray &bytes, quint32 start = 1)
{
    return quint32(adler32_z(start, reinterpret_cast<const Bytef *>(bytes.constData()),
                             z_size_t(bytes.size())));
}

// Bytes of every value, then a pseudo-random run.
inline QByteArray sampleBytes(qsizetype n, unsigned seed = 1)
{
    QByteArray out(n, Qt::Uninitialized);
    char *p = out.data();
    unsigned x = seed;
    for (qsizetype i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        p[i] = char(i < 256 ? i : int(x >> 16));
    }
    return out;
}

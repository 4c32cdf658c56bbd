/*
 * Forwards a running value and buffer to zlib's crc32_z and adler32_z, returning their new running
 * value.
 */
#include "zlibchecksum.h"

#include <zlib.h>

uint32_t zlib_crc32_update(uint32_t running, const unsigned char *bytes, uint32_t length)
{
    return (uint32_t)crc32_z(running, bytes, length);
}

uint32_t zlib_adler32_update(uint32_t running, const unsigned char *bytes, uint32_t length)
{
    return (uint32_t)adler32_z(running, bytes, length);
}

/* The checksum control's support library: crc32 and adler32 with a 32-bit running value, the
 * first byte of a buffer and its length in bytes, returning the new running value. The control
 * writes this library out of its own resources and loads it by path; nothing links against it.
 *
 * ISA-L computes both and gives zlib's values. It picks, on the first call, the fastest code the
 * processor and the system support (carry-less multiplication, vector instructions) and falls
 * back to its portable code otherwise. */

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <stdint.h>

#define JXCRC32_EXPORT __attribute__((visibility("default")))

JXCRC32_EXPORT int32_t crc32(int32_t running, const unsigned char *bytes, int32_t length);
JXCRC32_EXPORT int32_t adler32(int32_t running, const unsigned char *bytes, int32_t length);

int32_t crc32(int32_t running, const unsigned char *bytes, int32_t length)
{
    if (length <= 0)
        return running;
    return (int32_t)crc32_gzip_refl((uint32_t)running, bytes, (uint64_t)length);
}

int32_t adler32(int32_t running, const unsigned char *bytes, int32_t length)
{
    if (length <= 0)
        return running;
    return (int32_t)isal_adler32((uint32_t)running, bytes, (uint64_t)length);
}

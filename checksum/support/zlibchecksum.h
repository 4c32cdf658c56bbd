#ifndef JXCRC32_ZLIBCHECKSUM_H
#define JXCRC32_ZLIBCHECKSUM_H

#include <stdint.h>

/* zlib's checksums behind the library's exports. They live in their own file because the exports
 * carry zlib's own names, which zlib.h declares with other types. */
uint32_t zlib_crc32_update(uint32_t running, const unsigned char *bytes, uint32_t length);
uint32_t zlib_adler32_update(uint32_t running, const unsigned char *bytes, uint32_t length);

#endif

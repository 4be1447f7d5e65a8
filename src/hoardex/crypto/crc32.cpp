#include "hoardex/crypto/crc32.h"

#include <zlib.h>

namespace hoardex {

uint32_t Crc32::compute(const char *bytes, qsizetype length, uint32_t crc)
{
    // zlib's crc32 continues from a finished CRC, which is exactly the chaining we need.
    uLong c = crc;
    const auto *p = reinterpret_cast<const Bytef *>(bytes);
    while (length > 0) {
        const uInt chunk = length > 0x40000000 ? 0x40000000u : uInt(length);
        c = ::crc32(c, p, chunk);
        p += chunk;
        length -= chunk;
    }
    return uint32_t(c);
}

} // namespace hoardex

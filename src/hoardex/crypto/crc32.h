#pragma once
// CRC-32 of IEEE 802.3 (reflected 0xEDB88320, preset and final inversion).

#include <QtGlobal>
#include <cstdint>

namespace hoardex {

struct Crc32
{
    // CRC-32 of bytes[offset, offset+length) continued from `crc`: with crc = C this is the
    // CRC-32 of whatever data had CRC C followed by the range.
    static uint32_t compute(const char *bytes, qsizetype length, uint32_t crc = 0);
};

} // namespace hoardex

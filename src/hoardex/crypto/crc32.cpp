#include "hoardex/crypto/crc32.h"

#include <zlib.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define HOARDEX_CRC_CLMUL 1
#endif

namespace hoardex {

namespace {

uLong zlibCrc(uLong c, const char *bytes, qsizetype length)
{
    const auto *p = reinterpret_cast<const Bytef *>(bytes);
    while (length > 0) {
        const uInt chunk = length > 0x40000000 ? 0x40000000u : uInt(length);
        c = ::crc32(c, p, chunk);
        p += chunk;
        length -= chunk;
    }
    return c;
}

#ifdef HOARDEX_CRC_CLMUL
#define HOARDEX_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

HOARDEX_CLMUL_TARGET inline __m128i load(const unsigned char *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

// acc x k, folded onto the next 16 bytes.
HOARDEX_CLMUL_TARGET inline __m128i fold16(__m128i acc, __m128i k, __m128i next)
{
    const __m128i lo = _mm_clmulepi64_si128(acc, k, 0x00);
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(acc, k, 0x11), next), lo);
}

// The reflected CRC-32 folded 64 bytes at a time with carry-less multiplication (Intel's
// "Fast CRC Computation for Generic Polynomials Using PCLMULQDQ"): the register state, not
// the finished CRC, goes in and out. len is at least 64 and a multiple of 16.
HOARDEX_CLMUL_TARGET uint32_t foldClmul(const unsigned char *buf, size_t len, uint32_t state)
{
    alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};

    __m128i x1 = load(buf), x2 = load(buf + 16), x3 = load(buf + 32), x4 = load(buf + 48);
    x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(int(state)));
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i *>(k1k2));
    buf += 64;
    len -= 64;
    while (len >= 64) {
        x1 = fold16(x1, k, load(buf));
        x2 = fold16(x2, k, load(buf + 16));
        x3 = fold16(x3, k, load(buf + 32));
        x4 = fold16(x4, k, load(buf + 48));
        buf += 64;
        len -= 64;
    }
    k = _mm_load_si128(reinterpret_cast<const __m128i *>(k3k4));
    x1 = fold16(x1, k, x2);
    x1 = fold16(x1, k, x3);
    x1 = fold16(x1, k, x4);
    while (len >= 16) {
        x1 = fold16(x1, k, load(buf));
        buf += 16;
        len -= 16;
    }
    // 128 bits to 64, then Barrett reduction to 32.
    const __m128i mask = _mm_setr_epi32(~0, 0, ~0, 0);
    x2 = _mm_clmulepi64_si128(x1, k, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(k5k0));
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask), k, 0x00), x2);
    k = _mm_load_si128(reinterpret_cast<const __m128i *>(poly));
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x1, mask), k, 0x10);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x2, mask), k, 0x00);
    return uint32_t(_mm_extract_epi32(_mm_xor_si128(x1, x2), 1));
}

bool hasClmul()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}
#endif

} // namespace

uint32_t Crc32::compute(const char *bytes, qsizetype length, uint32_t crc)
{
    // Every frame of a box is checked at open: the carry-less fold runs at memory speed,
    // zlib's table code does the short tail and machines without the instruction.
#ifdef HOARDEX_CRC_CLMUL
    if (length >= 64 && hasClmul()) {
        const qsizetype whole = length & ~qsizetype(15);
        crc = ~foldClmul(reinterpret_cast<const unsigned char *>(bytes), size_t(whole), ~crc);
        bytes += whole;
        length -= whole;
    }
#endif
    // zlib's crc32 continues from a finished CRC, which is exactly the chaining we need.
    return uint32_t(zlibCrc(crc, bytes, length));
}

} // namespace hoardex

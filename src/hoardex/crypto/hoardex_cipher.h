#pragma once
// What the frame format needs of a box cipher.

#include <QtGlobal>
#include <cstdint>

namespace hoardex {

class HoardexCipher
{
public:
    virtual ~HoardexCipher() = default;
    // Starting value of every frame CRC of the box; fixed when the cipher is made.
    virtual uint32_t calculateKeyCrc() const = 0;
    // Writes the encrypted form of inp[0, inpLength) at out[outOff]; returns the bytes
    // written, at most inpLength + 32. `out` must have that much room.
    virtual int encrypt(const uint8_t *inp, int inpLength, uint8_t *out, int outOff) = 0;
    // Writes the plaintext of inp[inpOff, inpOff+inpLength) at out[0]; returns its length,
    // at most inpLength. Throws on a malformed region.
    virtual int decrypt(const uint8_t *inp, int inpOff, int inpLength, uint8_t *out) = 0;
};

} // namespace hoardex

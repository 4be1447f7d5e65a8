#pragma once
// The box cipher: each value encrypted alone with AES-256-CBC under a fresh random IV.
//
// Known limitation of the fixed file format: values carry no authentication tag. A frame's
// CRC (seeded with the key CRC) detects accidents and a wrong key, not deliberate tampering.

#include "hoardex/crypto/aes_cbc_pkcs7.h"
#include "hoardex/crypto/hoardex_cipher.h"

#include <QByteArray>
#include <QList>

namespace hoardex {

class HoardexAesCipher : public HoardexCipher
{
public:
    // key: exactly 32 values of 0..255, else HoardexArgumentError
    // "The encryption key has to be a 32 byte (256 bit) array.".
    explicit HoardexAesCipher(const QList<int> &key);
    explicit HoardexAesCipher(const QByteArray &key);

    uint32_t calculateKeyCrc() const override { return _keyCrc; }
    int encrypt(const uint8_t *inp, int inpLength, uint8_t *out, int outOff) override;
    int decrypt(const uint8_t *inp, int inpOff, int inpLength, uint8_t *out) override;

    static QByteArray generateIv();

private:
    void init(const QByteArray &key);
    std::unique_ptr<AesCbcPkcs7> _cipher;
    uint32_t _keyCrc = 0;
};

} // namespace hoardex

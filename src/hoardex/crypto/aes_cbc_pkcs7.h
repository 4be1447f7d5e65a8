#pragma once
// AES-256 in CBC mode with PKCS#7 padding. Expanded keys are made on first use and kept.

#include <QByteArray>
#include <cstdint>
#include <memory>

namespace hoardex {

class AesCbcPkcs7
{
public:
    explicit AesCbcPkcs7(QByteArray key);
    ~AesCbcPkcs7();
    AesCbcPkcs7(const AesCbcPkcs7 &) = delete;
    AesCbcPkcs7 &operator=(const AesCbcPkcs7 &) = delete;

    // Writes 16 * (n / 16 + 1) bytes at out[outOff]; returns that count.
    int encrypt(const uint8_t *iv, const uint8_t *inp, int inpLength, uint8_t *out, int outOff);
    // Decrypts inp[inpOff, inpOff+inpLength) into out[outOff]; returns the plaintext length.
    // Throws HoardexArgumentError "Invalid or corrupted pad block" on bad padding.
    int decrypt(const uint8_t *iv, const uint8_t *inp, int inpOff, int inpLength, uint8_t *out, int outOff);

private:
    struct Contexts;
    QByteArray _key;
    std::unique_ptr<Contexts> _ctx;
};

} // namespace hoardex

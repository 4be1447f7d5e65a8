#include "hoardex/crypto/hoardex_aes_cipher.h"

#include "hoardex/binary/frame_format.h"
#include "hoardex/crypto/crc32.h"
#include "hoardex/crypto/secure_random.h"
#include "hoardex/hoardex_error.h"

#include <cstring>

namespace hoardex {

static const QString kKeyError = QStringLiteral("The encryption key has to be a 32 byte (256 bit) array.");

HoardexAesCipher::HoardexAesCipher(const QList<int> &key)
{
    if (key.size() != 32)
        throw HoardexArgumentError(kKeyError);
    QByteArray bytes(32, Qt::Uninitialized);
    for (int i = 0; i < 32; ++i) {
        if (key[i] < 0 || key[i] > 255)
            throw HoardexArgumentError(kKeyError);
        bytes[i] = char(key[i]);
    }
    init(bytes);
}

HoardexAesCipher::HoardexAesCipher(const QByteArray &key)
{
    if (key.size() != 32)
        throw HoardexArgumentError(kKeyError);
    init(key);
}

void HoardexAesCipher::init(const QByteArray &key)
{
    QByteArray copy(key.constData(), key.size());  // a private copy, never shared
    const QByteArray digest = sha256(copy);
    _keyCrc = Crc32::compute(digest.constData(), digest.size(), 0);
    _cipher = std::make_unique<AesCbcPkcs7>(std::move(copy));
}

QByteArray HoardexAesCipher::generateIv()
{
    return secureRandomBytes(format::kIvSize);
}

int HoardexAesCipher::encrypt(const uint8_t *inp, int inpLength, uint8_t *out, int outOff)
{
    uint8_t iv[format::kIvSize];
    secureRandomFill(iv, format::kIvSize);
    std::memcpy(out + outOff, iv, format::kIvSize);
    return format::kIvSize + _cipher->encrypt(iv, inp, inpLength, out, outOff + format::kIvSize);
}

int HoardexAesCipher::decrypt(const uint8_t *inp, int inpOff, int inpLength, uint8_t *out)
{
    // A region that the writer cannot have made: refuse it without reading outside it.
    if (inpLength < format::kIvSize + format::kAesBlockSize || (inpLength - format::kIvSize) % format::kAesBlockSize)
        throw HoardexArgumentError(QStringLiteral("Invalid or corrupted pad block"));
    return _cipher->decrypt(inp + inpOff, inp, inpOff + format::kIvSize, inpLength - format::kIvSize, out, 0);
}

} // namespace hoardex

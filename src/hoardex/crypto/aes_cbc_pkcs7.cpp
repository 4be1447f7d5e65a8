#include "hoardex/crypto/aes_cbc_pkcs7.h"

#include "hoardex/hoardex_error.h"

#include <openssl/evp.h>

#include <cstring>

namespace hoardex {

// One context per direction, keyed once; each value only resets the IV.
struct AesCbcPkcs7::Contexts
{
    EVP_CIPHER_CTX *enc = nullptr;
    EVP_CIPHER_CTX *dec = nullptr;
    ~Contexts()
    {
        EVP_CIPHER_CTX_free(enc);
        EVP_CIPHER_CTX_free(dec);
    }
};

AesCbcPkcs7::AesCbcPkcs7(QByteArray key) : _key(std::move(key)), _ctx(std::make_unique<Contexts>()) {}

AesCbcPkcs7::~AesCbcPkcs7() = default;

static const unsigned char *ukey(const QByteArray &k)
{
    return reinterpret_cast<const unsigned char *>(k.constData());
}

int AesCbcPkcs7::encrypt(const uint8_t *iv, const uint8_t *inp, int inpLength, uint8_t *out, int outOff)
{
    if (!_ctx->enc) {
        _ctx->enc = EVP_CIPHER_CTX_new();
        if (!_ctx->enc || EVP_EncryptInit_ex(_ctx->enc, EVP_aes_256_cbc(), nullptr, ukey(_key), nullptr) != 1)
            throw HoardexException(QStringLiteral("AES key setup failed."));
        EVP_CIPHER_CTX_set_padding(_ctx->enc, 0);
    }
    if (EVP_EncryptInit_ex(_ctx->enc, nullptr, nullptr, nullptr, iv) != 1)
        throw HoardexException(QStringLiteral("AES IV setup failed."));

    const int whole = inpLength - inpLength % 16;
    uint8_t *dst = out + outOff;
    int written = 0;
    if (whole > 0 && EVP_EncryptUpdate(_ctx->enc, dst, &written, inp, whole) != 1)
        throw HoardexException(QStringLiteral("AES encryption failed."));

    // The last block: the leftover bytes, then p bytes of value p (a full block when p = 16).
    uint8_t last[16];
    const int rest = inpLength - whole;
    const uint8_t pad = uint8_t(16 - rest);
    if (rest > 0)
        std::memcpy(last, inp + whole, size_t(rest));
    std::memset(last + rest, pad, size_t(pad));
    int lastLen = 0;
    if (EVP_EncryptUpdate(_ctx->enc, dst + written, &lastLen, last, 16) != 1 || lastLen != 16)
        throw HoardexException(QStringLiteral("AES encryption failed."));
    return written + 16;
}

int AesCbcPkcs7::decrypt(const uint8_t *iv, const uint8_t *inp, int inpOff, int inpLength, uint8_t *out, int outOff)
{
    if (inpLength <= 0 || inpLength % 16 != 0)
        throw HoardexArgumentError(QStringLiteral("Invalid or corrupted pad block"));
    // CBC decryption is the block decryption of every ciphertext block, each then XORed with
    // the block before it (the IV for the first). The blocks go through one keyed ECB context
    // in one call: no per-value IV set-up, and the cipher runs its blocks in parallel. Every
    // box value is decrypted at open, so this is what an encrypted open costs.
    if (!_ctx->dec) {
        _ctx->dec = EVP_CIPHER_CTX_new();
        if (!_ctx->dec || EVP_DecryptInit_ex(_ctx->dec, EVP_aes_256_ecb(), nullptr, ukey(_key), nullptr) != 1)
            throw HoardexException(QStringLiteral("AES key setup failed."));
        EVP_CIPHER_CTX_set_padding(_ctx->dec, 0);
    }
    const uint8_t *src = inp + inpOff;
    uint8_t *dst = out + outOff;
    Q_ASSERT_X(dst + inpLength <= src || src + inpLength <= dst, "AesCbcPkcs7::decrypt", "in place is not supported");
    int written = 0;
    if (EVP_DecryptUpdate(_ctx->dec, dst, &written, src, inpLength) != 1 || written != inpLength)
        throw HoardexException(QStringLiteral("AES decryption failed."));
    for (int i = 0; i < 16; ++i)
        dst[i] ^= iv[i];
    for (int i = 16; i < inpLength; ++i)
        dst[i] ^= src[i - 16];
    const int p = dst[inpLength - 1];
    if (p < 1 || p > 16)
        throw HoardexArgumentError(QStringLiteral("Invalid or corrupted pad block"));
    for (int i = inpLength - p; i < inpLength; ++i)
        if (dst[i] != p)
            throw HoardexArgumentError(QStringLiteral("Invalid or corrupted pad block"));
    return inpLength - p;
}

} // namespace hoardex

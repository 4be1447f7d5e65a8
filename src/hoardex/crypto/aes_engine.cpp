#include "hoardex/crypto/aes_engine.h"

#include "hoardex/hoardex_error.h"

#include <openssl/evp.h>

namespace hoardex {

class AesEngine::WorkingKey
{
public:
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    ~WorkingKey() { EVP_CIPHER_CTX_free(ctx); }
};

AesEngine::WorkingKeyPtr AesEngine::generateWorkingKey(const QByteArray &key, bool forEncryption)
{
    if (key.size() != 32)
        throw HoardexArgumentError(QStringLiteral("Key length not 128/192/256 bits."));
    auto wk = std::make_shared<WorkingKey>();
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const int ok = forEncryption ? EVP_EncryptInit_ex(wk->ctx, EVP_aes_256_ecb(), nullptr, k, nullptr)
                                 : EVP_DecryptInit_ex(wk->ctx, EVP_aes_256_ecb(), nullptr, k, nullptr);
    if (ok != 1)
        throw HoardexException(QStringLiteral("AES key setup failed."));
    EVP_CIPHER_CTX_set_padding(wk->ctx, 0);
    return wk;
}

static void transform(const AesEngine::WorkingKeyPtr &key, const uint8_t *in, uint8_t *out)
{
    int len = 0;
    if (EVP_CipherUpdate(key->ctx, out, &len, in, 16) != 1 || len != 16)
        throw HoardexException(QStringLiteral("AES block transform failed."));
}

void AesEngine::encryptBlock(const WorkingKeyPtr &key, const uint8_t *inp, int inpOff, uint8_t *out, int outOff)
{
    transform(key, inp + inpOff, out + outOff);
}

void AesEngine::decryptBlock(const WorkingKeyPtr &key, const uint8_t *inp, int inpOff, uint8_t *out, int outOff)
{
    transform(key, inp + inpOff, out + outOff);
}

} // namespace hoardex

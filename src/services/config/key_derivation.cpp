#include "services/config/key_derivation.h"

#include <openssl/core_names.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <memory>
#include <stdexcept>

namespace orvanta {

namespace {

struct KdfFree
{
    void operator()(EVP_KDF *kdf) const { EVP_KDF_free(kdf); }
    void operator()(EVP_KDF_CTX *ctx) const { EVP_KDF_CTX_free(ctx); }
};

// Part of the stored format: changing a text makes every box written before unreadable.
constexpr char kValueInfo[] = "orvanta-rx box values v1";
constexpr char kAuditInfo[] = "orvanta-rx audit hmac v1";

} // namespace

QByteArray hkdfSha256(const QByteArray &inputKey, const QByteArray &salt, const QByteArray &info, int length)
{
    const std::unique_ptr<EVP_KDF, KdfFree> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr));
    const std::unique_ptr<EVP_KDF_CTX, KdfFree> ctx(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr);
    if (!ctx)
        throw std::runtime_error("HKDF is not available");
    // OpenSSL takes non-const pointers but only reads these buffers.
    QByteArray ikm = inputKey;
    QByteArray saltBytes = salt;
    QByteArray infoBytes = info;
    char digest[] = "SHA256";
    OSSL_PARAM params[5];
    int n = 0;
    params[n++] = OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0);
    params[n++] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, ikm.data(), size_t(ikm.size()));
    params[n++] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, infoBytes.data(), size_t(infoBytes.size()));
    if (!saltBytes.isEmpty())
        params[n++]
            = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, saltBytes.data(), size_t(saltBytes.size()));
    params[n] = OSSL_PARAM_construct_end();
    QByteArray out(length, '\0');
    if (EVP_KDF_derive(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), size_t(length), params) != 1)
        throw std::runtime_error("HKDF derivation failed");
    return out;
}

QByteArray valueEncryptionKey(const QByteArray &masterKey)
{
    return hkdfSha256(masterKey, {}, QByteArray(kValueInfo), 32);
}

QByteArray auditHmacKey(const QByteArray &masterKey) { return hkdfSha256(masterKey, {}, QByteArray(kAuditInfo), 32); }

} // namespace orvanta

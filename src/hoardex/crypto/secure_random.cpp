#include "hoardex/crypto/secure_random.h"

#include "hoardex/hoardex_error.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace hoardex {

void secureRandomFill(unsigned char *out, int n)
{
    if (n > 0 && RAND_bytes(out, n) != 1)
        throw HoardexException(QStringLiteral("The secure random source failed."));
}

QByteArray secureRandomBytes(int n)
{
    QByteArray out(n, Qt::Uninitialized);
    secureRandomFill(reinterpret_cast<unsigned char *>(out.data()), n);
    return out;
}

QByteArray sha256(const QByteArray &data)
{
    QByteArray out(32, Qt::Uninitialized);
    unsigned int len = 0;
    if (EVP_Digest(data.constData(), size_t(data.size()), reinterpret_cast<unsigned char *>(out.data()), &len,
                   EVP_sha256(), nullptr) != 1 || len != 32)
        throw HoardexException(QStringLiteral("SHA-256 failed."));
    return out;
}

} // namespace hoardex

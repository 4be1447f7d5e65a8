#pragma once
// The cipher of every box whose values are encrypted with the master key: AES-256 under the
// value key derived from it (valueEncryptionKey), never under the master key itself.
//
// Boxes written before the key was derived used the master key directly. previous() is that
// cipher; SafeHoardex reads such a box with it once and writes it again under this one.

#include "hoardex/crypto/hoardex_aes_cipher.h"

#include <QByteArray>

#include <memory>

namespace orvanta {

class StoreCipher final : public hoardex::HoardexAesCipher
{
public:
    // masterKey: 32 bytes, else HoardexArgumentError as HoardexAesCipher.
    explicit StoreCipher(const QByteArray &masterKey);

    std::shared_ptr<hoardex::HoardexAesCipher> previous() const { return _previous; }

private:
    std::shared_ptr<hoardex::HoardexAesCipher> _previous;
};

} // namespace orvanta

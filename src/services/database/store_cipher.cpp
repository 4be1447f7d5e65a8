#include "services/database/store_cipher.h"

#include "services/config/key_derivation.h"

namespace orvanta {

StoreCipher::StoreCipher(const QByteArray &masterKey)
    : hoardex::HoardexAesCipher(valueEncryptionKey(masterKey)),
      _previous(std::make_shared<hoardex::HoardexAesCipher>(masterKey))
{}

} // namespace orvanta

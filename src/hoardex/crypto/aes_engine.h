#pragma once
// The AES-256 block transform (FIPS-197), a thin layer over OpenSSL.

#include <QByteArray>
#include <cstdint>
#include <memory>

namespace hoardex {

class AesEngine
{
public:
    // An expanded key for one direction; opaque, reusable for any number of blocks.
    class WorkingKey;
    using WorkingKeyPtr = std::shared_ptr<WorkingKey>;

    // key: 32 bytes. forEncryption chooses the direction.
    static WorkingKeyPtr generateWorkingKey(const QByteArray &key, bool forEncryption);
    static void encryptBlock(const WorkingKeyPtr &key, const uint8_t *inp, int inpOff, uint8_t *out, int outOff);
    static void decryptBlock(const WorkingKeyPtr &key, const uint8_t *inp, int inpOff, uint8_t *out, int outOff);
};

} // namespace hoardex

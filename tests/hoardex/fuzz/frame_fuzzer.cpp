// Arbitrary bytes through the frame reader, plain and encrypted: frames or a clear error,
// never a crash or a hang.
#include "hoardex/binary/binary_reader.h"
#include "hoardex/box/keystore.h"
#include "hoardex/crypto/hoardex_aes_cipher.h"
#include "hoardex/hoardex.h"
#include "hoardex/io/frame_io_helper.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static hoardex::HoardexImpl registry;
    static hoardex::HoardexAesCipher cipher(QByteArray(32, '\x07'));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (hoardex::HoardexCipher *c : {static_cast<hoardex::HoardexCipher *>(nullptr),
                                      static_cast<hoardex::HoardexCipher *>(&cipher)}) {
        hoardex::Keystore keystore(nullptr);
        try {
            hoardex::FrameHelper::framesFromBytes(bytes, keystore, registry, c);
        } catch (const hoardex::HoardexException &) {
        }
        // Values alone, as an adapter would meet them.
        try {
            hoardex::BinaryReaderImpl reader(bytes, registry);
            while (reader.availableBytes() > 0)
                reader.read();
        } catch (const hoardex::HoardexException &) {
        }
    }
    return 0;
}

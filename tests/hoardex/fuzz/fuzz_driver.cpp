// A small mutation driver for the frame fuzz target when libFuzzer is not available:
// valid plain and encrypted frames, cut, bit-flipped, spliced and overwritten at random.
// Usage: hoardex_frame_fuzzer <rounds> [seed]
#include "hoardex/binary/binary_writer.h"
#include "hoardex/crypto/hoardex_aes_cipher.h"
#include "hoardex/hoardex.h"

#include <QRandomGenerator>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

static QByteArray seedFrames(bool encrypted)
{
    hoardex::HoardexImpl registry;
    hoardex::HoardexAesCipher cipher(QByteArray(32, '\x07'));
    hoardex::BinaryWriterImpl w(registry);
    using hoardex::HoardexValue;
    hoardex::ValueMap map;
    map.insert(QStringLiteral("name"), QStringLiteral("Rahim"));
    map.insert(QStringLiteral("age"), 42);
    map.insert(QStringLiteral("tags"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    hoardex::ValueList list;
    list.items = {HoardexValue(1), HoardexValue(2.5), HoardexValue(true), HoardexValue()};
    const HoardexValue values[] = {HoardexValue(5), HoardexValue(QStringLiteral("টেক্সট")), HoardexValue(map),
                                   HoardexValue(list), HoardexValue(hoardex::IntList{1, 2, 3}),
                                   HoardexValue(QDateTime::fromMSecsSinceEpoch(1700000000000)),
                                   HoardexValue(hoardex::BigInt{QStringLiteral("-123456789012345678901234")})};
    int k = 0;
    for (const auto &v : values)
        w.writeFrame(*hoardex::Frame::make(hoardex::HoardexKey(k++), v), encrypted ? &cipher : nullptr);
    w.writeFrame(*hoardex::Frame::deletion(hoardex::HoardexKey(QStringLiteral("gone"))), encrypted ? &cipher : nullptr);
    const auto view = w.toBytes();
    return QByteArray(view.data(), view.size());
}

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 10000;
    QRandomGenerator rng(argc > 2 ? quint32(std::atoi(argv[2])) : 20261217u);
    const QByteArray seeds[] = {seedFrames(false), seedFrames(true)};
    for (int i = 0; i < rounds; ++i) {
        QByteArray input = seeds[rng.bounded(2)];
        const int edits = 1 + int(rng.bounded(4));
        for (int e = 0; e < edits && !input.isEmpty(); ++e) {
            const int at = int(rng.bounded(input.size()));
            switch (rng.bounded(5)) {
            case 0: input.truncate(at); break;
            case 1: input[at] = char(input[at] ^ char(1 << rng.bounded(8))); break;
            case 2: input[at] = char(rng.bounded(256)); break;
            case 3: input.insert(at, seeds[rng.bounded(2)].mid(int(rng.bounded(input.size())), 16)); break;
            default: {
                // A plausible length field, so the reader goes deeper than the CRC.
                const quint32 len = rng.bounded(64u);
                if (at + 4 <= input.size())
                    memcpy(input.data() + at, &len, 4);
            }
            }
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
    }
    std::printf("%d passed, 0 failed\n", rounds);
    return 0;
}

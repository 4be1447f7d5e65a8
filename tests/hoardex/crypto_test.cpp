#include "hoardex/binary/binary_reader.h"
#include "hoardex/binary/binary_writer.h"
#include "hoardex/crypto/aes_cbc_pkcs7.h"
#include "hoardex/crypto/aes_engine.h"
#include "hoardex/crypto/crc32.h"
#include "hoardex/crypto/hoardex_aes_cipher.h"
#include "hoardex/hoardex.h"
#include "hoardex/hoardex_error.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>

using namespace hoardex;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

const uint8_t *u8(const QByteArray &b)
{
    return reinterpret_cast<const uint8_t *>(b.constData());
}

uint8_t *u8(QByteArray &b)
{
    return reinterpret_cast<uint8_t *>(b.data());
}

QByteArray sequentialKey()
{
    return hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
}

// Key and IV of the CBC-AES256 example of NIST SP 800-38A (F.2.5).
const char *kCbcKey = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const char *kCbcIv = "000102030405060708090a0b0c0d0e0f";

QString errorText(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const HoardexException &e) {
        return e.text();
    }
    return QStringLiteral("no error");
}

} // namespace

TEST(Crc32, EqualsZlibAtEveryLengthAlignmentAndSeed)
{
    // Long ranges take the carry-less fold, short ones and the tail zlib's tables.
    QByteArray data(70000, Qt::Uninitialized);
    quint32 x = 12345;
    for (char &c : data) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    auto zlib = [&](qsizetype from, qsizetype n, quint32 seed) {
        return quint32(::crc32(seed, reinterpret_cast<const Bytef *>(data.constData() + from), uInt(n)));
    };
    for (qsizetype n = 0; n <= 300; ++n)
        for (qsizetype from : {0, 1, 7, 13})
            for (quint32 seed : {0u, 0xdeadbeefu})
                ASSERT_EQ(Crc32::compute(data.constData() + from, n, seed), zlib(from, n, seed)) << n << " " << from;
    EXPECT_EQ(Crc32::compute(data.constData() + 3, 69990, 7), zlib(3, 69990, 7));
}

TEST(AesEngine, Fips197AppendixC3)
{
    const QByteArray plain = hex("00112233445566778899aabbccddeeff");
    const QByteArray cipher = hex("8ea2b7ca516745bfeafc49904b496089");

    QByteArray out(20, '\0');
    AesEngine::encryptBlock(AesEngine::generateWorkingKey(sequentialKey(), true), u8(plain), 0, u8(out), 4);
    EXPECT_EQ(out.mid(4, 16).toHex(), cipher.toHex());

    QByteArray in = QByteArray(3, 'x') + cipher;
    QByteArray back(16, '\0');
    AesEngine::decryptBlock(AesEngine::generateWorkingKey(sequentialKey(), false), u8(in), 3, u8(back), 0);
    EXPECT_EQ(back.toHex(), plain.toHex());
}

TEST(AesCbcPkcs7, ChainsBlocksAndPadsAWholeBlock)
{
    AesCbcPkcs7 aes(hex(kCbcKey));
    const QByteArray iv = hex(kCbcIv);
    const QByteArray plain = hex("6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51");
    QByteArray out(2 + 48, '\0');
    ASSERT_EQ(aes.encrypt(u8(iv), u8(plain), plain.size(), u8(out), 2), 48);
    EXPECT_EQ(out.mid(2).toHex(' '), hex("f58c4c04d6e5f1ba779eabfb5f7bfbd6 9cfc4e967edb808d679f777bc6702c7d"
                                        "3a3aa5e0213db1a9901f9036cf5102d2")
                                         .toHex(' '));

    // A short input: the leftover bytes and p bytes of value p in one block.
    QByteArray shortOut(16, '\0');
    ASSERT_EQ(aes.encrypt(u8(iv), u8(plain), 5, u8(shortOut), 0), 16);
    EXPECT_EQ(shortOut.toHex(), QByteArray("117fb057f4728629cee1de6a7afe3370"));

    QByteArray back(48, '\0');
    ASSERT_EQ(aes.decrypt(u8(iv), u8(out), 2, 48, u8(back), 0), 32);
    EXPECT_EQ(back.left(32), plain);
}

TEST(AesCbcPkcs7, EveryLengthRoundTrips)
{
    AesCbcPkcs7 aes(sequentialKey());
    const QByteArray iv = hex(kCbcIv);
    for (int n = 0; n <= 50; ++n) {
        SCOPED_TRACE(n);
        QByteArray plain(n, Qt::Uninitialized);
        for (int i = 0; i < n; ++i)
            plain[i] = char(i * 7 + 1);
        QByteArray out(n + 16, '\0');
        const int written = aes.encrypt(u8(iv), u8(plain), n, u8(out), 0);
        ASSERT_EQ(written, 16 * (n / 16 + 1));
        QByteArray back(written, '\0');
        ASSERT_EQ(aes.decrypt(u8(iv), u8(out), 0, written, u8(back), 0), n);
        EXPECT_EQ(back.left(n), plain);
    }
}

TEST(AesCbcPkcs7, BadPaddingIsRefused)
{
    // With an all-zero IV one CBC block is the plain block transform, so chosen plaintext
    // blocks give ciphertexts whose decryption ends in the pad we want.
    const QByteArray key = sequentialKey();
    auto blockOf = [&](QByteArray plain) {
        QByteArray out(16, '\0');
        AesEngine::encryptBlock(AesEngine::generateWorkingKey(key, true), u8(plain), 0, u8(out), 0);
        return out;
    };
    QByteArray zeroPad(16, 'a');
    zeroPad[15] = 0;
    QByteArray pad17(16, 'a');
    pad17[15] = 17;
    QByteArray mismatch(16, 'a');
    mismatch[15] = 3;
    mismatch[14] = 3;  // the third-last is still 'a'

    AesCbcPkcs7 aes(key);
    const QByteArray iv(16, '\0');
    for (const QByteArray &plain : {zeroPad, pad17, mismatch}) {
        const QByteArray cipher = blockOf(plain);
        QByteArray out(16, '\0');
        EXPECT_EQ(errorText([&] { aes.decrypt(u8(iv), u8(cipher), 0, 16, u8(out), 0); }),
                  "Invalid or corrupted pad block");
    }
    QByteArray fullPad(16, char(16));
    const QByteArray cipher = blockOf(fullPad);
    QByteArray out(16, '\0');
    EXPECT_EQ(aes.decrypt(u8(iv), u8(cipher), 0, 16, u8(out), 0), 0);
}

TEST(HoardexAesCipher, RefusesKeysThatAreNot32Bytes)
{
    const QString message = "The encryption key has to be a 32 byte (256 bit) array.";
    QList<int> key32(32, 7);
    QList<int> with256 = key32;
    with256[31] = 256;
    QList<int> withNegative = key32;
    withNegative[0] = -1;
    for (const QList<int> &key : {QList<int>(31, 7), QList<int>(33, 7), with256, withNegative, QList<int>()}) {
        try {
            HoardexAesCipher cipher(key);
            ADD_FAILURE() << "accepted a key of " << key.size();
        } catch (const HoardexArgumentError &e) {
            EXPECT_EQ(e.text(), message);
        }
    }
    EXPECT_THROW(HoardexAesCipher(QByteArray(31, 'k')), HoardexArgumentError);
    EXPECT_NO_THROW(HoardexAesCipher{key32});
}

TEST(HoardexAesCipher, KeyCrcIsTheCrcOfTheKeyDigest)
{
    // zlib.crc32(sha256(bytes(range(32)))) and of 32 bytes of 0x2A.
    EXPECT_EQ(HoardexAesCipher(sequentialKey()).calculateKeyCrc(), 0xbe1d6680u);
    EXPECT_EQ(HoardexAesCipher(QList<int>(32, 0x2a)).calculateKeyCrc(), 0x695ae72au);
    EXPECT_EQ(HoardexAesCipher(QByteArray(32, 0x2a)).calculateKeyCrc(), 0x695ae72au);
}

TEST(HoardexAesCipher, EncryptsUnderAFreshIvAndDecrypts)
{
    HoardexAesCipher cipher(sequentialKey());
    const QByteArray plain("a value of 19 bytes");
    QByteArray a(3 + 19 + 32, '\0');
    QByteArray b(19 + 32, '\0');
    ASSERT_EQ(cipher.encrypt(u8(plain), plain.size(), u8(a), 3), 16 + 32);
    ASSERT_EQ(cipher.encrypt(u8(plain), plain.size(), u8(b), 0), 16 + 32);
    EXPECT_NE(a.mid(3, 16), b.left(16)) << "IVs repeat";
    EXPECT_NE(a.mid(3 + 16, 32), b.mid(16, 32));

    // The region is the IV followed by plain CBC under that IV.
    AesCbcPkcs7 cbc(sequentialKey());
    QByteArray expected(32, '\0');
    cbc.encrypt(u8(a) + 3, u8(plain), plain.size(), u8(expected), 0);
    EXPECT_EQ(a.mid(3 + 16, 32), expected);

    for (const QByteArray &region : {a.mid(3, 48), b.left(48)}) {
        QByteArray framed = QByteArray("xx") + region;
        QByteArray out(48, '\0');
        ASSERT_EQ(cipher.decrypt(u8(framed), 2, 48, u8(out)), 19);
        EXPECT_EQ(out.left(19), plain);
    }
}

TEST(HoardexAesCipher, RegionsTheWriterCannotMakeAreRefused)
{
    HoardexAesCipher cipher(sequentialKey());
    for (int length : {0, 15, 16, 31, 33, 47}) {
        SCOPED_TRACE(length);
        // Exactly `length` bytes on the heap, so a read beyond them shows under the sanitizers.
        QByteArray region(length, 'r');
        QByteArray out(qMax(length, 1), '\0');
        EXPECT_THROW(cipher.decrypt(u8(region), 0, length, u8(out)), HoardexArgumentError);
    }
}

namespace {

class EncryptedFrameTest : public ::testing::Test
{
protected:
    QByteArray write(const Frame &frame, HoardexCipher *with)
    {
        BinaryWriterImpl w(engine);
        const qint64 n = w.writeFrame(frame, with);
        EXPECT_EQ(n, w.size());
        return QByteArray(w.toBytes().data(), w.size());
    }
    HoardexImpl engine;
    HoardexAesCipher cipher{sequentialKey()};
};

} // namespace

TEST_F(EncryptedFrameTest, LayoutPaddingAndKeyCrcSeed)
{
    struct Case
    {
        const char *name;
        HoardexValue value;
        int encodedLength;
        int regionLength;
    };
    const Case cases[] = {
        {"null, 1 byte", HoardexValue(), 1, 32},
        {"text of 10, 15 bytes", HoardexValue(QStringLiteral("0123456789")), 15, 32},
        {"text of 11, 16 bytes", HoardexValue(QStringLiteral("0123456789a")), 16, 48},
        {"text of 27, 32 bytes", HoardexValue(QString(27, 'z')), 32, 64},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray frame = write(*Frame::make(HoardexKey(7), c.value), &cipher);
        // length, key kind + uint32 key in the clear, region, CRC.
        ASSERT_EQ(frame.size(), 4 + 5 + c.regionLength + 4);
        quint32 length;
        std::memcpy(&length, frame.constData(), 4);
        EXPECT_EQ(length, quint32(frame.size()));
        EXPECT_EQ(frame.mid(4, 5), hex("00 07000000"));

        // The CRC continues from the key CRC: it is the plain CRC-32 of the key's SHA-256
        // digest followed by the frame.
        quint32 crc;
        std::memcpy(&crc, frame.constData() + frame.size() - 4, 4);
        const QByteArray digest = QCryptographicHash::hash(sequentialKey(), QCryptographicHash::Sha256);
        const QByteArray seeded = digest + frame.left(frame.size() - 4);
        EXPECT_EQ(crc, quint32(::crc32(0, reinterpret_cast<const Bytef *>(seeded.constData()), uInt(seeded.size()))));
        EXPECT_NE(crc, Crc32::compute(frame.constData(), frame.size() - 4));

        // The plaintext behind the region is the value's plain encoding.
        QByteArray plain(c.regionLength, '\0');
        const int n = cipher.decrypt(reinterpret_cast<const uint8_t *>(frame.constData()), 9, c.regionLength, u8(plain));
        ASSERT_EQ(n, c.encodedLength);
        BinaryWriterImpl w(engine);
        w.write(c.value);
        EXPECT_EQ(plain.left(n), QByteArray(w.toBytes().data(), w.size()));

        BinaryReaderImpl r(frame, engine);
        FramePtr back = r.readFrame(&cipher, 0);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->key, HoardexKey(7));
        EXPECT_TRUE(back->value() == c.value);
        EXPECT_EQ(back->length, frame.size());
    }
}

TEST_F(EncryptedFrameTest, KeysStayClearAndOnlyTheRightKeyReads)
{
    const Frame value = *Frame::make(HoardexKey("patient-1"), HoardexValue(QStringLiteral("secret")));
    const QByteArray one = write(value, &cipher);
    const QByteArray two = write(value, &cipher);
    EXPECT_NE(one, two) << "same value, same bytes: the IV did not change";
    EXPECT_TRUE(one.contains("patient-1"));
    EXPECT_FALSE(one.contains("secret"));

    // A deletion has no value, but its CRC is still seeded.
    const QByteArray deletion = write(*Frame::deletion(HoardexKey(1)), &cipher);
    EXPECT_EQ(deletion.left(9), hex("0D000000 00 01000000"));
    EXPECT_NE(deletion, hex("0D000000 00 01000000 9C94FAAF"));

    HoardexAesCipher sameKey(sequentialKey());
    HoardexAesCipher otherKey(QByteArray(32, 0x2a));
    const QByteArray file = one + two + deletion;
    for (const QByteArray &frame : {one, two, deletion}) {
        BinaryReaderImpl plain(frame, engine);
        EXPECT_FALSE(plain.readFrame(nullptr, 0));
        BinaryReaderImpl other(frame, engine);
        EXPECT_FALSE(other.readFrame(&otherKey, 0));
    }
    BinaryReaderImpl r(file, engine);
    FramePtr a = r.readFrame(&sameKey, 0);
    FramePtr b = r.readFrame(&sameKey, r.usedBytes());
    FramePtr c = r.readFrame(&sameKey, r.usedBytes());
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->value().toString(), "secret");
    EXPECT_EQ(b->value().toString(), "secret");
    EXPECT_EQ(b->offset, one.size());
    EXPECT_TRUE(c->deleted);
    EXPECT_EQ(r.availableBytes(), 0);
}

TEST_F(EncryptedFrameTest, ACorruptRegionBehindAValidCrcRaises)
{
    // The value 1 encodes to 9 bytes, so its one block ends in seven 7s. Flipping the low bit
    // of the IV's last byte turns the last 7 into 6 and the padding no longer matches; then
    // the CRC is made valid again.
    QByteArray frame = write(*Frame::make(HoardexKey(1), HoardexValue(1)), &cipher);
    const int regionStart = 9;
    frame[regionStart + 15] = char(frame[regionStart + 15] ^ 0x01);
    const quint32 crc = Crc32::compute(frame.constData(), frame.size() - 4, cipher.calculateKeyCrc());
    std::memcpy(frame.data() + frame.size() - 4, &crc, 4);

    BinaryReaderImpl r(frame, engine);
    EXPECT_EQ(errorText([&] { r.readFrame(&cipher, 0); }), "Invalid or corrupted pad block");

    // A region whose size no writer makes: refused, nothing read outside the frame.
    QByteArray odd = hex("00000000 00 01000000") + QByteArray(20, 'q');
    const quint32 oddLength = quint32(odd.size() + 4);
    std::memcpy(odd.data(), &oddLength, 4);
    const quint32 oddCrc = Crc32::compute(odd.constData(), odd.size(), cipher.calculateKeyCrc());
    odd.append(reinterpret_cast<const char *>(&oddCrc), 4);
    BinaryReaderImpl r2(odd, engine);
    EXPECT_THROW(r2.readFrame(&cipher, 0), HoardexArgumentError);
}

TEST_F(EncryptedFrameTest, LargeValuesAcrossBufferGrowth)
{
    QByteArray big(100000, Qt::Uninitialized);
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 13);
    BinaryWriterImpl w(engine);
    w.writeFrame(*Frame::make(HoardexKey(1), HoardexValue(QByteArray("small"))), &cipher);
    w.writeFrame(*Frame::make(HoardexKey(2), HoardexValue(big)), &cipher);
    w.writeFrame(*Frame::make(HoardexKey(3), HoardexValue(big.left(4090))), &cipher);

    const QByteArray file(w.toBytes().data(), w.size());
    BinaryReaderImpl r(file, engine);
    FramePtr a = r.readFrame(&cipher, 0);
    FramePtr b = r.readFrame(&cipher, r.usedBytes());
    FramePtr c = r.readFrame(&cipher, r.usedBytes());
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->value().toBytes(), QByteArray("small"));
    EXPECT_EQ(b->value().toBytes(), big);
    EXPECT_EQ(c->value().toBytes(), big.left(4090));
    EXPECT_EQ(r.availableBytes(), 0);
}

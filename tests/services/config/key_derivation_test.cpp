#include "services/config/key_derivation.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// RFC 5869, test cases 1 and 3 (SHA-256).
TEST(KeyDerivationTest, HkdfMatchesTheReferenceVectors)
{
    const QByteArray ikm(22, '\x0b');
    EXPECT_EQ(hkdfSha256(ikm, QByteArray::fromHex("000102030405060708090a0b0c"),
                         QByteArray::fromHex("f0f1f2f3f4f5f6f7f8f9"), 42)
                  .toHex(),
              QByteArray("3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865"));
    EXPECT_EQ(hkdfSha256(ikm, {}, {}, 42).toHex(),
              QByteArray("8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8"));
}

TEST(KeyDerivationTest, EachPurposeHasAKeyOfItsOwn)
{
    const QByteArray master(32, '\x11');
    const QByteArray value = valueEncryptionKey(master);
    const QByteArray audit = auditHmacKey(master);
    EXPECT_EQ(value.size(), 32);
    EXPECT_EQ(audit.size(), 32);
    EXPECT_NE(value, audit);
    EXPECT_NE(value, master);
    EXPECT_EQ(value, valueEncryptionKey(master)) << "the same on every run";
    EXPECT_NE(value, valueEncryptionKey(QByteArray(32, '\x12')));
}

} // namespace

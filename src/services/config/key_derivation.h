#pragma once
// Keys derived from the master key, one per purpose, so that no key serves two algorithms:
// the values of the encrypted boxes are encrypted under one, the access audit trail's digests
// are keyed with another. HKDF-SHA256 (RFC 5869) through OpenSSL, without salt; the purpose is
// the "info" text, and a new version of a purpose gets a new text.

#include <QByteArray>

namespace orvanta {

// `length` bytes of HKDF-SHA256. Throws std::runtime_error when OpenSSL refuses.
QByteArray hkdfSha256(const QByteArray &inputKey, const QByteArray &salt, const QByteArray &info, int length);

// The 32-byte AES key of the encrypted boxes' values.
QByteArray valueEncryptionKey(const QByteArray &masterKey);
// The 32-byte HMAC-SHA256 key of the access audit trail's patient digests.
QByteArray auditHmacKey(const QByteArray &masterKey);

} // namespace orvanta

#pragma once
// The system's cryptographically secure random source and SHA-256.

#include <QByteArray>

namespace hoardex {

// n bytes from the secure source; throws HoardexException when the source fails.
QByteArray secureRandomBytes(int n);
void secureRandomFill(unsigned char *out, int n);

// SHA-256 digest (32 bytes).
QByteArray sha256(const QByteArray &data);

} // namespace hoardex

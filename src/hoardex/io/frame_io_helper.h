#pragma once
// Reads the frames of a whole box file into a keystore.

#include <QByteArray>
#include <QString>

namespace hoardex {

class HoardexCipher;
class Keystore;
class TypeRegistryImpl;

struct FrameHelper
{
    // Inserts every readable frame (without notification) in file order. Returns the offset
    // of the first unreadable frame (torn, too short, bad CRC), or -1 when all were read.
    // A frame that passes its CRC but cannot be decoded raises that error.
    static qint64 framesFromBytes(const QByteArray &bytes, Keystore &keystore, const TypeRegistryImpl &registry,
                                  HoardexCipher *cipher);
};

struct FrameIoHelper : FrameHelper
{
    // The whole file; HoardexFileError when it cannot be read.
    static QByteArray readFile(const QString &path);
};

} // namespace hoardex

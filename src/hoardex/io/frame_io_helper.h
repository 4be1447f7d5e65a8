#pragma once
// Reads the frames of a whole box file into a keystore.

#include <QByteArray>
#include <QString>

#include <memory>

namespace hoardex {

class HoardexCipher;
class Keystore;
class TypeRegistryImpl;

struct FrameHelper
{
    // Inserts every readable frame (without notification) in file order. Returns the offset
    // of the first unreadable frame (torn, too short, bad CRC), or -1 when all were read.
    // A frame that passes its CRC but cannot be decoded raises that error. Values are checked
    // and kept as bytes; each is built when first read (see value_arena.h).
    static qint64 framesFromBytes(const QByteArray &bytes, Keystore &keystore, const TypeRegistryImpl &registry,
                                  HoardexCipher *cipher);
};

// A whole box file mapped read-only. The box's exclusive lock keeps other writers away
// while it is mapped; release it before the file is cut or replaced.
class MappedFile
{
public:
    MappedFile(const char *data, qsizetype size) : _data(data), _size(size) {}
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;
    // The mapped bytes without a copy; valid while this object lives.
    QByteArray bytes() const { return QByteArray::fromRawData(_data, _size); }

private:
    const char *_data;
    qsizetype _size;
};

struct FrameIoHelper : FrameHelper
{
    // The file mapped and its pages faulted in (no copy through a buffer); HoardexFileError
    // when it cannot be read.
    static std::shared_ptr<const MappedFile> mapFile(const QString &path);
    // The whole file; HoardexFileError when it cannot be read.
    static QByteArray readFile(const QString &path);
};

} // namespace hoardex

#pragma once
// Encodes values, keys and frames into one growing buffer (see frame_format.h).

#include "hoardex/binary/frame.h"

#include <QByteArray>
#include <QByteArrayView>

namespace hoardex {

class HoardexCipher;
class TypeRegistryImpl;

class BinaryWriter
{
public:
    virtual ~BinaryWriter() = default;
    virtual void writeByte(int byte) = 0;
    virtual void writeUint32(qint64 value) = 0;
    virtual void writeInt(qint64 value) = 0;  // as an 8-byte double
    virtual void writeDouble(double value) = 0;
    virtual void writeBool(bool value) = 0;
    virtual void writeString(const QString &value, bool writeByteCount = true) = 0;
    // Tag byte and payload of any storable value.
    virtual void write(const HoardexValue &value) = 0;
};

class BinaryWriterImpl final : public BinaryWriter
{
public:
    explicit BinaryWriterImpl(const TypeRegistryImpl &registry);

    void writeByte(int byte) override;
    void writeUint32(qint64 value) override;
    void writeInt(qint64 value) override;
    void writeDouble(double value) override;
    void writeBool(bool value) override;
    void writeString(const QString &value, bool writeByteCount = true) override;
    void write(const HoardexValue &value) override;

    void writeByteList(const QByteArray &bytes, bool writeLength = true);
    void writeIntList(const IntList &list);
    void writeDoubleList(const DoubleList &list);
    void writeBoolList(const BoolList &list);
    void writeStringList(const QStringList &list);
    void writeList(const ValueList &list);
    void writeMap(const ValueMap &map);
    void writeHoardexList(HoardexList &list);

    // Kind byte and key. Refuses keys the format cannot hold (HoardexArgumentError).
    void writeKey(const HoardexKey &key);
    // One whole frame; sets nothing on the frame, returns its length.
    qint64 writeFrame(const Frame &frame, HoardexCipher *cipher);

    // The bytes written so far (a view of the buffer, valid until the next write).
    QByteArrayView toBytes() const { return QByteArrayView(_buffer.constData(), _offset); }
    qsizetype size() const { return _offset; }

private:
    void reserveBytes(qsizetype n);
    void addBytes(const char *bytes, qsizetype n);
    void writeStringListElement(const QString &s);

    const TypeRegistryImpl &_registry;
    QByteArray _buffer;
    qsizetype _offset = 0;
};

// Checks that a key fits the format: integers 0..4294967295, texts of at most 255 UTF-8 bytes.
// Throws HoardexArgumentError with a message naming the key otherwise.
void checkKeyStorable(const HoardexKey &key);

} // namespace hoardex

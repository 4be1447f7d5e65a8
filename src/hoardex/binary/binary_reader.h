#pragma once
// Decodes values, keys and frames from a byte buffer. Every read first requires its bytes
// to be available before the current limit, else HoardexRangeError "Not enough bytes available.".

#include "hoardex/binary/frame.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QtEndian>

#include <vector>

namespace hoardex {

class HoardexCipher;
class TypeRegistryImpl;
class ValueArena;

class BinaryReader
{
public:
    virtual ~BinaryReader() = default;
    virtual int readByte() = 0;
    virtual qint64 readUint32() = 0;
    virtual qint64 readInt() = 0;  // an 8-byte double, truncated toward zero
    virtual double readDouble() = 0;
    virtual bool readBool() = 0;
    // With byteCount < 0 a uint32 count comes first. Strict UTF-8.
    virtual QString readString(qint64 byteCount = -1) = 0;
    virtual HoardexValue read() = 0;
    // Walks one value (tag and payload) as read() would, with the same checks and errors,
    // without building it.
    virtual void skipValue() = 0;
    virtual qint64 availableBytes() const = 0;
};

// Map keys repeat in every record of a box ("id", "patientName", ...): one decoded copy is
// shared by all of them, so a replay does not allocate the same short strings again and again.
class MapKeyInterner
{
public:
    static constexpr qsizetype kMaxKeyBytes = 64;
    static constexpr qsizetype kMaxEntries = 4096;  // bounds memory on boxes of unique keys

    const QString *find(QByteArrayView utf8) const
    {
        auto it = _texts.constFind(utf8);
        return it == _texts.cend() ? nullptr : &it.value();
    }
    void add(QByteArrayView utf8, const QString &text)
    {
        if (_texts.size() >= kMaxEntries)
            return;
        // The view must point at bytes that outlive the table: keep our own copy.
        _storage.emplace_back(utf8.data(), utf8.size());
        _texts.insert(QByteArrayView(_storage.back()), text);
    }

private:
    std::vector<QByteArray> _storage;
    QHash<QByteArrayView, QString> _texts;
};

class BinaryReaderImpl final : public BinaryReader
{
public:
    // `bytes` must outlive the reader; usableLength < 0 means the whole buffer.
    BinaryReaderImpl(QByteArray bytes, const TypeRegistryImpl &registry, qsizetype usableLength = -1);
    // Shares decoded map keys across every value this reader (and readers made for its
    // encrypted frames) decodes. The interner must outlive the reader.
    void setKeyInterner(MapKeyInterner *interner) { _interner = interner; }

    int readByte() override
    {
        requireAvailable(1);
        return uint8_t(_data[_offset++]);
    }
    qint64 readUint32() override
    {
        requireAvailable(4);
        const quint32 v = qFromLittleEndian<quint32>(_data + _offset);
        _offset += 4;
        return v;
    }
    qint64 readInt() override;
    double readDouble() override;
    bool readBool() override;
    QString readString(qint64 byteCount = -1) override;
    HoardexValue read() override;
    void skipValue() override;
    qint64 availableBytes() const override { return _limit - _offset; }

    QByteArray readByteList(qint64 length = -1);
    IntList readIntList(qint64 length = -1);
    DoubleList readDoubleList(qint64 length = -1);
    BoolList readBoolList(qint64 length = -1);
    QStringList readStringList(qint64 length = -1);
    ValueList readList(qint64 length = -1);
    ValueMap readMap(qint64 length = -1);
    HoardexValue readHoardexList(qint64 length = -1);
    HoardexKey readKey();

    // One whole frame starting at the current position, or null for "no frame" (torn or
    // damaged). A frame that passes its CRC but cannot be decoded raises that error. With an
    // arena the value is checked as read() would check it, and its plain bytes are packed
    // into the arena to be built on first use.
    FramePtr readFrame(HoardexCipher *cipher, qint64 frameOffset, ValueArena *arena = nullptr);

    qsizetype usedBytes() const { return _offset; }
    void skip(qint64 bytes)
    {
        requireAvailable(bytes);
        _offset += bytes;
    }

private:
    void requireAvailable(qint64 n) const
    {
        if (n < 0 || _limit - _offset < n) [[unlikely]]
            throwNotEnough();
    }
    [[noreturn]] static void throwNotEnough();
    void limitAvailableBytes(qint64 n);
    void resetLimit() { _limit = _usable; }
    double rawDouble();
    QString decodeUtf8(const char *p, qint64 n) const;
    HoardexValue readMapKey();
    void skipString(qint64 byteCount = -1);
    void skipKey();
    // The value left before the limit (the rest of a frame), checked and packed into the arena.
    PendingValue packValue(HoardexCipher *cipher, ValueArena &arena);

    QByteArray _bytes;
    const char *_data;
    qsizetype _usable;
    qsizetype _limit;
    qsizetype _offset = 0;
    const TypeRegistryImpl &_registry;
    MapKeyInterner *_interner = nullptr;
    int _depth = 0;  // nesting of lists and maps, bounded so hostile input cannot exhaust the stack
};

} // namespace hoardex

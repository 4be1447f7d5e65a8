#include "hoardex/binary/binary_writer.h"

#include "hoardex/binary/frame_format.h"
#include "hoardex/crypto/crc32.h"
#include "hoardex/crypto/hoardex_cipher.h"
#include "hoardex/hoardex_error.h"
#include "hoardex/object/hoardex_list.h"
#include "hoardex/registry/type_registry.h"

#include <QtEndian>
#include <cstring>

namespace hoardex {

void checkKeyStorable(const HoardexKey &key)
{
    if (key.isInt()) {
        if (key.toInt() < 0 || key.toInt() > format::kMaxIntKey)
            throw HoardexArgumentError(
                QStringLiteral("Integer keys need to be in the range 0 - 0xFFFFFFFF, got %1.").arg(key.toInt()));
    } else if (key.toString().toUtf8().size() > format::kMaxStringKeyBytes) {
        throw HoardexArgumentError(QStringLiteral("String keys need to be at most 255 UTF-8 bytes long."));
    }
}

BinaryWriterImpl::BinaryWriterImpl(const TypeRegistryImpl &registry)
    : _registry(registry), _buffer(format::kInitialWriterBuffer, Qt::Uninitialized)
{
}

void BinaryWriterImpl::reserveBytes(qsizetype n)
{
    if (_buffer.size() - _offset >= n)
        return;
    qsizetype want = 2 * (_offset + n);
    qsizetype size = 1;
    while (size < want)
        size <<= 1;
    QByteArray grown(size, Qt::Uninitialized);
    std::memcpy(grown.data(), _buffer.constData(), size_t(_offset));
    _buffer = std::move(grown);
}

void BinaryWriterImpl::addBytes(const char *bytes, qsizetype n)
{
    reserveBytes(n);
    if (n > 0)
        std::memcpy(_buffer.data() + _offset, bytes, size_t(n));
    _offset += n;
}

void BinaryWriterImpl::writeByte(int byte)
{
    reserveBytes(1);
    _buffer.data()[_offset++] = char(byte & 0xff);
}

void BinaryWriterImpl::writeUint32(qint64 value)
{
    reserveBytes(4);
    qToLittleEndian<quint32>(quint32(value & 0xffffffff), _buffer.data() + _offset);
    _offset += 4;
}

void BinaryWriterImpl::writeInt(qint64 value)
{
    writeDouble(double(value));
}

void BinaryWriterImpl::writeDouble(double value)
{
    reserveBytes(8);
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    qToLittleEndian<quint64>(bits, _buffer.data() + _offset);
    _offset += 8;
}

void BinaryWriterImpl::writeBool(bool value)
{
    writeByte(value ? 1 : 0);
}

void BinaryWriterImpl::writeString(const QString &value, bool writeByteCount)
{
    const QByteArray utf8 = value.toUtf8();
    if (writeByteCount)
        writeUint32(utf8.size());
    addBytes(utf8.constData(), utf8.size());
}

void BinaryWriterImpl::writeByteList(const QByteArray &bytes, bool writeLength)
{
    if (writeLength)
        writeUint32(bytes.size());
    addBytes(bytes.constData(), bytes.size());
}

void BinaryWriterImpl::writeIntList(const IntList &list)
{
    writeUint32(list.size());
    reserveBytes(list.size() * 8);
    for (qint64 v : list)
        writeDouble(double(v));
}

void BinaryWriterImpl::writeDoubleList(const DoubleList &list)
{
    writeUint32(list.size());
    reserveBytes(list.size() * 8);
    for (double v : list)
        writeDouble(v);
}

void BinaryWriterImpl::writeBoolList(const BoolList &list)
{
    writeUint32(list.size());
    reserveBytes(list.size());
    for (bool v : list)
        writeBool(v);
}

void BinaryWriterImpl::writeStringListElement(const QString &s)
{
    writeString(s, true);
}

void BinaryWriterImpl::writeStringList(const QStringList &list)
{
    writeUint32(list.size());
    for (const QString &s : list)
        writeStringListElement(s);
}

void BinaryWriterImpl::writeList(const ValueList &list)
{
    writeUint32(qint64(list.items.size()));
    for (const HoardexValue &v : list.items)
        write(v);
}

void BinaryWriterImpl::writeMap(const ValueMap &map)
{
    writeUint32(qint64(map.entries.size()));
    for (const auto &[k, v] : map.entries) {
        write(k);
        write(v);
    }
}

void BinaryWriterImpl::writeHoardexList(HoardexList &list)
{
    const std::vector<HoardexKey> keys = list.resolvedKeys();
    writeUint32(qint64(keys.size()));
    const QString name = list.boxName();
    writeByte(int(name.size()));
    for (QChar c : name)
        writeByte(c.unicode() & 0xff);  // one byte per character
    for (const HoardexKey &k : keys)
        writeKey(k);
}

void BinaryWriterImpl::writeKey(const HoardexKey &key)
{
    checkKeyStorable(key);
    if (key.isString()) {
        const QByteArray utf8 = key.toString().toUtf8();
        writeByte(format::kKeyKindString);
        writeByte(int(utf8.size()));
        addBytes(utf8.constData(), utf8.size());
    } else {
        writeByte(format::kKeyKindInt);
        writeUint32(key.toInt());
    }
}

static bool stringListHasNull(const QStringList &list)
{
    for (const QString &s : list)
        if (s.isNull())
            return true;
    return false;
}

void BinaryWriterImpl::write(const HoardexValue &value)
{
    using K = HoardexValue::Kind;
    switch (value.kind()) {
    case K::Null: writeByte(format::kTagNull); return;
    case K::Int: writeByte(format::kTagInt); writeInt(value.toInt()); return;
    case K::Double: writeByte(format::kTagDouble); writeDouble(value.toDouble()); return;
    case K::Bool: writeByte(format::kTagBool); writeBool(value.toBool()); return;
    case K::String: writeByte(format::kTagString); writeString(value.toString()); return;
    case K::HoardexList: writeByte(format::kTagHoardexList); writeHoardexList(*value.toHoardexList()); return;
    case K::Bytes: writeByte(format::kTagByteList); writeByteList(value.toBytes()); return;
    case K::IntList: writeByte(format::kTagIntList); writeIntList(value.toIntList()); return;
    case K::DoubleList: writeByte(format::kTagDoubleList); writeDoubleList(value.toDoubleList()); return;
    case K::BoolList: writeByte(format::kTagBoolList); writeBoolList(value.toBoolList()); return;
    case K::StringList: {
        const QStringList list = value.toStringList();
        if (stringListHasNull(list)) {
            // A list holding a null is written as a list of any values.
            writeByte(format::kTagList);
            writeUint32(list.size());
            for (const QString &s : list)
                write(s.isNull() ? HoardexValue() : HoardexValue(s));
        } else {
            writeByte(format::kTagStringList);
            writeStringList(list);
        }
        return;
    }
    case K::List: writeByte(format::kTagList); writeList(value.toList()); return;
    case K::Map: writeByte(format::kTagMap); writeMap(value.toMap()); return;
    case K::DateTime:
    case K::DateTimeWithoutTZ:
    case K::BigInt:
    case K::Object: break;
    }
    const ResolvedAdapter *resolved = _registry.findAdapterForValue(value);
    if (!resolved)
        throw HoardexError(QStringLiteral("Cannot write, unknown type: %1. Did you forget to register an adapter?")
                               .arg(value.typeName()));
    writeByte(resolved->typeId);
    resolved->adapter->writeValue(*this, value);
}

qint64 BinaryWriterImpl::writeFrame(const Frame &frame, HoardexCipher *cipher)
{
    const qsizetype start = _offset;
    reserveBytes(format::kLengthFieldSize);
    _offset += format::kLengthFieldSize;
    writeKey(frame.key);
    if (!frame.deleted) {
        if (!cipher) {
            write(frame.value());
        } else {
            BinaryWriterImpl plain(_registry);
            plain.write(frame.value());
            reserveBytes(plain.size() + format::kCipherOverhead);
            _offset += cipher->encrypt(reinterpret_cast<const uint8_t *>(plain._buffer.constData()), int(plain.size()),
                                       reinterpret_cast<uint8_t *>(_buffer.data()), int(_offset));
        }
    }
    const qint64 frameLength = (_offset - start) + format::kCrcFieldSize;
    qToLittleEndian<quint32>(quint32(frameLength), _buffer.data() + start);
    const uint32_t crc = Crc32::compute(_buffer.constData() + start, _offset - start,
                                        cipher ? cipher->calculateKeyCrc() : 0);
    writeUint32(crc);
    return frameLength;
}

} // namespace hoardex

#include "hoardex/binary/binary_reader.h"

#include "hoardex/binary/frame_format.h"
#include "hoardex/binary/value_arena.h"
#include "hoardex/crypto/crc32.h"
#include "hoardex/crypto/hoardex_cipher.h"
#include "hoardex/hoardex_error.h"
#include "hoardex/object/hoardex_list.h"
#include "hoardex/registry/type_registry.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace hoardex {

namespace {
constexpr int kMaxNesting = 512;

struct DepthGuard
{
    int &depth;
    explicit DepthGuard(int &d) : depth(d)
    {
        if (++depth > kMaxNesting)
            throw HoardexFormatError(QStringLiteral("Value nesting is too deep. Frame might be corrupted."));
    }
    ~DepthGuard() { --depth; }
};

// Most stored texts are ASCII: eight bytes at a time, before the full UTF-8 check.
bool isAscii(const char *p, qint64 n)
{
    quint64 high = 0;
    qint64 i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        high |= word;
    }
    for (; i < n; ++i)
        high |= quint64(uint8_t(p[i]));
    return (high & 0x8080808080808080ull) == 0;
}

qint64 truncateToInt(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(d);  // truncation toward zero
}
} // namespace

BinaryReaderImpl::BinaryReaderImpl(QByteArray bytes, const TypeRegistryImpl &registry, qsizetype usableLength)
    : _bytes(std::move(bytes)),
      _data(_bytes.constData()),
      _usable(usableLength < 0 ? _bytes.size() : std::min(usableLength, _bytes.size())),
      _limit(_usable),
      _registry(registry)
{
}

void BinaryReaderImpl::throwNotEnough()
{
    throw HoardexRangeError(QStringLiteral("Not enough bytes available."));
}

void BinaryReaderImpl::limitAvailableBytes(qint64 n)
{
    requireAvailable(n);
    _limit = _offset + n;
}

double BinaryReaderImpl::rawDouble()
{
    const quint64 bits = qFromLittleEndian<quint64>(_data + _offset);
    _offset += 8;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

double BinaryReaderImpl::readDouble()
{
    requireAvailable(8);
    return rawDouble();
}

qint64 BinaryReaderImpl::readInt()
{
    return truncateToInt(readDouble());
}

bool BinaryReaderImpl::readBool()
{
    return readByte() != 0;
}

QString BinaryReaderImpl::decodeUtf8(const char *p, qint64 n) const
{
    bool ascii = true;
    for (qint64 i = 0; i < n; ++i) {
        if (uint8_t(p[i]) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(p, n);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = decoder.decode(QByteArrayView(p, n));
    if (decoder.hasError())
        throw HoardexFormatError(QStringLiteral("FormatException: Invalid UTF-8 byte"));
    return s;
}

QString BinaryReaderImpl::readString(qint64 byteCount)
{
    if (byteCount < 0)
        byteCount = readUint32();
    requireAvailable(byteCount);
    QString s = decodeUtf8(_data + _offset, byteCount);
    _offset += byteCount;
    return s;
}

QByteArray BinaryReaderImpl::readByteList(qint64 length)
{
    if (length < 0)
        length = readUint32();
    requireAvailable(length);
    QByteArray out(_data + _offset, length);
    _offset += length;
    return out;
}

IntList BinaryReaderImpl::readIntList(qint64 length)
{
    if (length < 0)
        length = readUint32();
    requireAvailable(length * 8);
    IntList out;
    out.reserve(length);
    for (qint64 i = 0; i < length; ++i)
        out.append(truncateToInt(rawDouble()));
    return out;
}

DoubleList BinaryReaderImpl::readDoubleList(qint64 length)
{
    if (length < 0)
        length = readUint32();
    requireAvailable(length * 8);
    DoubleList out;
    out.reserve(length);
    for (qint64 i = 0; i < length; ++i)
        out.append(rawDouble());
    return out;
}

BoolList BinaryReaderImpl::readBoolList(qint64 length)
{
    if (length < 0)
        length = readUint32();
    requireAvailable(length);
    BoolList out;
    out.reserve(length);
    for (qint64 i = 0; i < length; ++i)
        out.append(_data[_offset++] != 0);
    return out;
}

QStringList BinaryReaderImpl::readStringList(qint64 length)
{
    if (length < 0)
        length = readUint32();
    requireAvailable(length * 4);  // each element has at least its count
    QStringList out;
    out.reserve(length);
    for (qint64 i = 0; i < length; ++i)
        out.append(readString());
    return out;
}

ValueList BinaryReaderImpl::readList(qint64 length)
{
    DepthGuard guard(_depth);
    if (length < 0)
        length = readUint32();
    requireAvailable(length);  // each element has at least its tag
    ValueList out;
    out.items.reserve(size_t(length));
    for (qint64 i = 0; i < length; ++i)
        out.items.push_back(read());
    return out;
}

ValueMap BinaryReaderImpl::readMap(qint64 length)
{
    DepthGuard guard(_depth);
    if (length < 0)
        length = readUint32();
    requireAvailable(length * 2);
    ValueMap out;
    out.entries.reserve(size_t(length));
    for (qint64 i = 0; i < length; ++i) {
        HoardexValue k = readMapKey();
        HoardexValue v = read();
        out.entries.emplace_back(std::move(k), std::move(v));
    }
    return out;
}

HoardexValue BinaryReaderImpl::readMapKey()
{
    // Only short text keys are shared; anything else decodes as any other value.
    if (!_interner || _limit - _offset < 5 || uint8_t(_data[_offset]) != format::kTagString)
        return read();
    const qint64 n = qFromLittleEndian<quint32>(_data + _offset + 1);
    if (n > MapKeyInterner::kMaxKeyBytes || _limit - _offset - 5 < n)
        return read();
    const QByteArrayView utf8(_data + _offset + 5, n);
    if (const QString *known = _interner->find(utf8)) {
        _offset += 5 + n;
        return HoardexValue(*known);
    }
    _offset += 5;
    QString text = decodeUtf8(utf8.data(), n);
    _offset += n;
    _interner->add(utf8, text);
    return HoardexValue(std::move(text));
}

HoardexValue BinaryReaderImpl::readHoardexList(qint64 length)
{
    if (length < 0)
        length = readUint32();
    const int nameLength = readByte();
    requireAvailable(nameLength);
    QString boxName(nameLength, Qt::Uninitialized);
    for (int i = 0; i < nameLength; ++i)
        boxName[i] = QChar(uint8_t(_data[_offset++]));
    requireAvailable(length * 2);  // each key takes at least two bytes
    std::vector<HoardexKey> keys;
    keys.reserve(size_t(length));
    for (qint64 i = 0; i < length; ++i)
        keys.push_back(readKey());
    return HoardexValue(HoardexListImpl::fromStored(_registry, boxName, std::move(keys)));
}

void BinaryReaderImpl::skipString(qint64 byteCount)
{
    if (byteCount < 0)
        byteCount = readUint32();
    requireAvailable(byteCount);
    if (!isAscii(_data + _offset, byteCount) && !QByteArrayView(_data + _offset, byteCount).isValidUtf8())
        throw HoardexFormatError(QStringLiteral("FormatException: Invalid UTF-8 byte"));
    _offset += byteCount;
}

void BinaryReaderImpl::skipKey()
{
    const int kind = readByte();
    if (kind == format::kKeyKindInt)
        skip(4);
    else if (kind == format::kKeyKindString)
        skipString(readByte());
    else
        throw HoardexError(QStringLiteral("Unsupported key type. Frame might be corrupted."));
}

// Mirrors read() case by case: the same bounds, the same tags, the same errors.
void BinaryReaderImpl::skipValue()
{
    const int tag = readByte();
    switch (tag) {
    case format::kTagNull: return;
    case format::kTagInt:
    case format::kTagDouble: skip(8); return;
    case format::kTagBool: skip(1); return;
    case format::kTagString: skipString(); return;
    case format::kTagByteList:
    case format::kTagBoolList: skip(readUint32()); return;
    case format::kTagIntList:
    case format::kTagDoubleList: skip(readUint32() * 8); return;
    case format::kTagStringList: {
        const qint64 n = readUint32();
        requireAvailable(n * 4);
        for (qint64 i = 0; i < n; ++i)
            skipString();
        return;
    }
    case format::kTagList: {
        DepthGuard guard(_depth);
        const qint64 n = readUint32();
        requireAvailable(n);
        for (qint64 i = 0; i < n; ++i)
            skipValue();
        return;
    }
    case format::kTagMap: {
        DepthGuard guard(_depth);
        const qint64 n = readUint32();
        requireAvailable(n * 2);
        for (qint64 i = 0; i < 2 * n; ++i)
            skipValue();
        return;
    }
    case format::kTagHoardexList: {
        const qint64 n = readUint32();
        skip(readByte());
        requireAvailable(n * 2);
        for (qint64 i = 0; i < n; ++i)
            skipKey();
        return;
    }
    default: break;
    }
    const ResolvedAdapter *resolved = _registry.findAdapterForTypeId(tag);
    if (!resolved)
        throw HoardexError(
            QStringLiteral("Cannot read, unknown typeId: %1. Did you forget to register an adapter?").arg(tag));
    DepthGuard guard(_depth);
    resolved->adapter->skipValue(*this);
}

PendingValue BinaryReaderImpl::packValue(HoardexCipher *cipher, ValueArena &arena)
{
    if (!cipher) {
        const qsizetype start = _offset;
        skipValue();
        const qsizetype used = _offset - start;
        std::memcpy(arena.reserve(used), _data + start, size_t(used));
        return arena.commit(used);
    }
    const qint64 n = availableBytes();
    char *plain = arena.reserve(n);
    const int plainLength = cipher->decrypt(reinterpret_cast<const uint8_t *>(_data), int(_offset), int(n),
                                            reinterpret_cast<uint8_t *>(plain));
    _offset += n;
    BinaryReaderImpl inner(QByteArray::fromRawData(plain, plainLength), _registry);
    inner.skipValue();
    return arena.commit(inner.usedBytes());
}

HoardexKey BinaryReaderImpl::readKey()
{
    const int kind = readByte();
    if (kind == format::kKeyKindInt)
        return HoardexKey(readUint32());
    if (kind == format::kKeyKindString) {
        const int n = readByte();
        return HoardexKey(readString(n));
    }
    throw HoardexError(QStringLiteral("Unsupported key type. Frame might be corrupted."));
}

HoardexValue BinaryReaderImpl::read()
{
    const int tag = readByte();
    switch (tag) {
    case format::kTagNull: return {};
    case format::kTagInt: return HoardexValue(readInt());
    case format::kTagDouble: return HoardexValue(readDouble());
    case format::kTagBool: return HoardexValue(readBool());
    case format::kTagString: return HoardexValue(readString());
    case format::kTagByteList: return HoardexValue(readByteList());
    case format::kTagIntList: return HoardexValue(readIntList());
    case format::kTagDoubleList: return HoardexValue(readDoubleList());
    case format::kTagBoolList: return HoardexValue(readBoolList());
    case format::kTagStringList: return HoardexValue(readStringList());
    case format::kTagList: return HoardexValue(readList());
    case format::kTagMap: return HoardexValue(readMap());
    case format::kTagHoardexList: return readHoardexList();
    default: break;
    }
    const ResolvedAdapter *resolved = _registry.findAdapterForTypeId(tag);
    if (!resolved)
        throw HoardexError(
            QStringLiteral("Cannot read, unknown typeId: %1. Did you forget to register an adapter?").arg(tag));
    DepthGuard guard(_depth);
    return resolved->adapter->readValue(*this);
}

FramePtr BinaryReaderImpl::readFrame(HoardexCipher *cipher, qint64 frameOffset, ValueArena *arena)
{
    if (availableBytes() < format::kLengthFieldSize)
        return nullptr;
    const qint64 frameLength = readUint32();
    if (frameLength < format::kMinFrameLength)
        return nullptr;
    if (availableBytes() < frameLength - format::kLengthFieldSize)
        return nullptr;

    const qsizetype start = _offset - format::kLengthFieldSize;
    const uint32_t stored = qFromLittleEndian<quint32>(_data + start + frameLength - format::kCrcFieldSize);
    const uint32_t computed = Crc32::compute(_data + start, frameLength - format::kCrcFieldSize,
                                             cipher ? cipher->calculateKeyCrc() : 0);
    if (stored != computed)
        return nullptr;

    limitAvailableBytes(frameLength - format::kLengthFieldSize - format::kCrcFieldSize);
    HoardexKey key = readKey();
    FramePtr frame;
    if (availableBytes() == 0) {
        frame = Frame::deletion(std::move(key));
    } else if (arena) {
        frame = Frame::pending(std::move(key), packValue(cipher, *arena));
    } else if (!cipher) {
        HoardexValue value = read();
        frame = Frame::make(std::move(key), std::move(value));
    } else {
        const qint64 n = availableBytes();
        QByteArray plain(n, Qt::Uninitialized);
        const int plainLength = cipher->decrypt(reinterpret_cast<const uint8_t *>(_data), int(_offset), int(n),
                                                reinterpret_cast<uint8_t *>(plain.data()));
        _offset += n;
        BinaryReaderImpl inner(std::move(plain), _registry, plainLength);
        inner.setKeyInterner(_interner);
        HoardexValue value = inner.read();
        frame = Frame::make(std::move(key), std::move(value));
    }
    frame->length = frameLength;
    frame->offset = frameOffset;
    _offset = _limit;  // skip whatever is left of key and value
    resetLimit();
    skip(format::kCrcFieldSize);
    return frame;
}

} // namespace hoardex

#include "hoardex/binary/value_arena.h"

#include "hoardex/binary/binary_reader.h"

namespace hoardex {

HoardexValue ValueSource::build(const char *bytes, qsizetype size)
{
    BinaryReaderImpl reader(QByteArray::fromRawData(bytes, size), _registry);
    reader.setKeyInterner(&_interner);
    return reader.read();
}

char *ValueArena::reserve(qsizetype n)
{
    if (!_block || _capacity - _used < n) {
        // A large value gets a block of its own, so the shared blocks stay small.
        _capacity = std::max(kBlockSize, n);
        _block = std::shared_ptr<char[]>(new char[size_t(_capacity)]);
        _used = 0;
    }
    _reserved = _block.get() + _used;
    return _reserved;
}

PendingValue ValueArena::commit(qsizetype used)
{
    Q_ASSERT_X(_reserved && _reserved + used <= _block.get() + _capacity, "ValueArena::commit", "reserve() first");
    PendingValue value;
    value.bytes = std::shared_ptr<const char>(_block, _reserved);
    value.size = quint32(used);
    value.source = _source;
    _used += used;
    _reserved = nullptr;
    return value;
}

} // namespace hoardex

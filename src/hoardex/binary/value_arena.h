#pragma once
// Where the values of a box file wait, checked but not built, until they are first read.
//
// Opening a box checks every frame (CRC, key, every tag of its value, the decryption and
// padding of an encrypted one) and copies the value's plain bytes into an arena block; the
// value object is built from them on first use. A block is freed once every value in it has
// been built or replaced, so the bytes and the built objects are not both kept for long.
//
// Not thread-safe: a box and its frames live on one thread.

#include "hoardex/binary/binary_reader.h"
#include "hoardex/binary/frame.h"

#include <functional>
#include <memory>

namespace hoardex {

class TypeRegistryImpl;

// Builds the pending values of one box; shared by them and by the box's keystore.
class ValueSource
{
public:
    explicit ValueSource(const TypeRegistryImpl &registry) : _registry(registry) {}
    ValueSource(const ValueSource &) = delete;
    ValueSource &operator=(const ValueSource &) = delete;

    // Called after each value is built (the keystore attaches records to its box there).
    using BuiltHook = std::function<void(const HoardexKey &, const HoardexValue &)>;
    void setBuiltHook(BuiltHook hook) { _hook = std::move(hook); }

    // Decodes one value from its bytes; throws what the decoding throws.
    HoardexValue build(const char *bytes, qsizetype size);
    void built(const HoardexKey &key, const HoardexValue &value) const
    {
        if (_hook)
            _hook(key, value);
    }

private:
    const TypeRegistryImpl &_registry;
    MapKeyInterner _interner;  // map keys repeat in every record: one copy for the box
    BuiltHook _hook;
};

// Packs value bytes into blocks as a box file is read.
class ValueArena
{
public:
    explicit ValueArena(std::shared_ptr<ValueSource> source) : _source(std::move(source)) {}

    // Room for n bytes; valid until the next reserve().
    char *reserve(qsizetype n);
    // The first `used` bytes of the last reservation become one pending value.
    PendingValue commit(qsizetype used);

private:
    static constexpr qsizetype kBlockSize = 256 * 1024;

    std::shared_ptr<ValueSource> _source;
    std::shared_ptr<char[]> _block;
    qsizetype _capacity = 0;
    qsizetype _used = 0;
    char *_reserved = nullptr;
};

} // namespace hoardex

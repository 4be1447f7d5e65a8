#pragma once
// One change of a box: a key with its new value, or a key alone (a deletion).
//
// A frame read from a box file holds its value's bytes, checked but not yet built: the value
// object is made on the first value() call and kept, and the bytes are let go then. Frames
// made by a write hold their value from the start.

#include "hoardex/binary/hoardex_value.h"

#include <memory>

namespace hoardex {

class ValueSource;

// The bytes of a value not built yet (tag and payload, already decrypted), and what builds it.
struct PendingValue
{
    std::shared_ptr<const char> bytes;  // shares the arena block that holds them
    quint32 size = 0;
    std::shared_ptr<ValueSource> source;

    explicit operator bool() const { return bool(bytes); }
};

struct Frame
{
    HoardexKey key;
    bool deleted = false;
    qint64 length = -1;  // whole frame in the file; -1 until written or read
    qint64 offset = -1;  // first byte in the box file; -1 until written or read

    // The value (null for a deletion), built on first use. Building can fail only with what
    // a record adapter's own read refuses; every check of the file format ran at open.
    const HoardexValue &value() const
    {
        if (_pending)
            build();
        return _value;
    }
    // Whether value() is built, so that asking for it costs nothing.
    bool isBuilt() const { return !_pending; }
    void setValue(HoardexValue value)
    {
        _value = std::move(value);
        _pending = {};
    }

    static std::shared_ptr<Frame> make(HoardexKey key, HoardexValue value)
    {
        auto f = std::make_shared<Frame>();
        f->key = std::move(key);
        f->_value = std::move(value);
        return f;
    }
    static std::shared_ptr<Frame> deletion(HoardexKey key)
    {
        auto f = std::make_shared<Frame>();
        f->key = std::move(key);
        f->deleted = true;
        return f;
    }
    static std::shared_ptr<Frame> pending(HoardexKey key, PendingValue value)
    {
        auto f = std::make_shared<Frame>();
        f->key = std::move(key);
        f->_pending = std::move(value);
        return f;
    }

    // Equal when key, value, length and deleted flag are equal; the offset is not compared.
    friend bool operator==(const Frame &a, const Frame &b)
    {
        return a.key == b.key && a.length == b.length && a.deleted == b.deleted && a.value() == b.value();
    }
    QString toString() const;

private:
    void build() const;

    mutable HoardexValue _value;
    mutable PendingValue _pending;
};

using FramePtr = std::shared_ptr<Frame>;

} // namespace hoardex

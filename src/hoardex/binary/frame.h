#pragma once
// One change of a box: a key with its new value, or a key alone (a deletion).

#include "hoardex/binary/hoardex_value.h"

#include <memory>

namespace hoardex {

struct Frame
{
    HoardexKey key;
    HoardexValue value;
    bool deleted = false;
    qint64 length = -1;  // whole frame in the file; -1 until written or read
    qint64 offset = -1;  // first byte in the box file; -1 until written or read

    static std::shared_ptr<Frame> make(HoardexKey key, HoardexValue value)
    {
        auto f = std::make_shared<Frame>();
        f->key = std::move(key);
        f->value = std::move(value);
        return f;
    }
    static std::shared_ptr<Frame> deletion(HoardexKey key)
    {
        auto f = std::make_shared<Frame>();
        f->key = std::move(key);
        f->deleted = true;
        return f;
    }

    // Equal when key, value, length and deleted flag are equal; the offset is not compared.
    friend bool operator==(const Frame &a, const Frame &b)
    {
        return a.key == b.key && a.value == b.value && a.length == b.length && a.deleted == b.deleted;
    }
    QString toString() const;
};

using FramePtr = std::shared_ptr<Frame>;

} // namespace hoardex

#pragma once
// The reader and writer of one stored type. The engine writes and reads the tag byte;
// an adapter handles only the payload.

#include "hoardex/binary/hoardex_value.h"

#include <QString>
#include <typeindex>

namespace hoardex {

class BinaryReader;
class BinaryWriter;

class TypeAdapterBase
{
public:
    virtual ~TypeAdapterBase() = default;
    virtual int typeId() const = 0;
    // The declared value type, matched exactly first by the registry.
    virtual std::type_index valueType() const = 0;
    // Whether the value belongs to the declared type (its type is it or derives from it).
    virtual bool accepts(const HoardexValue &value) const = 0;
    // Whether the adapter is declared for every stored record (the universal type).
    virtual bool isUniversal() const { return false; }
    virtual HoardexValue readValue(BinaryReader &reader) const = 0;
    // Walks a payload without keeping it, with every check readValue makes on the bytes: an
    // open checks each stored value this way and builds it only when it is first read. The
    // default builds and drops the value; an adapter whose layout can be walked overrides it.
    virtual void skipValue(BinaryReader &reader) const { (void)readValue(reader); }
    virtual void writeValue(BinaryWriter &writer, const HoardexValue &value) const = 0;
};

// Adapter of a record type T (derived from HoardexStorable).
template<typename T>
class TypeAdapter : public TypeAdapterBase
{
public:
    virtual std::shared_ptr<T> read(BinaryReader &reader) const = 0;
    virtual void write(BinaryWriter &writer, const T &value) const = 0;

    std::type_index valueType() const override { return typeid(T); }
    bool accepts(const HoardexValue &value) const override
    {
        return value.kind() == HoardexValue::Kind::Object && dynamic_cast<const T *>(value.toObject().get());
    }
    bool isUniversal() const override { return std::is_same_v<T, HoardexStorable>; }
    HoardexValue readValue(BinaryReader &reader) const override { return HoardexValue(read(reader)); }
    void writeValue(BinaryWriter &writer, const HoardexValue &value) const override
    {
        write(writer, *value.as<T>());
    }
};

} // namespace hoardex

#pragma once
// The numbered-field layout shared by the adapters of the core records.
//
// Payload: one byte N, then N pairs of (index byte, full value). Writers always write every
// field in the type's write order, an absent optional value as null (tag 0). Readers collect
// the pairs by index (a later pair replaces an earlier one, unknown indices are decoded and
// dropped) and then take each field from the table: a required field that is missing or of
// another kind raises HoardexTypeError, so a record never carries a value of the wrong kind.

#include "hoardex/binary/binary_reader.h"
#include "hoardex/binary/binary_writer.h"
#include "hoardex/hoardex_error.h"
#include "hoardex/registry/type_adapter.h"
#include "hoardex/registry/type_registry.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>

namespace orvanta {

// The index of a stored field, taken from the record's field enum (enum class ...Field : quint8,
// one enumerator per index with its number), so an adapter names its fields and the numbers
// stand in one place.
class FieldIndex
{
public:
    template<typename E>
    requires std::is_enum_v<E> && std::is_same_v<std::underlying_type_t<E>, quint8>
    constexpr FieldIndex(E field) noexcept : _value(static_cast<quint8>(field)) {}
    constexpr int value() const noexcept { return _value; }

private:
    quint8 _value;
};

class RecordFields
{
public:
    // Reads the count and the pairs. Range errors of the reader and unknown type ids of
    // nested values propagate unchanged.
    static RecordFields read(hoardex::BinaryReader &reader, const QString &typeName);
    // Walks the count and the pairs as read() does, building nothing.
    static void skip(hoardex::BinaryReader &reader);

    bool has(FieldIndex index) const { return !_values[size_t(index.value())].isNull(); }
    const hoardex::HoardexValue &value(FieldIndex index) const { return _values[size_t(index.value())]; }

    // Required kinds: missing (or null) and mistyped values raise HoardexTypeError.
    QString text(FieldIndex index) const;
    qint64 integer(FieldIndex index) const;
    double number(FieldIndex index) const;
    bool boolean(FieldIndex index) const;
    QDateTime dateTime(FieldIndex index) const;
    QStringList textList(FieldIndex index) const;

    // Optional kinds: missing or null give none; a present value of another kind raises.
    std::optional<QString> optText(FieldIndex index) const;
    std::optional<qint64> optInteger(FieldIndex index) const;
    std::optional<double> optNumber(FieldIndex index) const;
    std::optional<bool> optBool(FieldIndex index) const;
    std::optional<QDateTime> optDateTime(FieldIndex index) const;
    std::optional<QStringList> optTextList(FieldIndex index) const;

    // A list of records of type T (tag 10, every element a T).
    template<typename T> QList<std::shared_ptr<T>> recordList(FieldIndex index) const
    {
        requirePresent(index.value(), "List");
        return recordListOf<T>(index.value());
    }
    template<typename T> std::optional<QList<std::shared_ptr<T>>> optRecordList(FieldIndex index) const
    {
        if (!has(index))
            return std::nullopt;
        return recordListOf<T>(index.value());
    }

private:
    void requirePresent(int index, const char *kind) const;
    [[noreturn]] void fail(int index, const char *kind) const;
    template<typename T>
    QList<std::shared_ptr<T>> recordListOf(int index) const
    {
        const hoardex::HoardexValue &v = _values[size_t(index)];
        if (v.kind() != hoardex::HoardexValue::Kind::List)
            fail(index, "List");
        QList<std::shared_ptr<T>> out;
        for (const hoardex::HoardexValue &item : v.toList().items) {
            auto rec = item.kind() == hoardex::HoardexValue::Kind::Object
                           ? std::dynamic_pointer_cast<T>(item.toObject())
                           : nullptr;
            if (!rec)
                fail(index, typeid(T).name());
            out.append(std::move(rec));
        }
        return out;
    }

    QString _typeName;
    std::array<hoardex::HoardexValue, 256> _values;
};

// Writes the count, then one (index, value) pair per call.
class RecordFieldWriter
{
public:
    RecordFieldWriter(hoardex::BinaryWriter &writer, int fieldCount) : _writer(writer), _count(fieldCount)
    {
        _writer.writeByte(fieldCount);
    }
    ~RecordFieldWriter()
    {
        Q_ASSERT_X(_written == _count || std::uncaught_exceptions() > 0, "RecordFieldWriter",
                   "the count byte must match the pairs written, or a reader loses its place");
    }
    RecordFieldWriter(const RecordFieldWriter &) = delete;
    RecordFieldWriter &operator=(const RecordFieldWriter &) = delete;

    void field(FieldIndex index, const hoardex::HoardexValue &value)
    {
        _writer.writeByte(index.value());
        _writer.write(value);
        ++_written;
    }
    // A list of texts is always written as tag 9: null elements would turn it into tag 10.
    void textList(FieldIndex index, const std::optional<QStringList> &list);
    template<typename T> void recordList(FieldIndex index, const std::optional<QList<std::shared_ptr<T>>> &list)
    {
        if (!list) {
            field(index, hoardex::HoardexValue());
            return;
        }
        hoardex::ValueList items;
        for (const auto &rec : *list)
            items.items.emplace_back(rec);
        field(index, hoardex::HoardexValue(std::move(items)));
    }

private:
    hoardex::BinaryWriter &_writer;
    int _count;
    int _written = 0;
};

// Base of the numbered-field adapters: holds nothing but the type id. Two adapters are equal
// when they are the same object or of the same class; the hash is the hash of the type id.
template<typename T, int Id>
class RecordAdapter : public hoardex::TypeAdapter<T>
{
public:
    static constexpr int kTypeId = Id;
    int typeId() const override { return Id; }
    // Every record of this layout is walked without being built when its box opens.
    void skipValue(hoardex::BinaryReader &reader) const override { RecordFields::skip(reader); }

    bool equals(const hoardex::TypeAdapterBase &other) const
    {
        return this == &other || typeid(*this) == typeid(other);
    }
    size_t hashCode() const { return qHash(Id); }
};

// Registers an adapter of class A unless its type id is taken already, so start-up and the
// services that open a box may all call it. Returns whether it registered.
template<typename A>
bool registerAdapterOnce(hoardex::TypeRegistryImpl &registry)
{
    if (registry.isAdapterRegistered(A::kTypeId))
        return false;
    registry.registerAdapter(std::make_shared<A>());
    return true;
}

// Registers each adapter once, in the order given; returns the ids this call registered.
template<typename... Adapters> QList<int> registerAdaptersInOrder(hoardex::TypeRegistryImpl &registry)
{
    QList<int> registered;
    ((registerAdapterOnce<Adapters>(registry) ? registered.append(Adapters::kTypeId) : void()), ...);
    return registered;
}

} // namespace orvanta

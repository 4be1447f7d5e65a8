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
#include <memory>
#include <optional>
#include <typeinfo>

namespace orvanta {

class RecordFields
{
public:
    // Reads the count and the pairs. Range errors of the reader and unknown type ids of
    // nested values propagate unchanged.
    static RecordFields read(hoardex::BinaryReader &reader, const QString &typeName);

    bool has(int index) const { return !_values[size_t(index)].isNull(); }
    const hoardex::HoardexValue &value(int index) const { return _values[size_t(index)]; }

    // Required kinds: missing (or null) and mistyped values raise HoardexTypeError.
    QString text(int index) const;
    qint64 integer(int index) const;
    double number(int index) const;
    bool boolean(int index) const;
    QDateTime dateTime(int index) const;
    QStringList textList(int index) const;

    // Optional kinds: missing or null give none; a present value of another kind raises.
    std::optional<QString> optText(int index) const;
    std::optional<qint64> optInteger(int index) const;
    std::optional<double> optNumber(int index) const;
    std::optional<bool> optBool(int index) const;
    std::optional<QDateTime> optDateTime(int index) const;
    std::optional<QStringList> optTextList(int index) const;

    // A list of records of type T (tag 10, every element a T).
    template<typename T>
    QList<std::shared_ptr<T>> recordList(int index) const
    {
        requirePresent(index, "List");
        return recordListOf<T>(index);
    }
    template<typename T>
    std::optional<QList<std::shared_ptr<T>>> optRecordList(int index) const
    {
        if (!has(index))
            return std::nullopt;
        return recordListOf<T>(index);
    }

private:
    void requirePresent(int index, const char *kind) const;
    [[noreturn]] void fail(int index, const char *kind) const;
    template<typename T>
    QList<std::shared_ptr<T>> recordListOf(int index) const
    {
        const hoardex::HoardexValue &v = value(index);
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
    RecordFieldWriter(hoardex::BinaryWriter &writer, int fieldCount) : _writer(writer)
    {
        _writer.writeByte(fieldCount);
    }
    void field(int index, const hoardex::HoardexValue &value)
    {
        _writer.writeByte(index);
        _writer.write(value);
    }
    // A list of texts is always written as tag 9: null elements would turn it into tag 10.
    void textList(int index, const std::optional<QStringList> &list);
    template<typename T>
    void recordList(int index, const std::optional<QList<std::shared_ptr<T>>> &list)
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
};

// Base of the numbered-field adapters: holds nothing but the type id. Two adapters are equal
// when they are the same object or of the same class; the hash is the hash of the type id.
template<typename T, int Id>
class RecordAdapter : public hoardex::TypeAdapter<T>
{
public:
    static constexpr int kTypeId = Id;
    int typeId() const override { return Id; }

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
template<typename... Adapters>
QList<int> registerAdaptersInOrder(hoardex::TypeRegistryImpl &registry)
{
    QList<int> registered;
    ((registerAdapterOnce<Adapters>(registry) ? registered.append(Adapters::kTypeId) : void()), ...);
    return registered;
}

} // namespace orvanta

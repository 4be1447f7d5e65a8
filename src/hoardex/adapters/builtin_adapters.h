#pragma once
// The engine's own adapters: date-times (tag 18, with the UTC flag), date-times of the
// older encoding (tag 16, always local), and arbitrary-precision integers (tag 17).

#include "hoardex/registry/type_adapter.h"

namespace hoardex {

class DateTimeWithTimezoneAdapter final : public TypeAdapterBase
{
public:
    int typeId() const override { return 18; }
    std::type_index valueType() const override { return typeid(QDateTime); }
    bool accepts(const HoardexValue &v) const override;
    HoardexValue readValue(BinaryReader &reader) const override;
    void writeValue(BinaryWriter &writer, const HoardexValue &value) const override;
};

class DateTimeAdapter final : public TypeAdapterBase
{
public:
    int typeId() const override { return 16; }
    std::type_index valueType() const override { return typeid(DateTimeWithoutTZ); }
    bool accepts(const HoardexValue &v) const override;
    HoardexValue readValue(BinaryReader &reader) const override;
    void writeValue(BinaryWriter &writer, const HoardexValue &value) const override;
};

class BigIntAdapter final : public TypeAdapterBase
{
public:
    int typeId() const override { return 17; }
    std::type_index valueType() const override { return typeid(BigInt); }
    bool accepts(const HoardexValue &v) const override;
    HoardexValue readValue(BinaryReader &reader) const override;
    // Refuses a decimal text over 255 characters (HoardexArgumentError) instead of truncating.
    void writeValue(BinaryWriter &writer, const HoardexValue &value) const override;
};

} // namespace hoardex

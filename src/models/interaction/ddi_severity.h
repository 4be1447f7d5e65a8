#pragma once
// Severity of a drug-drug interaction on the five-level scale, most severe first. The
// position (0 to 4) is what the record store keeps.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include <QString>

#include <optional>

namespace orvanta {

enum class DdiSeverity { contraindicated, major, moderate, minor, unknown };

// The bare name ("major").
QString toName(DdiSeverity severity);
// "DdiSeverity.major".
QString toString(DdiSeverity severity);
// From free text, trimmed and case-insensitive: "contraindicated"/"contra"/"x", "major"/"severe",
// "moderate"/"mod", "minor"/"mild"; anything else (absent and empty too) is unknown. Never fails.
DdiSeverity parseDdiSeverity(const std::optional<QString> &text);
// From a stored position; 1 to 4 are their values, any other byte the first value.
DdiSeverity ddiSeverityFromByte(int byte);

// The storable form of a severity, as the record store carries it inside other records.
class StoredDdiSeverity final : public hoardex::HoardexStorable
{
public:
    explicit StoredDdiSeverity(DdiSeverity value) : value(value) {}
    DdiSeverity value;
};

// The one adapter outside the numbered-field layout: a single byte, the position.
class DdiSeverityAdapter final : public RecordAdapter<StoredDdiSeverity, record_type::kDdiSeverity>
{
public:
    std::shared_ptr<StoredDdiSeverity> read(hoardex::BinaryReader &reader) const override;
    // One byte, not the numbered-field layout.
    void skipValue(hoardex::BinaryReader &reader) const override { reader.readByte(); }
    void write(hoardex::BinaryWriter &writer, const StoredDdiSeverity &value) const override;
};

} // namespace orvanta

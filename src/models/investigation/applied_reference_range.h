#pragma once
// The reference range as it was applied to one numeric result: the bounds in force for the
// result's unit and patient, where they came from, and whether the doctor set them by hand.
// It decides the result's flag tier. An immutable value kept inside a laboratory payload;
// it is never stored on its own.

#include <optional>

#include <QJsonObject>
#include <QString>

#include "hoardex/binary/hoardex_value.h"
#include "models/investigation/investigation_enums.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

namespace orvanta {

class AppliedReferenceRange : public hoardex::HoardexStorable
{
public:
    QString unit;
    // "report" for a range printed on the report.
    std::optional<QString> guideline;
    std::optional<double> normalLow;
    std::optional<double> normalHigh;
    // Outer edges of the borderline bands below and above the normal band.
    std::optional<double> borderlineLow;
    std::optional<double> borderlineHigh;
    std::optional<double> criticalLow;
    std::optional<double> criticalHigh;
    // The sex of the chosen range as that range states it; none for both sexes.
    std::optional<QString> sexUsed;
    std::optional<QString> notes;
    std::optional<bool> userModified;
    // None means inclusive.
    std::optional<bool> criticalLowInclusive;
    std::optional<bool> criticalHighInclusive;

    AppliedReferenceRange() = default;
    explicit AppliedReferenceRange(QString unit_) : unit(std::move(unit_)) {}

    // The flag tier of `value`. Without a normal or critical bound, and for a value that is
    // not a number, `unflagged`: a missing comparison must not read as "normal".
    InvestigationFlagTier classify(double value) const;
    // The normal band as "3.5–5 mmol/L", "≥60 unit", "<200 mg/dL", or none.
    std::optional<QString> displayRange() const;
    // A copy with the given normal band, marked as set by the doctor.
    AppliedReferenceRange withNormalBand(std::optional<double> low, std::optional<double> high) const;
    QJsonObject toJson() const;

    // A bound as printed: whole numbers without decimals, others in their shortest form.
    static QString formatNumber(double value);
};

class AppliedReferenceRangeAdapter final
    : public RecordAdapter<AppliedReferenceRange, record_type::kAppliedReferenceRange>
{
public:
    std::shared_ptr<AppliedReferenceRange> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const AppliedReferenceRange &value) const override;
};

} // namespace orvanta

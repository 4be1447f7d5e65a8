#pragma once
// One dose of a vaccine given to a patient, kept in the box "vaccine_history" under its id.
// The vaccine schedule matches a patient's history to its rules by `vaccine`, so the name is
// stored exactly as the rules spell it.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

class VaccineRecord : public hoardex::HoardexObject
{
public:
    // "vx_" + microseconds since the epoch when marked from the schedule banner.
    QString id;
    // The patient's internal id.
    QString patientId;
    QString vaccine;
    QDateTime administeredOn;
    // Never set by the system; a value read from a box is written back unchanged.
    std::optional<QString> batchNumber;
    std::optional<QString> administeredBy;
    std::optional<QString> note;
};

// Seven fields: 0 id, 1 patientId, 2 vaccine, 3 administeredOn, 4 batchNumber,
// 5 administeredBy, 6 note; 4 to 6 may be null.
class VaccineRecordAdapter final : public RecordAdapter<VaccineRecord, record_type::kVaccineRecord>
{
public:
    std::shared_ptr<VaccineRecord> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const VaccineRecord &value) const override;
};

} // namespace orvanta

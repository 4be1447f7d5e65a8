#pragma once
// A duplicate-therapy finding as it would be kept in the record store. No operation stores or
// reads one; the adapter is registered at start-up so that its type id stays taken and any
// record of this type already in a box still reads.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

class DuplicateFinding : public hoardex::HoardexObject
{
public:
    QString id;
    QString firstMedicine;
    QString secondMedicine;
    std::optional<QString> sharedGeneric;
    std::optional<QString> sharedClass;
    QString severity;
    QString message;
    qint64 occurrences = 0;
};

// Eight fields in the order of the members above; 3 and 4 may be null.
class DuplicateFindingAdapter final : public RecordAdapter<DuplicateFinding, record_type::kDuplicateFinding>
{
public:
    std::shared_ptr<DuplicateFinding> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const DuplicateFinding &value) const override;
};

} // namespace orvanta

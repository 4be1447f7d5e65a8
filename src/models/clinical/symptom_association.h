#pragma once
// The symptoms a doctor has linked to one symptom, with a use counter. Kept in the box
// "symptom_associations" under the symptom name trimmed and lower-cased; the symptom
// association store replaces the whole record on every change (it is not a HoardexObject).

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvanta {

class SymptomAssociation : public hoardex::HoardexStorable
{
public:
    SymptomAssociation(QString symptomName, QStringList associatedSymptoms, QDateTime lastUsed, qint64 usageCount)
        : symptomName(std::move(symptomName)), associatedSymptoms(std::move(associatedSymptoms)),
          lastUsed(std::move(lastUsed)), usageCount(usageCount)
    {
    }

    // As typed at the first addition, not normalised.
    QString symptomName;
    // In order of first addition, no exact duplicates.
    QStringList associatedSymptoms;
    QDateTime lastUsed;
    // Additions made to the entry; removals never lower it.
    qint64 usageCount = 0;

    // A new record with the same symptom name; the usage count stays unless one is given.
    std::shared_ptr<SymptomAssociation> copyWith(QStringList associatedSymptoms, QDateTime lastUsed,
                                                 std::optional<qint64> usageCount = std::nullopt) const;

    // "symptomName", "associatedSymptoms", "lastUsed" (local time, ISO-8601 without a zone
    // suffix), "usageCount". There is no reader of this form.
    QJsonObject toJson() const;
};

// Four fields: 0 symptomName, 1 associatedSymptoms, 2 lastUsed, 3 usageCount; all required.
class SymptomAssociationAdapter final : public RecordAdapter<SymptomAssociation, record_type::kSymptomAssociation>
{
public:
    std::shared_ptr<SymptomAssociation> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const SymptomAssociation &value) const override;
};

} // namespace orvanta

#pragma once
// A named set of diagnoses, each with its code, that the doctor applies in one click. Kept in
// the box "diagnosis_groups" under its id. No copyWith: the group service changes the stored
// record in place.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvanta {

class DiagnosisGroup : public hoardex::HoardexObject
{
public:
    // Missing codes are one "" per diagnosis; missing times are now, in local time.
    DiagnosisGroup(QString id, QString name, QStringList diagnoses, qint64 score,
                   std::optional<QStringList> codes = std::nullopt,
                   std::optional<QDateTime> createdAt = std::nullopt,
                   std::optional<QDateTime> updatedAt = std::nullopt);

    QString id;
    QString name;
    QStringList diagnoses;
    // Parallel to diagnoses; may be shorter (see codeAt).
    QStringList codes;
    qint64 score = 0;
    QDateTime createdAt;
    QDateTime updatedAt;

    // The code of the diagnosis at `index`; "" for a position the code list does not reach.
    QString codeAt(qsizetype index) const { return codes.value(index, QStringLiteral("")); }
};

// Seven fields: 0 id, 1 name, 2 diagnoses, 3 codes, 4 score, 5 createdAt, 6 updatedAt.
class DiagnosisGroupAdapter final : public RecordAdapter<DiagnosisGroup, record_type::kDiagnosisGroup>
{
public:
    std::shared_ptr<DiagnosisGroup> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const DiagnosisGroup &value) const override;
};

} // namespace orvanta

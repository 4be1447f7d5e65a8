#include "models/clinical/diagnosis_group.h"

namespace orvanta {

using hoardex::HoardexValue;

DiagnosisGroup::DiagnosisGroup(QString id, QString name, QStringList diagnoses, qint64 score,
                               std::optional<QStringList> codes, std::optional<QDateTime> createdAt,
                               std::optional<QDateTime> updatedAt)
    : id(std::move(id)), name(std::move(name)), diagnoses(std::move(diagnoses)), score(score),
      createdAt(createdAt.value_or(QDateTime::currentDateTime())),
      updatedAt(updatedAt.value_or(QDateTime::currentDateTime()))
{
    this->codes = codes ? std::move(*codes) : QStringList(this->diagnoses.size(), QStringLiteral(""));
}

namespace {

enum class DiagnosisGroupField : quint8 {
    id = 0,
    name = 1,
    diagnoses = 2,
    codes = 3,
    score = 4,
    createdAt = 5,
    updatedAt = 6,
};

} // namespace

std::shared_ptr<DiagnosisGroup> DiagnosisGroupAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("DiagnosisGroup"));
    return std::make_shared<DiagnosisGroup>(
        f.text(DiagnosisGroupField::id), f.text(DiagnosisGroupField::name), f.textList(DiagnosisGroupField::diagnoses),
        f.integer(DiagnosisGroupField::score), f.optTextList(DiagnosisGroupField::codes),
        f.optDateTime(DiagnosisGroupField::createdAt), f.optDateTime(DiagnosisGroupField::updatedAt));
}

void DiagnosisGroupAdapter::write(hoardex::BinaryWriter &writer, const DiagnosisGroup &g) const
{
    RecordFieldWriter w(writer, record_field_count::kDiagnosisGroup);
    w.field(DiagnosisGroupField::id, HoardexValue(g.id));
    w.field(DiagnosisGroupField::name, HoardexValue(g.name));
    w.textList(DiagnosisGroupField::diagnoses, g.diagnoses);
    w.textList(DiagnosisGroupField::codes, g.codes);
    w.field(DiagnosisGroupField::score, HoardexValue(g.score));
    w.field(DiagnosisGroupField::createdAt, HoardexValue(g.createdAt));
    w.field(DiagnosisGroupField::updatedAt, HoardexValue(g.updatedAt));
}

} // namespace orvanta

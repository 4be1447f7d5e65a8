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

std::shared_ptr<DiagnosisGroup> DiagnosisGroupAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("DiagnosisGroup"));
    return std::make_shared<DiagnosisGroup>(f.text(0), f.text(1), f.textList(2), f.integer(4), f.optTextList(3),
                                            f.optDateTime(5), f.optDateTime(6));
}

void DiagnosisGroupAdapter::write(hoardex::BinaryWriter &writer, const DiagnosisGroup &g) const
{
    RecordFieldWriter w(writer, record_field_count::kDiagnosisGroup);
    w.field(0, HoardexValue(g.id));
    w.field(1, HoardexValue(g.name));
    w.textList(2, g.diagnoses);
    w.textList(3, g.codes);
    w.field(4, HoardexValue(g.score));
    w.field(5, HoardexValue(g.createdAt));
    w.field(6, HoardexValue(g.updatedAt));
}

} // namespace orvanta

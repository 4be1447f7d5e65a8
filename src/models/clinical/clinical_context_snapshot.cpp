#include "models/clinical/clinical_context_snapshot.h"

namespace orvanta {

using hoardex::HoardexValue;

std::shared_ptr<ClinicalContextSnapshot> ClinicalContextSnapshot::empty()
{
    return std::make_shared<ClinicalContextSnapshot>(QStringLiteral(""), QStringLiteral(""), QStringList(),
                                                     QStringList(), QStringList(), QStringList(), QStringList(),
                                                     QStringList(), QDateTime::currentDateTime(), 0,
                                                     QStringLiteral("en"));
}

QMap<QString, QString> ClinicalContextSnapshot::toTemplateVars() const
{
    const QString semi = QStringLiteral("; ");
    return {
        {QStringLiteral("patientId"), patientId},
        {QStringLiteral("demographics"), demographics},
        {QStringLiteral("activeProblems"), activeProblems.join(semi)},
        {QStringLiteral("recentDiagnoses"), recentDiagnoses.join(semi)},
        {QStringLiteral("recentInvestigations"), recentInvestigations.join(semi)},
        {QStringLiteral("recentMedicines"), recentMedicines.join(semi)},
        {QStringLiteral("allergies"), allergies.join(semi)},
        {QStringLiteral("flags"), flags.join(QStringLiteral(", "))},
        {QStringLiteral("locale"), locale},
    };
}

std::shared_ptr<ClinicalContextSnapshot> ClinicalContextSnapshotAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ClinicalContextSnapshot"));
    return std::make_shared<ClinicalContextSnapshot>(f.text(0), f.text(1), f.textList(2), f.textList(3),
                                                     f.textList(4), f.textList(5), f.textList(6), f.textList(7),
                                                     f.dateTime(8), f.integer(9), f.text(10));
}

void ClinicalContextSnapshotAdapter::write(hoardex::BinaryWriter &writer, const ClinicalContextSnapshot &s) const
{
    RecordFieldWriter w(writer, record_field_count::kClinicalContextSnapshot);
    w.field(0, HoardexValue(s.patientId));
    w.field(1, HoardexValue(s.demographics));
    w.textList(2, s.activeProblems);
    w.textList(3, s.recentDiagnoses);
    w.textList(4, s.recentInvestigations);
    w.textList(5, s.recentMedicines);
    w.textList(6, s.allergies);
    w.textList(7, s.flags);
    w.field(8, HoardexValue(s.builtAt));
    w.field(9, HoardexValue(s.tokenEstimate));
    w.field(10, HoardexValue(s.locale));
}

} // namespace orvanta

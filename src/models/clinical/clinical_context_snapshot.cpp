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

namespace {

enum class ClinicalContextSnapshotField : quint8 {
    patientId = 0,
    demographics = 1,
    activeProblems = 2,
    recentDiagnoses = 3,
    recentInvestigations = 4,
    recentMedicines = 5,
    allergies = 6,
    flags = 7,
    builtAt = 8,
    tokenEstimate = 9,
    locale = 10,
};

} // namespace

std::shared_ptr<ClinicalContextSnapshot> ClinicalContextSnapshotAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ClinicalContextSnapshot"));
    return std::make_shared<ClinicalContextSnapshot>(
        f.text(ClinicalContextSnapshotField::patientId), f.text(ClinicalContextSnapshotField::demographics),
        f.textList(ClinicalContextSnapshotField::activeProblems),
        f.textList(ClinicalContextSnapshotField::recentDiagnoses),
        f.textList(ClinicalContextSnapshotField::recentInvestigations),
        f.textList(ClinicalContextSnapshotField::recentMedicines), f.textList(ClinicalContextSnapshotField::allergies),
        f.textList(ClinicalContextSnapshotField::flags), f.dateTime(ClinicalContextSnapshotField::builtAt),
        f.integer(ClinicalContextSnapshotField::tokenEstimate), f.text(ClinicalContextSnapshotField::locale));
}

void ClinicalContextSnapshotAdapter::write(hoardex::BinaryWriter &writer, const ClinicalContextSnapshot &s) const
{
    RecordFieldWriter w(writer, record_field_count::kClinicalContextSnapshot);
    w.field(ClinicalContextSnapshotField::patientId, HoardexValue(s.patientId));
    w.field(ClinicalContextSnapshotField::demographics, HoardexValue(s.demographics));
    w.textList(ClinicalContextSnapshotField::activeProblems, s.activeProblems);
    w.textList(ClinicalContextSnapshotField::recentDiagnoses, s.recentDiagnoses);
    w.textList(ClinicalContextSnapshotField::recentInvestigations, s.recentInvestigations);
    w.textList(ClinicalContextSnapshotField::recentMedicines, s.recentMedicines);
    w.textList(ClinicalContextSnapshotField::allergies, s.allergies);
    w.textList(ClinicalContextSnapshotField::flags, s.flags);
    w.field(ClinicalContextSnapshotField::builtAt, HoardexValue(s.builtAt));
    w.field(ClinicalContextSnapshotField::tokenEstimate, HoardexValue(s.tokenEstimate));
    w.field(ClinicalContextSnapshotField::locale, HoardexValue(s.locale));
}

} // namespace orvanta

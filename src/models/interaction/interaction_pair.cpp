#include "models/interaction/interaction_pair.h"

namespace orvanta {

QString toName(EvidenceGrade grade)
{
    switch (grade) {
    case EvidenceGrade::A: return QStringLiteral("A");
    case EvidenceGrade::B: return QStringLiteral("B");
    case EvidenceGrade::C: return QStringLiteral("C");
    case EvidenceGrade::expert_opinion: return QStringLiteral("expert_opinion");
    case EvidenceGrade::unknown: break;
    }
    return QStringLiteral("unknown");
}

QJsonObject InteractionPair::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("drug_a_generic"), drugAGeneric);
    o.insert(QStringLiteral("drug_b_generic"), drugBGeneric);
    o.insert(QStringLiteral("severity"), toName(severity));
    o.insert(QStringLiteral("mechanism"), json::toJson(mechanism));
    o.insert(QStringLiteral("clinical_effect"), json::toJson(clinicalEffect));
    o.insert(QStringLiteral("onset"), json::toJson(onset));
    o.insert(QStringLiteral("management"), json::toJson(management));
    o.insert(QStringLiteral("evidence_grade"), toName(evidenceGrade));
    o.insert(QStringLiteral("contraindicated"), contraindicated);
    o.insert(QStringLiteral("confidence"), confidence);
    o.insert(QStringLiteral("references"), json::toJson(references));
    o.insert(QStringLiteral("alternatives"), json::toJson(alternatives));
    return o;
}

} // namespace orvanta

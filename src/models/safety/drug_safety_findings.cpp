#include "models/safety/drug_safety_findings.h"

namespace orvanta {

bool AllergyWarning::sameFinding(const AllergyWarning &other) const
{
    return drug.compare(other.drug, Qt::CaseInsensitive) == 0
        && allergen.compare(other.allergen, Qt::CaseInsensitive) == 0 && matchType == other.matchType
        && level == other.level;
}

bool PatientSafetyFlag::sameFinding(const PatientSafetyFlag &other) const
{
    return drug == other.drug && kind == other.kind && tier == other.tier;
}

bool PatientSafetyFlag::isContraindication() const
{
    return tier == SafetyTier::contraindicated || kind == QLatin1String("black_box_warning");
}

} // namespace orvanta

#pragma once
// The synchronous checks of the interaction engine that the safety strip runs on every
// refresh: allergies, the patient's safety flags and repeats of his chronic medicines. Each
// answers an empty list when it cannot apply and reports no error. They read only stores that
// are open already.

#include "models/medicine/medicine.h"
#include "models/safety/drug_safety_findings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class SavedPatient;

class AllergyCrossCheckService
{
public:
    virtual ~AllergyCrossCheckService() = default;
    // The patient's recorded allergies together with `extraAllergies`; sorted.
    virtual QList<AllergyWarning> compute(const QList<Medicine> &lines, const SavedPatient *patient,
                                          const QStringList &extraAllergies) const
        = 0;
};

class PatientSafetyFlagService
{
public:
    virtual ~PatientSafetyFlagService() = default;
    virtual QList<PatientSafetyFlag> compute(const QList<Medicine> &lines, const SavedPatient &patient) const = 0;
};

class ChronicMedDuplicateService
{
public:
    virtual ~ChronicMedDuplicateService() = default;
    // The lines against the chronic medicines of the patient's other prescriptions
    // (`excludePrescription` left out).
    virtual QList<ChronicMedDuplicateWarning> checkAll(const std::optional<QString> &excludePrescription,
                                                       const QList<Medicine> &lines, const QString &patientId) const
        = 0;
};

} // namespace orvanta

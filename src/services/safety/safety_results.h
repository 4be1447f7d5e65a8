#pragma once
// The sixteen findings the safety strip holds for one prescription. A default-constructed
// value of each field is its empty value; a recomputation replaces a field whole and only
// when the equality tests (safety_result_equality.h) find a difference, so an unchanged
// finding keeps its identity and causes no redraw.

#include "models/safety/drug_safety_findings.h"
#include "models/safety/safety_assessments.h"

#include <QList>

namespace orvanta {

struct SafetyResults
{
    QList<ChronicMedDuplicateWarning> chronicMedWarnings;
    QList<PatientSafetyFlag> patientSafetyFlags;
    QList<AllergyWarning> allergyWarnings;
    RenalAssessment renal;
    HepaticAssessment hepatic;
    PediatricAssessment pediatric;
    PedParenteralAssessment pedParenteral;
    GeriatricAssessment geriatric;
    AcbAssessment acb;
    PregLactAssessment pregLact;
    LabFlagAssessment labFlags;
    VaccineAssessment vaccine;
    QList<DoseRangeWarning> doseRange;
    ChronicMonitoringAssessment chronicMonitoring;
    QList<BestPracticeRule> bestPractice;
    QList<RegimeOptimisation> regimeOptimisations;
};

} // namespace orvanta

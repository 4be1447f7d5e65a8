#pragma once
// When a recomputed safety finding counts as the one already held: only the fields a banner
// or chip depends on are compared (headlines, dates and other texts may change without a
// redraw; they are refreshed with the next compared change). Lists compare position by
// position. Numbers compare by value; NaN (not known) never equals anything.

#include "models/safety/drug_safety_findings.h"
#include "models/safety/safety_assessments.h"

#include <QList>

namespace orvanta::safety_equality {

bool same(const QList<ChronicMedDuplicateWarning> &a, const QList<ChronicMedDuplicateWarning> &b);
bool same(const QList<PatientSafetyFlag> &a, const QList<PatientSafetyFlag> &b);
bool same(const QList<AllergyWarning> &a, const QList<AllergyWarning> &b);
// Renal and hepatic alike: stage, then drug, advice and contraindicated flag.
bool same(const OrganDoseAssessment &a, const OrganDoseAssessment &b);
bool same(const PediatricAssessment &a, const PediatricAssessment &b);
bool same(const PedParenteralAssessment &a, const PedParenteralAssessment &b);
bool same(const GeriatricAssessment &a, const GeriatricAssessment &b);
bool same(const AcbAssessment &a, const AcbAssessment &b);
bool same(const PregLactAssessment &a, const PregLactAssessment &b);
bool same(const LabFlagAssessment &a, const LabFlagAssessment &b);
bool same(const VaccineAssessment &a, const VaccineAssessment &b);
bool same(const QList<DoseRangeWarning> &a, const QList<DoseRangeWarning> &b);
// Findings only: rule key, urgency, tests.
bool same(const ChronicMonitoringAssessment &a, const ChronicMonitoringAssessment &b);
// By id.
bool same(const QList<BestPracticeRule> &a, const QList<BestPracticeRule> &b);
bool same(const QList<RegimeOptimisation> &a, const QList<RegimeOptimisation> &b);

} // namespace orvanta::safety_equality

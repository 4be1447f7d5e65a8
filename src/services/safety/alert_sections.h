#pragma once
// The safety strip's findings as the workspace's alert chips: one section per kind of finding
// present, always in clinical priority order, and the short signature (ids and counts) that
// decides whether the workspace needs the list again.

#include "models/safety/prescription_alert_section.h"
#include "services/safety/safety_results.h"

#include <QList>
#include <QString>

namespace orvanta::alert_sections {

// The sixteen ids, most urgent first.
const QStringList &priorityOrder();
// Position in priorityOrder(); 16 for any other id.
int priorityOf(const QString &id);
// The sections present, sorted by priority.
QList<PrescriptionAlertSection> collect(const SafetyResults &results);
// "allergy:2:false|renal:1:false"; empty for no sections.
QString signature(const QList<PrescriptionAlertSection> &sections);

// The patient safety flags of the "contraindicated" section (the rest go to "safety").
QList<PatientSafetyFlag> contraindicationFlags(const QList<PatientSafetyFlag> &flags);
QList<PatientSafetyFlag> otherSafetyFlags(const QList<PatientSafetyFlag> &flags);

} // namespace orvanta::alert_sections

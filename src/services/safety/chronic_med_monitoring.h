#pragma once
// What the workspace asks of the chronic-medicine monitoring rules after a save: per matched
// rule, the medicine, the laboratory tests it needs and how urgent they are, most urgent first.
// The rules themselves live behind this interface. compute() may throw; callers then show
// nothing.

#include "models/medicine/medicine.h"
#include "services/safety/critical_contraindication_check.h"

#include <QList>
#include <QString>

namespace orvanta {

enum class MonitoringUrgency {
    // A baseline test is required and none is on file.
    baseline,
    overdue,
    routine
};

struct ChronicMonitoringFinding
{
    // The line's name, else its generic name.
    QString medicineName;
    // "CBC + LFT + Creatinine" and the like.
    QString testLabel;
    MonitoringUrgency urgency = MonitoringUrgency::routine;
};

class ChronicMedMonitoring
{
public:
    virtual ~ChronicMedMonitoring() = default;
    // `drugs` holds no instruction lines; no lines give no findings.
    virtual QList<ChronicMonitoringFinding> compute(const QList<Medicine> &drugs, const SafetyPatient &patient) = 0;
};

} // namespace orvanta

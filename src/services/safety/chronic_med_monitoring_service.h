#pragma once
// What the prescription asks of the chronic-medicine monitoring rules: for each drug line that
// a monitoring rule covers, which laboratory test is due and how urgently. The rule table
// lives behind this interface; callers only read the findings.

#include "models/medicine/medicine.h"

#include <QList>
#include <QString>

namespace orvanta {

class SavedPatient;

struct ChronicMonitoringFinding
{
    enum class Urgency {
        // A baseline test is required and none is on file.
        baseline,
        overdue,
        routine
    };

    // The line's name, its generic name when it has none.
    QString medicineName;
    // The rule's tests, e.g. "CBC + LFT + Creatinine".
    QString testLabel;
    Urgency urgency = Urgency::routine;
    QString textEn;
    QString textBn;
};

struct ChronicMonitoringAssessment
{
    // Most urgent first.
    QList<ChronicMonitoringFinding> findings;
};

class ChronicMedMonitoringService
{
public:
    virtual ~ChronicMedMonitoringService() = default;
    // `drugs` holds no instruction lines; `patient` is the stored record, null when unknown.
    // No lines give an empty assessment. May throw when the rules cannot be read.
    virtual ChronicMonitoringAssessment compute(const QList<Medicine> &drugs, const SavedPatient *patient) const = 0;
};

} // namespace orvanta

#pragma once
// The prescription safety rules the safety strip runs, synchronously and in a fixed order, on
// every refresh. Each takes the lines (note lines included; the rules skip them) and the
// patient unless said otherwise, answers its empty or inactive value when it cannot apply,
// and reports no error. They read rule tables and stores that are open already, never the
// network.

#include "models/medicine/medicine.h"
#include "models/safety/safety_assessments.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace orvanta {

class SavedPatient;
class VaccineRecord;

class RenalDoseService
{
public:
    virtual ~RenalDoseService() = default;
    virtual RenalAssessment compute(const QList<Medicine> &lines, const SavedPatient &patient) const = 0;
};

class HepaticDoseService
{
public:
    virtual ~HepaticDoseService() = default;
    virtual HepaticAssessment compute(const QList<Medicine> &lines, const SavedPatient &patient) const = 0;
};

class PediatricDoseService
{
public:
    virtual ~PediatricDoseService() = default;
    virtual PediatricAssessment compute(const QList<Medicine> &lines, const SavedPatient &patient) const = 0;
};

class PediatricParenteralDoseService
{
public:
    virtual ~PediatricParenteralDoseService() = default;
    virtual PedParenteralAssessment compute(const QList<Medicine> &lines, const SavedPatient &patient) const = 0;
};

class GeriatricSafetyService
{
public:
    virtual ~GeriatricSafetyService() = default;
    virtual GeriatricAssessment compute(const QList<Medicine> &lines, const SavedPatient &patient) const = 0;
};

class AnticholinergicBurdenService
{
public:
    virtual ~AnticholinergicBurdenService() = default;
    virtual AcbAssessment compute(const QList<Medicine> &lines, const SavedPatient &patient) const = 0;
};

class PregnancyLactationService
{
public:
    virtual ~PregnancyLactationService() = default;
    virtual PregLactAssessment compute(const QList<Medicine> &lines, const SavedPatient &patient) const = 0;
};

class LabFlagService
{
public:
    virtual ~LabFlagService() = default;
    // `drugNames`: the generic-or-brand names of the lines, empty ones left out.
    virtual LabFlagAssessment compute(const SavedPatient &patient, const QStringList &drugNames) const = 0;
};

class VaccineScheduleService
{
public:
    virtual ~VaccineScheduleService() = default;
    virtual VaccineAssessment compute(const QList<std::shared_ptr<VaccineRecord>> &history,
                                      const SavedPatient &patient) const
        = 0;
};

class DoseRangeService
{
public:
    virtual ~DoseRangeService() = default;
    virtual QList<DoseRangeWarning> compute(const QList<Medicine> &lines) const = 0;
};

class ChronicMedMonitoringService
{
public:
    virtual ~ChronicMedMonitoringService() = default;
    virtual ChronicMonitoringAssessment compute(const QList<Medicine> &lines, const SavedPatient *patient) const = 0;
};

class BestPracticeRuleService
{
public:
    virtual ~BestPracticeRuleService() = default;
    virtual QList<BestPracticeRule> compute(const QStringList &diagnoses, const QStringList &drugNames) const = 0;
};

class ChronicRegimeOptimiserService
{
public:
    virtual ~ChronicRegimeOptimiserService() = default;
    // `names`: texts searched for drugs; `conditions`: texts searched for conditions; `labs`:
    // values by "HbA1c"/"hba1c", "eGFR"/"egfr", "BMI"/"bmi" (and any other key).
    virtual QList<RegimeOptimisation> compute(const QStringList &names, const QStringList &conditions,
                                              const QHash<QString, double> &labs) const
        = 0;
};

} // namespace orvanta

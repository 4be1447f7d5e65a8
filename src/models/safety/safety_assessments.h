#pragma once
// What the prescription safety rules report for one prescription and patient, as far as the
// medicine list's safety strip and its alert sections read them. Each assessment's default
// value is also its empty value: "nothing found". Plain values, replaced whole by every
// computation. Ages and weights are numbers; NaN stands for "not known" and never equals
// anything, so an unknown age always counts as a change.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

namespace orvanta {

inline constexpr double kUnknownNumber = std::numeric_limits<double>::quiet_NaN();

enum class OrganStage { unknown, normal, mild, moderate, severe, failure };

// One drug whose dose the renal or hepatic rules change (or forbid).
struct DoseAdjustment
{
    QString drugName;
    QString rule;
    QString advice;
    bool contraindicated = false;
};

struct OrganDoseAssessment
{
    OrganStage stage = OrganStage::unknown;
    QString headline;
    QList<DoseAdjustment> adjustments;
};
using RenalAssessment = OrganDoseAssessment;
using HepaticAssessment = OrganDoseAssessment;

struct PediatricFinding
{
    QString drugName;
    QString kind;
    QString title;
    QString textEn;
};

struct PediatricAssessment
{
    bool active = false;
    double age = kUnknownNumber;
    std::optional<double> weight;
    QString headline;
    QList<PediatricFinding> findings;
    bool hasContent() const { return active && !findings.isEmpty(); }
};

struct PedParenteralFinding
{
    QString drugName;
    QString route;
    QString title;
    QString kind;
    QString headline;
};

struct PedParenteralAssessment
{
    bool active = false;
    double age = kUnknownNumber;
    std::optional<double> weight;
    QString headline;
    QList<PedParenteralFinding> findings;
    bool hasContent() const { return active && !findings.isEmpty(); }
};

enum class BeersSeverity { avoid, caution, monitor };

struct GeriatricFinding
{
    QString drugName;
    BeersSeverity severity = BeersSeverity::monitor;
    QString rationale;
};

struct GeriatricAssessment
{
    bool active = false;
    double age = kUnknownNumber;
    QString headline;
    QList<GeriatricFinding> findings;
    bool hasContent() const { return active && !findings.isEmpty(); }
};

enum class AcbRiskLevel { low, moderate, high };

struct AcbContributor
{
    QString drugName;
    int score = 0;
    QString note;
};

struct AcbAssessment
{
    bool active = false;
    double age = kUnknownNumber;
    int totalScore = 0;
    AcbRiskLevel risk = AcbRiskLevel::low;
    QString headline;
    QList<AcbContributor> contributors;
    bool hasContent() const { return active && totalScore >= 3 && !contributors.isEmpty(); }
};

enum class PregLactState { none, pregnant, lactating };
enum class PregTrimester { unknown, first, second, third };

struct PregLactFinding
{
    QString drugName;
    QString pregnancySeverity;
    QString lactationSeverity;
    bool trimesterSpecific = false;
};

struct PregLactAssessment
{
    PregLactState state = PregLactState::none;
    PregTrimester trimester = PregTrimester::unknown;
    QString stateText;
    QList<PregLactFinding> findings;
    bool hasContent() const { return state != PregLactState::none && !findings.isEmpty(); }
};

enum class LabFlagTier { critical, abnormal, borderline };
enum class LabDeltaArrow { none, up, down, steady };

struct LabFlag
{
    QString labKey;
    QString label;
    double value = kUnknownNumber;
    QString unit;
    LabFlagTier tier = LabFlagTier::abnormal;
    QString headline;
    LabDeltaArrow arrow = LabDeltaArrow::none;
};

struct LabFlagAssessment
{
    QList<LabFlag> flags;
    int labsExamined = 0;
    int lookBackDays = 730;
    QStringList missingBaselines;
    bool hasContent() const { return !flags.isEmpty() || !missingBaselines.isEmpty(); }
};

enum class VaccineUrgency { overdue, due, upcoming };

struct VaccineFinding
{
    QString vaccineName;
    VaccineUrgency urgency = VaccineUrgency::due;
    QString schedule;
    QString reason;
};

struct VaccineAssessment
{
    bool active = false;
    double ageYears = kUnknownNumber;
    double ageMonths = kUnknownNumber;
    QString sex;
    QString headline;
    QList<VaccineFinding> findings;
    bool hasContent() const { return active && !findings.isEmpty(); }
};

struct DoseRangeWarning
{
    QString drug;
    QString message;
    // The dose is at least twice the maximum.
    bool critical = false;
};

enum class ChronicMonitoringUrgency { overdue, due, baseline };

struct ChronicMonitoringFinding
{
    QString drug;
    QString ruleKey;
    QStringList tests;
    ChronicMonitoringUrgency urgency = ChronicMonitoringUrgency::due;
    QString message;
};

struct ChronicMonitoringAssessment
{
    bool active = false;
    QString headline;
    QList<ChronicMonitoringFinding> findings;
    bool hasContent() const { return active && !findings.isEmpty(); }
};

struct BestPracticeRule
{
    QString id;
    QString title;
};

struct RegimeOptimisation
{
    QString id;
    QString text;
    // The drug "Add to Rx" would add; empty when the suggestion names none.
    QString drug;
};

} // namespace orvanta

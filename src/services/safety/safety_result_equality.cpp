#include "services/safety/safety_result_equality.h"

namespace orvanta::safety_equality {

namespace {

template<typename T, typename Eq>
bool sameList(const QList<T> &a, const QList<T> &b, Eq eq)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!eq(a.at(i), b.at(i)))
            return false;
    return true;
}

// == already says NaN != NaN; spelled out because it is the point.
bool sameNumber(double a, double b) { return a == b; }

bool sameNumber(const std::optional<double> &a, const std::optional<double> &b)
{
    if (!a || !b)
        return !a && !b;
    return sameNumber(*a, *b);
}

} // namespace

bool same(const QList<ChronicMedDuplicateWarning> &a, const QList<ChronicMedDuplicateWarning> &b)
{
    return sameList(a, b, [](const auto &x, const auto &y) {
        return x.drug == y.drug && x.chronicGeneric == y.chronicGeneric;
    });
}

bool same(const QList<PatientSafetyFlag> &a, const QList<PatientSafetyFlag> &b)
{
    return sameList(a, b, [](const auto &x, const auto &y) { return x.sameFinding(y); });
}

bool same(const QList<AllergyWarning> &a, const QList<AllergyWarning> &b)
{
    return sameList(a, b, [](const auto &x, const auto &y) { return x.sameFinding(y); });
}

bool same(const OrganDoseAssessment &a, const OrganDoseAssessment &b)
{
    return a.stage == b.stage && sameList(a.adjustments, b.adjustments, [](const auto &x, const auto &y) {
               return x.drugName == y.drugName && x.advice == y.advice && x.contraindicated == y.contraindicated;
           });
}

bool same(const PediatricAssessment &a, const PediatricAssessment &b)
{
    return a.active == b.active && sameNumber(a.age, b.age) && sameNumber(a.weight, b.weight)
        && sameList(a.findings, b.findings, [](const auto &x, const auto &y) {
               return x.drugName == y.drugName && x.kind == y.kind && x.title == y.title && x.textEn == y.textEn;
           });
}

bool same(const PedParenteralAssessment &a, const PedParenteralAssessment &b)
{
    return a.active == b.active && sameNumber(a.age, b.age) && sameNumber(a.weight, b.weight)
        && sameList(a.findings, b.findings, [](const auto &x, const auto &y) {
               return x.drugName == y.drugName && x.route == y.route && x.kind == y.kind && x.headline == y.headline;
           });
}

bool same(const GeriatricAssessment &a, const GeriatricAssessment &b)
{
    return a.active == b.active && sameNumber(a.age, b.age)
        && sameList(a.findings, b.findings, [](const auto &x, const auto &y) {
               return x.drugName == y.drugName && x.severity == y.severity && x.rationale == y.rationale;
           });
}

bool same(const AcbAssessment &a, const AcbAssessment &b)
{
    return a.active == b.active && sameNumber(a.age, b.age) && a.totalScore == b.totalScore && a.risk == b.risk
        && sameList(a.contributors, b.contributors,
                    [](const auto &x, const auto &y) { return x.drugName == y.drugName && x.score == y.score; });
}

bool same(const PregLactAssessment &a, const PregLactAssessment &b)
{
    return a.state == b.state && a.trimester == b.trimester
        && sameList(a.findings, b.findings, [](const auto &x, const auto &y) {
               return x.drugName == y.drugName && x.pregnancySeverity == y.pregnancySeverity
                   && x.lactationSeverity == y.lactationSeverity && x.trimesterSpecific == y.trimesterSpecific;
           });
}

bool same(const LabFlagAssessment &a, const LabFlagAssessment &b)
{
    return a.flags.size() == b.flags.size() && a.labsExamined == b.labsExamined
        && a.missingBaselines.size() == b.missingBaselines.size()
        && sameList(a.flags, b.flags, [](const auto &x, const auto &y) {
               return x.labKey == y.labKey && x.tier == y.tier && sameNumber(x.value, y.value) && x.arrow == y.arrow;
           });
}

bool same(const VaccineAssessment &a, const VaccineAssessment &b)
{
    return a.active == b.active && sameNumber(a.ageMonths, b.ageMonths) && a.sex == b.sex
        && sameList(a.findings, b.findings, [](const auto &x, const auto &y) {
               return x.vaccineName == y.vaccineName && x.urgency == y.urgency;
           });
}

bool same(const QList<DoseRangeWarning> &a, const QList<DoseRangeWarning> &b)
{
    return sameList(a, b, [](const auto &x, const auto &y) {
        return x.drug == y.drug && x.message == y.message && x.critical == y.critical;
    });
}

bool same(const ChronicMonitoringAssessment &a, const ChronicMonitoringAssessment &b)
{
    return sameList(a.findings, b.findings, [](const auto &x, const auto &y) {
        return x.ruleKey == y.ruleKey && x.urgency == y.urgency && x.tests == y.tests;
    });
}

bool same(const QList<BestPracticeRule> &a, const QList<BestPracticeRule> &b)
{
    return sameList(a, b, [](const auto &x, const auto &y) { return x.id == y.id; });
}

bool same(const QList<RegimeOptimisation> &a, const QList<RegimeOptimisation> &b)
{
    return sameList(a, b, [](const auto &x, const auto &y) { return x.id == y.id; });
}

} // namespace orvanta::safety_equality

#pragma once
// Stand-ins for the interaction and duplicate engines and the safety rules: each answers what
// the test set and counts its calls; the trigger services write every call into one log
// ("interactions.checkAll(A,B)"). A hand-driven timer and after-frame queue replace waiting.

#include "services/interaction/drug_safety_checks.h"
#include "services/interaction/duplicate_group_trigger_service.h"
#include "services/interaction/interaction_trigger_service.h"
#include "services/safety/medicine_safety_strip.h"
#include "services/safety/refresh_timer.h"
#include "services/safety/safety_rule_services.h"

#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace orvanta::test {

class ManualTimer final : public RefreshTimer
{
public:
    explicit ManualTimer(std::chrono::milliseconds *clock) : _clock(clock) {}
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        _due = *_clock + delay;
        _fire = std::move(fire);
    }
    void cancel() override { _fire = nullptr; }
    bool isPending() const override { return bool(_fire); }
    void advanceTo(std::chrono::milliseconds now)
    {
        if (_fire && _due <= now) {
            auto fire = std::move(_fire);
            _fire = nullptr;
            fire();
        }
    }

private:
    std::chrono::milliseconds *_clock;
    std::chrono::milliseconds _due{0};
    std::function<void()> _fire;
};

class FakeInteractions final : public InteractionTriggerService
{
public:
    explicit FakeInteractions(QStringList *log) : _log(log) {}
    void checkAll(QStringList names, std::shared_ptr<const SavedPatient>) override
    {
        _log->append("interactions.checkAll(" + names.join(',') + ")");
    }
    void checkOnDrugAdd(QStringList names, std::shared_ptr<const SavedPatient>) override
    {
        _log->append("interactions.checkOnDrugAdd(" + names.join(',') + ")");
    }
    void resetSession() override { _log->append("interactions.reset"); }
    std::optional<DdiSeverity> worstSeverityForDrug(const QString &) const override { return std::nullopt; }
    bool hasFreshUpdateForDrug(const QString &) const override { return false; }
    void consumeFreshUpdateForDrug(const QString &) override {}
    QList<InteractionPair> pairsForDrug(const QString &) const override { return {}; }

private:
    QStringList *_log;
};

class FakeDuplicates final : public DuplicateGroupTriggerService
{
public:
    explicit FakeDuplicates(QStringList *log) : _log(log) {}
    void checkAll(QList<DuplicateCheckDrug> drugs) override { _log->append("duplicates.checkAll(" + join(drugs) + ")"); }
    void checkOnDrugAdd(QList<DuplicateCheckDrug> drugs) override
    {
        _log->append("duplicates.checkOnDrugAdd(" + join(drugs) + ")");
    }
    void resetSession() override { _log->append("duplicates.reset"); }
    std::optional<DuplicateSeverity> worstSeverityForDrug(const QString &drug) const override
    {
        return pairs.isEmpty() || !drug.startsWith(pairs.first().firstGeneric) ? std::nullopt : std::optional(severity);
    }
    bool hasFreshUpdateForDrug(const QString &) const override { return false; }
    void consumeFreshUpdateForDrug(const QString &drug) override { _log->append("duplicates.seen(" + drug + ")"); }
    QList<DuplicatePair> pairsForDrug(const QString &) const override { return pairs; }
    QCoro::Task<bool> recordOverride(QString a, QString b, DuplicateMatchKind, std::optional<QString>, QString reason,
                                     DuplicateSeverity) override
    {
        _log->append("duplicates.override(" + a + "," + b + "," + reason + ")");
        co_return true;
    }

    // What the badge and details show.
    QList<DuplicatePair> pairs;
    DuplicateSeverity severity = DuplicateSeverity::high;

private:
    static QString join(const QList<DuplicateCheckDrug> &drugs)
    {
        QStringList g;
        for (const auto &d : drugs)
            g.append(d.generic);
        return g.join(',');
    }
    QStringList *_log;
};

// One fake per rule: `answer` is what compute returns, `calls` how often it ran.
template<typename Result> struct Answer
{
    Result answer{};
    mutable int calls = 0;
    Result next() const
    {
        ++calls;
        return answer;
    }
};

// A rule over the lines and the patient.
template<typename Base, typename Result> struct LinesPatientRule final : Base
{
    Answer<Result> a;
    Result compute(const QList<Medicine> &, const SavedPatient &) const override { return a.next(); }
};

struct ChronicDupRule final : ChronicMedDuplicateService
{
    Answer<QList<ChronicMedDuplicateWarning>> a;
    QList<ChronicMedDuplicateWarning> checkAll(const std::optional<QString> &, const QList<Medicine> &,
                                               const QString &) const override
    {
        return a.next();
    }
};

struct AllergyRule final : AllergyCrossCheckService
{
    Answer<QList<AllergyWarning>> a;
    mutable QStringList lastAllergens;
    QList<AllergyWarning> compute(const QList<Medicine> &, const SavedPatient *, const QStringList &extra) const override
    {
        lastAllergens = extra;
        return a.next();
    }
};

struct LabRule final : LabFlagService
{
    Answer<LabFlagAssessment> a;
    LabFlagAssessment compute(const SavedPatient &, const QStringList &) const override { return a.next(); }
};

struct VaccineRule final : VaccineScheduleService
{
    Answer<VaccineAssessment> a;
    mutable int lastHistory = -1;
    VaccineAssessment compute(const QList<std::shared_ptr<VaccineRecord>> &history, const SavedPatient &) const override
    {
        lastHistory = int(history.size());
        return a.next();
    }
};

struct DoseRangeRule final : DoseRangeService
{
    Answer<QList<DoseRangeWarning>> a;
    QList<DoseRangeWarning> compute(const QList<Medicine> &) const override { return a.next(); }
};

struct MonitoringRule final : ChronicMedMonitoringService
{
    Answer<ChronicMonitoringAssessment> a;
    ChronicMonitoringAssessment compute(const QList<Medicine> &, const SavedPatient *) const override { return a.next(); }
};

struct BestPracticeRule_ final : BestPracticeRuleService
{
    Answer<QList<BestPracticeRule>> a;
    QList<BestPracticeRule> compute(const QStringList &, const QStringList &) const override { return a.next(); }
};

struct RegimeRule final : ChronicRegimeOptimiserService
{
    Answer<QList<RegimeOptimisation>> a;
    mutable QHash<QString, double> lastLabs;
    QList<RegimeOptimisation> compute(const QStringList &, const QStringList &,
                                      const QHash<QString, double> &labs) const override
    {
        lastLabs = labs;
        return a.next();
    }
};

// All sixteen rules, each answering `.a.answer`.
struct FakeRules
{
    ChronicDupRule chronicDup;
    LinesPatientRule<PatientSafetyFlagService, QList<PatientSafetyFlag>> flags;
    AllergyRule allergy;
    LinesPatientRule<RenalDoseService, OrganDoseAssessment> renal;
    LinesPatientRule<HepaticDoseService, OrganDoseAssessment> hepatic;
    LinesPatientRule<PediatricDoseService, PediatricAssessment> pediatric;
    LinesPatientRule<PediatricParenteralDoseService, PedParenteralAssessment> parenteral;
    LinesPatientRule<GeriatricSafetyService, GeriatricAssessment> geriatric;
    LinesPatientRule<AnticholinergicBurdenService, AcbAssessment> acb;
    LinesPatientRule<PregnancyLactationService, PregLactAssessment> pregnancy;
    LabRule lab;
    VaccineRule vaccine;
    DoseRangeRule doseRange;
    MonitoringRule monitoring;
    BestPracticeRule_ bestPractice;
    RegimeRule regime;

    SafetyServices services()
    {
        SafetyServices s;
        s.chronicMedDuplicates = &chronicDup;
        s.patientSafetyFlags = &flags;
        s.allergies = &allergy;
        s.renal = &renal;
        s.hepatic = &hepatic;
        s.pediatric = &pediatric;
        s.pedParenteral = &parenteral;
        s.geriatric = &geriatric;
        s.acb = &acb;
        s.pregLact = &pregnancy;
        s.labFlags = &lab;
        s.vaccineSchedule = &vaccine;
        s.doseRange = &doseRange;
        s.chronicMonitoring = &monitoring;
        s.bestPractice = &bestPractice;
        s.regimeOptimiser = &regime;
        return s;
    }
    // How many computations ran in all.
    int calls() const
    {
        return chronicDup.a.calls + flags.a.calls + allergy.a.calls + renal.a.calls + hepatic.a.calls
            + pediatric.a.calls + parenteral.a.calls + geriatric.a.calls + acb.a.calls + pregnancy.a.calls
            + lab.a.calls + vaccine.a.calls + doseRange.a.calls + monitoring.a.calls + bestPractice.a.calls
            + regime.a.calls;
    }
};

} // namespace orvanta::test

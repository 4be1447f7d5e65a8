// One refresh of the medicine list's safety strip for a 20-line prescription with every alert
// section present, the rules answering at once: the sixteen computations, the equality tests
// against the held results, the sections and their signature.
//
// - Unchanged: every rule answers what is held (the common case: most edits change nothing).
// - Changed: every rule answers something new each time, so every result is stored and the
//   sections are handed up.
// Each reports the median and p99 of single flushes in microseconds.

#include "models/patient/saved_patient.h"
#include "services/interaction/drug_safety_checks.h"
#include "services/safety/medicine_safety_strip.h"
#include "services/safety/safety_rule_services.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace orvanta;

namespace {

constexpr int kLines = 20;

// Every rule at once, answering a finding per line; `generation` changes one compared field.
struct Rules final : ChronicMedDuplicateService, AllergyCrossCheckService, DoseRangeService,
                     BestPracticeRuleService, ChronicRegimeOptimiserService, LabFlagService,
                     VaccineScheduleService, ChronicMedMonitoringService
{
    int generation = 0;
    QString tag() const { return QString::number(generation); }

    QList<ChronicMedDuplicateWarning> checkAll(const std::optional<QString> &, const QList<Medicine> &lines,
                                               const QString &) const override
    {
        QList<ChronicMedDuplicateWarning> out;
        for (const Medicine &m : lines)
            out.append({m.genericName, m.genericName + tag(), "repeats"});
        return out;
    }
    QList<AllergyWarning> compute(const QList<Medicine> &lines, const SavedPatient *, const QStringList &) const override
    {
        QList<AllergyWarning> out;
        for (const Medicine &m : lines)
            out.append({m.genericName, "Penicillin" + tag(), "direct", "high", "avoid"});
        return out;
    }
    QList<DoseRangeWarning> compute(const QList<Medicine> &lines) const override
    {
        QList<DoseRangeWarning> out;
        for (const Medicine &m : lines)
            out.append({m.genericName, "above the maximum " + tag(), false});
        return out;
    }
    QList<BestPracticeRule> compute(const QStringList &, const QStringList &names) const override
    {
        QList<BestPracticeRule> out;
        for (const QString &n : names)
            out.append({n + tag(), n});
        return out;
    }
    QList<RegimeOptimisation> compute(const QStringList &names, const QStringList &, const QHash<QString, double> &) const override
    {
        QList<RegimeOptimisation> out;
        for (const QString &n : names)
            out.append({n + tag(), "switch", n});
        return out;
    }
    LabFlagAssessment compute(const SavedPatient &, const QStringList &names) const override
    {
        LabFlagAssessment a;
        for (const QString &n : names)
            a.flags.append({n, n, double(generation), "mg/dL", LabFlagTier::abnormal, "high", LabDeltaArrow::up});
        a.labsExamined = int(names.size());
        return a;
    }
    VaccineAssessment compute(const QList<std::shared_ptr<VaccineRecord>> &, const SavedPatient &) const override
    {
        VaccineAssessment a{.active = true, .ageYears = 70, .ageMonths = 840, .sex = "male"};
        for (int i = 0; i < kLines; ++i)
            a.findings.append({"Vaccine " + QString::number(i) + tag(), VaccineUrgency::due});
        return a;
    }
    ChronicMonitoringAssessment compute(const QList<Medicine> &lines, const SavedPatient *) const override
    {
        ChronicMonitoringAssessment a{.active = true};
        for (const Medicine &m : lines)
            a.findings.append({m.genericName, "rule" + tag(), {"Creatinine", "K"}});
        return a;
    }
};

// The rules over the lines and the patient, each with a finding per line.
template<typename Base, typename Result> struct PerLine final : Base
{
    std::function<Result(const QList<Medicine> &)> make;
    Result compute(const QList<Medicine> &lines, const SavedPatient &) const override { return make(lines); }
};

struct Fixture
{
    Rules rules;
    PerLine<PatientSafetyFlagService, QList<PatientSafetyFlag>> flags;
    PerLine<RenalDoseService, OrganDoseAssessment> renal;
    PerLine<HepaticDoseService, OrganDoseAssessment> hepatic;
    PerLine<PediatricDoseService, PediatricAssessment> pediatric;
    PerLine<PediatricParenteralDoseService, PedParenteralAssessment> parenteral;
    PerLine<GeriatricSafetyService, GeriatricAssessment> geriatric;
    PerLine<AnticholinergicBurdenService, AcbAssessment> acb;
    PerLine<PregnancyLactationService, PregLactAssessment> pregnancy;
    std::unique_ptr<MedicineSafetyStrip> strip;
    int handedUp = 0;

    Fixture()
    {
        const auto tag = [this] { return QString::number(rules.generation); };
        flags.make = [tag](const QList<Medicine> &lines) {
            QList<PatientSafetyFlag> out;
            for (int i = 0; i < lines.size(); ++i)
                out.append({lines[i].genericName + tag(), i % 2 ? "black_box_warning" : "renal_adjustment",
                            SafetyTier::monitor, "flag", "detail"});
            return out;
        };
        const auto organ = [tag](const QList<Medicine> &lines) {
            OrganDoseAssessment a{.stage = OrganStage::moderate};
            for (const Medicine &m : lines)
                a.adjustments.append({m.genericName, "r", "halve " + tag(), false});
            return a;
        };
        renal.make = organ;
        hepatic.make = organ;
        pediatric.make = [tag](const QList<Medicine> &lines) {
            PediatricAssessment a{.active = true, .age = 6, .weight = 20.0};
            for (const Medicine &m : lines)
                a.findings.append({m.genericName, "overdose", "High dose " + tag(), "text"});
            return a;
        };
        parenteral.make = [tag](const QList<Medicine> &lines) {
            PedParenteralAssessment a{.active = true, .age = 6, .weight = 20.0};
            for (const Medicine &m : lines)
                a.findings.append({m.genericName, "iv", "t", "k", "High " + tag()});
            return a;
        };
        geriatric.make = [tag](const QList<Medicine> &lines) {
            GeriatricAssessment a{.active = true, .age = 70};
            for (const Medicine &m : lines)
                a.findings.append({m.genericName, BeersSeverity::avoid, "falls " + tag()});
            return a;
        };
        acb.make = [this](const QList<Medicine> &lines) {
            AcbAssessment a{.active = true, .age = 70, .totalScore = 3 + rules.generation, .risk = AcbRiskLevel::high};
            for (const Medicine &m : lines)
                a.contributors.append({m.genericName, 1, "note"});
            return a;
        };
        pregnancy.make = [tag](const QList<Medicine> &lines) {
            PregLactAssessment a{.state = PregLactState::pregnant, .trimester = PregTrimester::second};
            for (const Medicine &m : lines)
                a.findings.append({m.genericName, "D" + tag(), "L2", false});
            return a;
        };

        SafetyServices s;
        s.chronicMedDuplicates = &rules;
        s.patientSafetyFlags = &flags;
        s.allergies = &rules;
        s.renal = &renal;
        s.hepatic = &hepatic;
        s.pediatric = &pediatric;
        s.pedParenteral = &parenteral;
        s.geriatric = &geriatric;
        s.acb = &acb;
        s.pregLact = &pregnancy;
        s.labFlags = &rules;
        s.vaccineSchedule = &rules;
        s.doseRange = &rules;
        s.chronicMonitoring = &rules;
        s.bestPractice = &rules;
        s.regimeOptimiser = &rules;
        strip = std::make_unique<MedicineSafetyStrip>(MedicineSafetyStrip::Deps{
            .services = s,
            .onSections = [this](const QList<PrescriptionAlertSection> &) { ++handedUp; },
            .afterFrame = [](std::function<void()> f) { f(); }});

        SafetyInputs in;
        for (int i = 0; i < kLines; ++i) {
            Medicine m;
            m.id = QString::number(i);
            m.name = "Brand " + QString::number(i) + " 500 mg";
            m.genericName = "Generic " + QString::number(i);
            m.dosage = "1+0+1";
            in.medicines.append(m);
        }
        auto patient = std::make_shared<SavedPatient>("pt-1", "P", QDateTime::currentDateTime(), false);
        patient->chronicConditions = QStringList{"Diabetes", "CKD"};
        in.patient = patient;
        in.diagnoses = {"Hypertension", "Diabetes"};
        in.allergens = {"Penicillin"};
        strip->start(in);
        strip->recomputeAll();
    }
};

void report(benchmark::State &state, std::vector<double> &micros)
{
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void flushes(benchmark::State &state, bool changing)
{
    Fixture f;
    if (f.strip->sections().size() != 16)
        state.SkipWithError("not every section is present");
    std::vector<double> micros;
    for (auto _ : state) {
        if (changing)
            ++f.rules.generation;
        const auto start = std::chrono::steady_clock::now();
        f.strip->flush();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    report(state, micros);
    state.counters["handed_up"] = f.handedUp;
}

void BM_FlushUnchanged(benchmark::State &state) { flushes(state, false); }
void BM_FlushEverythingChanged(benchmark::State &state) { flushes(state, true); }

} // namespace

BENCHMARK(BM_FlushUnchanged)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_FlushEverythingChanged)->Unit(benchmark::kMicrosecond)->Iterations(2000);

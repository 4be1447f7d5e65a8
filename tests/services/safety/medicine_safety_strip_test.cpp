// The safety strip over fake engines and rules: which checks a change of the lines starts and
// with which drugs, how many computations a refresh runs, the debounce (timer driven by hand),
// the equality tests that keep unchanged findings, and the sections handed up.
#include "services/safety/safety_fakes.h"

#include "models/patient/saved_patient.h"
#include "services/safety/alert_sections.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace std::chrono_literals;

namespace orvanta::test {
namespace {

Medicine line(const QString &id, const QString &generic, const QString &dosage = "1+0+1")
{
    Medicine m;
    m.id = id;
    m.name = "Brand " + id;
    m.genericName = generic;
    m.dosage = dosage;
    return m;
}

std::shared_ptr<const SavedPatient> patient(const QString &id)
{
    auto p = std::make_shared<SavedPatient>(id, "P", QDateTime(QDate(2026, 1, 1), QTime(9, 0)), false);
    p->chronicConditions = QStringList{"Diabetes"};
    return p;
}

class MedicineSafetyStripTest : public ::testing::Test
{
protected:
    std::chrono::milliseconds now{0};
    QStringList log;
    FakeInteractions interactions{&log};
    FakeDuplicates duplicates{&log};
    FakeRules rules;
    QList<std::function<void()>> frames;
    QList<QList<PrescriptionAlertSection>> handedUp;
    QStringList messages;
    ManualTimer *timer = nullptr;
    std::unique_ptr<MedicineSafetyStrip> strip;
    std::shared_ptr<const SavedPatient> thePatient = patient("pt-1");

    void make()
    {
        SafetyServices services = rules.services();
        services.interactions = &interactions;
        services.duplicates = &duplicates;
        strip = std::make_unique<MedicineSafetyStrip>(MedicineSafetyStrip::Deps{
            .services = services,
            .onSections = [this](const QList<PrescriptionAlertSection> &s) { handedUp.append(s); },
            .notify = [this](const QString &m) { messages.append(m); },
            .makeTimer =
                [this] {
                    auto t = std::make_unique<ManualTimer>(&now);
                    timer = t.get();
                    return std::unique_ptr<RefreshTimer>(std::move(t));
                },
            .afterFrame = [this](std::function<void()> f) { frames.append(std::move(f)); }});
    }

    SafetyInputs inputs(QList<Medicine> lines)
    {
        return {.medicines = std::move(lines), .patient = thePatient, .allergens = {"Penicillin"}, .diagnoses = {"HTN"}};
    }

    void runFrames()
    {
        while (!frames.isEmpty())
            frames.takeFirst()();
    }

    void advance(std::chrono::milliseconds by)
    {
        now += by;
        timer->advanceTo(now);
        runFrames();
    }

    // A strip already started on `lines`, its first checks and computations done and forgotten.
    void startedOn(QList<Medicine> lines)
    {
        make();
        strip->start(inputs(std::move(lines)));
        runFrames();
        log.clear();
    }
};

TEST_F(MedicineSafetyStripTest, EachChangeStartsTheChecksItNeedsWithTheRightDrugs)
{
    const Medicine a = line("1", "Amlodipine"), b = line("2", "Losartan"), c = line("3", "Metformin"),
                   d = line("4", "Aspirin"), b2 = line("5", "losartan 50 mg");
    struct Case
    {
        const char *change;
        QList<Medicine> before;
        std::function<SafetyInputs(SafetyInputs)> after;
        QStringList checks;
    };
    const auto lines = [](QList<Medicine> l) { return [l](SafetyInputs in) { in.medicines = l; return in; }; };
    const Case cases[] = {
        {"one drug added", {a, b}, lines({a, b, c}),
         {"interactions.checkOnDrugAdd(Amlodipine,Losartan,Metformin)",
          "duplicates.checkOnDrugAdd(Amlodipine,Losartan,Metformin)"}},
        {"two drugs added at once", {a, b}, lines({a, b, c, d}),
         {"interactions.checkAll(Amlodipine,Losartan,Metformin,Aspirin)",
          "duplicates.checkAll(Amlodipine,Losartan,Metformin,Aspirin)"}},
        {"a drug removed", {a, b, c}, lines({a, c}),
         {"interactions.reset", "duplicates.reset", "interactions.checkAll(Amlodipine,Metformin)",
          "duplicates.checkAll(Amlodipine,Metformin)"}},
        // The inserted drug is the new one, not the line that happens to be last.
        {"a drug inserted above the last", {a, b}, lines({a, c, b}),
         {"interactions.checkOnDrugAdd(Amlodipine,Losartan,Metformin)",
          "duplicates.checkOnDrugAdd(Amlodipine,Losartan,Metformin)"}},
        // No generic key goes, yet the duplicate pair of the two lines must.
        {"one of two same-generic lines deleted", {a, b, b2}, lines({a, b}),
         {"interactions.reset", "duplicates.reset", "interactions.checkAll(Amlodipine,Losartan)",
          "duplicates.checkAll(Amlodipine,Losartan)"}},
        {"a dose edited", {a, b}, lines({a, line("2", "Losartan", "1+0+0")}), {}},
        {"the allergens changed", {a, b},
         [](SafetyInputs in) {
             in.allergens = QStringList{"Sulfa"};
             return in;
         },
         {}},
        {"the patient changed", {a, b},
         [](SafetyInputs in) {
             in.patient = patient("pt-2");
             return in;
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        startedOn(c.before);
        const int before = rules.calls();
        strip->setInputs(c.after(inputs(c.before)));
        advance(180ms);
        EXPECT_EQ(log, c.checks);
        EXPECT_EQ(rules.calls() - before, 16) << "one refresh runs every computation once";
    }
    EXPECT_EQ(rules.allergy.lastAllergens, QStringList{"Penicillin"});
}

TEST_F(MedicineSafetyStripTest, StartChecksEveryPairOnceThenNothingWithoutAChange)
{
    make();
    strip->start(inputs({line("1", "Amlodipine"), Medicine::note("n"), line("2", "Losartan")}));
    EXPECT_EQ(rules.calls(), 0) << "nothing before the first frame";
    runFrames();
    EXPECT_EQ(log, (QStringList{"interactions.checkAll(Amlodipine,Losartan)", "duplicates.checkAll(Amlodipine,Losartan)"}))
        << "note lines never reach a check";
    EXPECT_EQ(rules.calls(), 16);
    ASSERT_EQ(handedUp.size(), 1) << "the first frame hands up even an empty list";
    EXPECT_TRUE(handedUp.first().isEmpty());

    strip->setInputs(strip->inputs());
    EXPECT_FALSE(strip->refreshPending());
}

TEST_F(MedicineSafetyStripTest, ABurstRefreshesOnceAfterTheLastChangeLongerWhileSearching)
{
    startedOn({line("1", "Amlodipine")});
    const int start = rules.calls();
    auto edit = [this](const QString &dose) { strip->setInputs(inputs({line("1", "Amlodipine", dose)})); };

    edit("1+0+0");
    advance(100ms);
    edit("1+1+0");
    advance(100ms);
    edit("1+1+1");
    advance(179ms);
    EXPECT_EQ(rules.calls(), start);
    advance(1ms);
    EXPECT_EQ(rules.calls(), start + 16);

    strip->setSearchOverlayOpen(true);
    edit("2+0+0");
    advance(449ms);
    EXPECT_EQ(rules.calls(), start + 16);
    advance(1ms);
    EXPECT_EQ(rules.calls(), start + 32);

    // Closing the search refreshes at once and leaves nothing pending.
    strip->setInputs(inputs({line("1", "Amlodipine"), line("2", "Losartan")}));
    advance(200ms);
    strip->setSearchOverlayOpen(false);
    runFrames();
    EXPECT_EQ(rules.calls(), start + 48);
    EXPECT_FALSE(strip->refreshPending());
    EXPECT_EQ(log, (QStringList{"interactions.checkOnDrugAdd(Amlodipine,Losartan)",
                                "duplicates.checkOnDrugAdd(Amlodipine,Losartan)"}));

    // A strip removed with a refresh pending computes nothing more.
    edit("0+0+1");
    strip.reset();
    EXPECT_EQ(rules.calls(), start + 48);
}

TEST_F(MedicineSafetyStripTest, AnEqualResultKeepsTheHeldOneAndADifferentOneReplacesIt)
{
    rules.monitoring.a.answer = {.active = true, .headline = "Check", .findings = {{.drug = "Metformin", .ruleKey = "b12", .tests = {"B12"}}}};
    rules.geriatric.a.answer = {.active = true, .age = kUnknownNumber, .findings = {}};
    startedOn({line("1", "Metformin")});
    QSignalSpy changed(strip.get(), &MedicineSafetyStrip::resultChanged);

    rules.monitoring.a.answer.headline = "Check again";
    strip->flush();
    runFrames();
    QStringList names;
    for (const auto &args : changed)
        names.append(args.at(0).toString());
    EXPECT_FALSE(names.contains("chronic_monitor")) << "a headline alone is no change";
    EXPECT_EQ(strip->results().chronicMonitoring.headline, "Check");
    EXPECT_TRUE(names.contains("geriatric")) << "an unknown age never equals itself";

    changed.clear();
    rules.monitoring.a.answer.findings[0].tests = QStringList{"B12", "CBC"};
    strip->flush();
    names.clear();
    for (const auto &args : changed)
        names.append(args.at(0).toString());
    EXPECT_TRUE(names.contains("chronic_monitor"));
    EXPECT_EQ(strip->results().chronicMonitoring.headline, "Check again");
}

// A failing rule keeps its last result; the other rules and later refreshes go on.
struct ThrowingRenal final : RenalDoseService
{
    OrganDoseAssessment compute(const QList<Medicine> &, const SavedPatient &) const override
    {
        throw std::runtime_error("rule table missing");
    }
};

TEST_F(MedicineSafetyStripTest, AFailingRuleLeavesTheOthersRunning)
{
    ThrowingRenal renal;
    SafetyServices services = rules.services();
    services.renal = &renal;
    strip = std::make_unique<MedicineSafetyStrip>(MedicineSafetyStrip::Deps{
        .services = services, .afterFrame = [this](std::function<void()> f) { frames.append(std::move(f)); }});
    rules.doseRange.a.answer = {{.drug = "Metformin", .message = "high"}};
    strip->start(inputs({line("1", "Metformin")}));
    runFrames();
    EXPECT_EQ(strip->results().doseRange.size(), 1);
    EXPECT_EQ(rules.regime.a.calls, 1) << "the rules after the failing one ran";
    strip->flush();
    EXPECT_EQ(rules.regime.a.calls, 2);
}

TEST_F(MedicineSafetyStripTest, WithoutAPatientOnlyLineAndDiagnosisRulesStay)
{
    rules.renal.a.answer = {.stage = OrganStage::moderate, .adjustments = {{.drugName = "Metformin"}}};
    rules.doseRange.a.answer = {{.drug = "Metformin", .message = "high"}};
    rules.bestPractice.a.answer = {{.id = "bp1"}};
    rules.lab.a.answer = {.flags = {{.labKey = "egfr", .label = "eGFR", .value = 40}}, .labsExamined = 3};
    startedOn({line("1", "Metformin")});
    EXPECT_EQ(rules.regime.lastLabs.value("eGFR"), 40) << "lab values reach the regime suggestions by label";
    EXPECT_EQ(rules.regime.a.calls, 2) << "lab flags changed: the suggestions ran again at once";

    SafetyInputs noPatient = inputs({line("1", "Metformin")});
    noPatient.patient = nullptr;
    noPatient.allergens.clear();
    strip->setInputs(noPatient);
    advance(180ms);
    EXPECT_TRUE(strip->results().renal.adjustments.isEmpty());
    EXPECT_EQ(strip->results().renal.stage, OrganStage::unknown);
    EXPECT_TRUE(strip->results().labFlags.flags.isEmpty());
    EXPECT_EQ(alert_sections::signature(handedUp.last()), "dose_range:1:false|best_practice:1:false");
}

TEST_F(MedicineSafetyStripTest, SectionsLeaveInPriorityOrderWithTheirCountsOnlyWhenChanged)
{
    rules.flags.a.answer = {{.drug = "A", .kind = "contraindication", .tier = SafetyTier::contraindicated},
                            {.drug = "B", .kind = "black_box_warning", .tier = SafetyTier::monitor},
                            {.drug = "C", .kind = "renal_adjustment", .tier = SafetyTier::monitor}};
    rules.vaccine.a.answer = {.active = true, .findings = {{.vaccineName = "BCG"}}};
    rules.pediatric.a.answer = {.active = true, .findings = {{.drugName = "A"}}};
    rules.parenteral.a.answer = {.active = true, .findings = {{.drugName = "A"}}};
    rules.renal.a.answer = {.stage = OrganStage::normal, .adjustments = {{.drugName = "A"}}};
    rules.lab.a.answer = {.missingBaselines = {"HbA1c"}};
    rules.allergy.a.answer = {{.drug = "A", .allergen = "x"}, {.drug = "B", .allergen = "y"}};
    startedOn({line("1", "A")});

    ASSERT_EQ(handedUp.size(), 1);
    EXPECT_EQ(alert_sections::signature(handedUp.last()),
              "contraindicated:2:false|allergy:2:false|safety:1:false|pediatric:2:false|lab:0:false|"
              "renal:1:false|vaccine:1:false");
    EXPECT_EQ(handedUp.last().first().title, "Contraindicated");
    EXPECT_EQ(handedUp.last().first().accent, 0xFFB71C1Cu);

    // Same ids and counts, other texts: nothing handed up.
    rules.renal.a.answer.adjustments[0].advice = "halve";
    strip->flush();
    EXPECT_EQ(handedUp.size(), 1);

    rules.allergy.a.answer.removeLast();
    rules.flags.a.answer.clear();
    rules.vaccine.a.answer = {};
    rules.pediatric.a.answer = {};
    rules.parenteral.a.answer = {};
    rules.lab.a.answer = {};
    strip->flush();
    ASSERT_EQ(handedUp.size(), 2);
    EXPECT_EQ(alert_sections::signature(handedUp.last()), "allergy:1:false|renal:1:false");

    EXPECT_EQ(alert_sections::priorityOf("vaccine"), 15);
    EXPECT_EQ(alert_sections::priorityOf("unknown"), 16);
}

} // namespace
} // namespace orvanta::test

// The alert chips above the footer (gender, follow-up, lab monitoring) and the medicine alert
// chips' coordinator (damped sections, the AI chip last, one preparation at a time).
#include "services/prescription/medicine_alert_coordinator.h"
#include "services/prescription/prescription_alert_overlay.h"
#include "services/prescription/prescription_workspace_state.h"

#include <QCoro/QCoroFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace std::chrono_literals;
using Chip = PrescriptionAlertOverlay::Chip;

namespace {

class FakeMonitoring : public ChronicMedMonitoringService
{
public:
    QList<ChronicMonitoringFinding> findings;
    bool fail = false;
    ChronicMonitoringAssessment compute(const QList<Medicine> &drugs, const SavedPatient *) const override
    {
        if (fail)
            throw std::runtime_error("no knowledge base");
        if (drugs.isEmpty())
            return {};
        return {true, "Monitoring", findings};
    }
};

Medicine line(const QString &id, const QString &name, const QString &kind = "medicine")
{
    Medicine m;
    m.id = id;
    m.name = name;
    m.entryKind = kind;
    return m;
}

class AlertOverlayTest : public ::testing::Test
{
protected:
    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return false; }}};
    FakeMonitoring monitoring;
    PrescriptionAlertOverlay overlay{{.state = state, .monitoring = &monitoring, .fade = 0ms, .labShown = 1h}};

    void patient(const QString &name, const QString &gender, const QString &id = "P1")
    {
        state.setPatientInfo(PrescriptionPatientInfo(name, "40 Y", gender, "2026-03-14", id));
    }
    bool hiddenSoon(Chip chip)
    {
        return QTest::qWaitFor([&] { return !overlay.visible(chip); }, 2000);
    }
};

TEST_F(AlertOverlayTest, GenderChipFollowsTheSexUntilClosed)
{
    patient("Rahim", "");
    EXPECT_TRUE(overlay.visible(Chip::gender)) << "unknown sex is not taken for Male";
    EXPECT_EQ(overlay.text(Chip::gender), PrescriptionAlertOverlay::kGenderText);
    for (const QString unknown : {"unknown", "n/a", "—", "-", "  "}) {
        patient("Rahim", unknown);
        EXPECT_TRUE(overlay.visible(Chip::gender)) << unknown.toStdString();
    }
    patient("Rahim", "Female");
    EXPECT_FALSE(overlay.visible(Chip::gender)) << "a chosen sex lowers it at once";
    patient("Rahim", "");
    EXPECT_TRUE(overlay.visible(Chip::gender));

    overlay.close(Chip::gender);
    EXPECT_TRUE(overlay.fading(Chip::gender));
    ASSERT_TRUE(hiddenSoon(Chip::gender));
    patient("Rahim Uddin", "unknown");
    EXPECT_FALSE(overlay.visible(Chip::gender)) << "closed: stays away for this patient";

    patient("Karim", "", "P2");
    EXPECT_TRUE(overlay.visible(Chip::gender)) << "another patient starts afresh";
    overlay.takeAction(Chip::gender);
    EXPECT_FALSE(overlay.visible(Chip::gender));
    overlay.refreshGender();
    EXPECT_TRUE(overlay.visible(Chip::gender)) << "the action does not dismiss: still unknown after the dialog";
}

TEST_F(AlertOverlayTest, FollowUpChipAfterASaveWithoutFollowUpAndDismissIsRemembered)
{
    patient("Rahim", "Male");
    state.setFollowUpItems({"Review in 7 days"});
    overlay.afterSave();
    EXPECT_FALSE(overlay.visible(Chip::followUp));

    state.setFollowUpItems({});
    overlay.afterSave();
    EXPECT_TRUE(overlay.visible(Chip::followUp));
    EXPECT_EQ(overlay.shownChips(), QList<Chip>{Chip::followUp});
    overlay.close(Chip::followUp);
    ASSERT_TRUE(hiddenSoon(Chip::followUp));
    overlay.afterSave();
    EXPECT_FALSE(overlay.visible(Chip::followUp)) << "dismissed for this workspace";

    state.setPatientInfo(PrescriptionPatientInfo("Karim", "30 Y", "Male", "2026-03-14", "P2"));
    overlay.afterSave();
    EXPECT_TRUE(overlay.visible(Chip::followUp)) << "reset for the next patient";
}

TEST_F(AlertOverlayTest, LabChipNamesTheFirstDueFindingAndHowManyMore)
{
    patient("Rahim", "Male");
    state.setFollowUpItems({"x"});
    monitoring.findings = {{"Methotrexate", "", {"CBC", "LFT", "Creatinine"}, ChronicMonitoringUrgency::baseline, ""},
                           {"Lithium", "", {"Lithium level"}, ChronicMonitoringUrgency::overdue, ""},
                           {"Amlodipine", "", {"Lipids"}, ChronicMonitoringUrgency::due, ""},
                           {"Metformin", "", {"HbA1c"}, ChronicMonitoringUrgency::overdue, ""}};

    state.setMedicines({line("n1", "Drink water", "note")});
    overlay.afterSave();
    EXPECT_FALSE(overlay.visible(Chip::lab)) << "instruction lines only: no drug to monitor";

    state.setMedicines({line("m1", "Methotrexate"), line("m2", "Lithium")});
    overlay.afterSave();
    EXPECT_EQ(overlay.text(Chip::lab), "Lab monitoring due: CBC + LFT + Creatinine (Methotrexate) +2 more");

    monitoring.findings = {{"Lithium", "", {"Lithium level"}, ChronicMonitoringUrgency::overdue, ""}};
    overlay.afterSave();
    EXPECT_EQ(overlay.text(Chip::lab), "Lab monitoring due: Lithium level (Lithium)") << "a new save replaces it";

    monitoring.findings = {{"Amlodipine", "", {"Lipids"}, ChronicMonitoringUrgency::due, ""}};
    overlay.close(Chip::lab);
    ASSERT_TRUE(hiddenSoon(Chip::lab));
    overlay.afterSave();
    EXPECT_FALSE(overlay.visible(Chip::lab)) << "routine findings raise nothing";

    monitoring.fail = true;
    overlay.afterSave();
    EXPECT_FALSE(overlay.visible(Chip::lab)) << "a failing rule set shows nothing and does not throw";
}

TEST_F(AlertOverlayTest, ChipsStackInOrderAndTheLabChipFadesByItself)
{
    PrescriptionAlertOverlay quick{{.state = state, .monitoring = &monitoring, .fade = 0ms, .labShown = 0ms}};
    patient("Rahim", "");
    state.setMedicines({line("m1", "Lithium")});
    monitoring.findings = {{"Lithium", "", {"Lithium level"}, ChronicMonitoringUrgency::overdue, ""}};
    quick.afterSave();
    EXPECT_EQ(quick.shownChips(), (QList<Chip>{Chip::gender, Chip::followUp, Chip::lab}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !quick.visible(Chip::lab); }, 2000));
    EXPECT_TRUE(quick.text(Chip::lab).isEmpty());
    EXPECT_EQ(quick.shownChips(), (QList<Chip>{Chip::gender, Chip::followUp}));
}

// ---- the medicine alert chips ------------------------------------------------------------

class FakeAgent : public VantrelAgent
{
public:
    std::optional<AgentPreparation> cache;
    int prepares = 0;
    QStringList lastComplaints;
    std::optional<AgentPreparation> bestCacheForPatient(const QString &id) const override
    {
        return id == "P1" ? cache : std::nullopt;
    }
    QCoro::Task<QDate> resolvePrepDateForPatient(QString) override { co_return QDate(2026, 3, 14); }
    QCoro::Task<void> prepareForPatient(QString, QDate, QStringList complaints, QStringList) override
    {
        ++prepares;
        lastComplaints = complaints;
        gate = std::make_shared<QPromise<void>>();
        gate->start();
        auto released = gate->future();
        co_await released;
        cache = AgentPreparation{.redFlags = 1, .differentials = 3};
    }
    void finish()
    {
        if (gate)
            gate->finish();
    }

    std::shared_ptr<QPromise<void>> gate;
};

PrescriptionAlertSection section(const QString &id, int count)
{
    return {id, id.toUpper(), 0xFFB91C1C, 0xFFFEE2E2, count, false};
}

QStringList ids(const QList<PrescriptionAlertSection> &s)
{
    QStringList out;
    for (const auto &x : s)
        out.append(x.id + ":" + QString::number(x.count));
    return out;
}

TEST(MedicineAlertCoordinatorTest, BurstsReachTheChipsOnceAndTheAiChipIsLast)
{
    FakeAgent agent;
    MedicineAlertCoordinator c({.patientId = "P1", .agent = &agent, .debounce = 30ms}, {});
    EXPECT_EQ(ids(c.sections()), QStringList{"ai_suggestions:0"}) << "no findings: the AI chip alone";

    QSignalSpy changes(&c, &MedicineAlertCoordinator::changed);
    c.setSections({section("allergy", 1)});
    c.setSections({section("allergy", 1), section("renal", 2)});
    c.setSections({section("allergy", 1), section("renal", 2)}); // the same again: nothing new
    EXPECT_EQ(ids(c.sections()), QStringList{"ai_suggestions:0"}) << "damped";
    ASSERT_TRUE(changes.wait(2000));
    QTest::qWait(60);
    EXPECT_EQ(changes.size(), 1) << "one change for the burst";
    EXPECT_EQ(ids(c.sections()), (QStringList{"allergy:1", "renal:2", "ai_suggestions:0"}));

    agent.cache = AgentPreparation{.redFlags = 2, .differentials = 1, .nextQuestions = 3, .interactionRisks = 1};
    Q_EMIT agent.patientAlert("P2");
    EXPECT_EQ(changes.size(), 1) << "another patient's event changes nothing";
    Q_EMIT agent.patientAlert("P1");
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(ids(c.sections()).last(), "ai_suggestions:7") << "the total of the seven lists";
}

TEST(MedicineAlertCoordinatorTest, OnePreparationAtATimeAndNoneAfterTheCoordinatorWent)
{
    FakeAgent agent;
    auto c = std::make_unique<MedicineAlertCoordinator>(
        MedicineAlertCoordinator::Deps{.patientId = "P1",
                                       .agent = &agent,
                                       .diagnoses = [] { return QStringList{"Dengue fever"}; },
                                       .complaints = [] { return QStringList{"Fever"}; }},
        QList<PrescriptionAlertSection>{});
    auto first = c->prepare();
    auto second = c->prepare();
    QTest::qWaitFor([&] { return agent.prepares > 0; }, 1000);
    EXPECT_TRUE(c->preparing());
    EXPECT_EQ(agent.prepares, 1);
    EXPECT_EQ(agent.lastComplaints, QStringList{"Fever"});
    agent.finish();
    QTest::qWaitFor([&] { return !c->preparing(); }, 1000);
    EXPECT_FALSE(c->preparing());
    EXPECT_EQ(c->sections().last().count, 4);

    auto third = c->prepare();
    QTest::qWaitFor([&] { return agent.prepares == 2; }, 1000);
    c.reset();
    agent.finish(); // resumes into a coordinator that is gone: nothing happens
    QTest::qWait(10);
}

} // namespace

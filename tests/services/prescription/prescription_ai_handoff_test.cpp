// Results of the chat assistant, the AI tools and the scribe come back into the prescription
// they were asked for, only add, and are dropped once the workspace is gone or holds another
// patient.
#include "scribe_fixture_catalogue.h"

#include "services/prescription/prescription_ai_handoff.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/scribe_section_inserter.h"

#include "support/test_support.h"

#include <QCoro/QCoroSignal>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::test;

namespace {

// Answers some time after it was opened, as a real assistant would after the doctor chose.
class DelayedChat : public ScrivetChat
{
public:
    std::optional<ScrivetChatRequest> request;
    QCoro::Task<void> show(ScrivetChatRequest r) override
    {
        request = std::move(r);
        co_return;
    }
    void answerLater(std::function<void()> answer, int ms)
    {
        QTimer::singleShot(ms, [answer] { answer(); });
    }
};

class FakeAiTools : public AiToolsLauncher
{
public:
    QVariantMap patient;
    std::function<bool(QVariantMap)> onResult;
    QCoro::Task<void> open(QVariantMap p, std::function<bool(QVariantMap)> r) override
    {
        patient = p;
        onResult = r;
        co_return;
    }
};

class AiHandoffTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrescriptionPatientInfo::OptionalFields opt;
        opt.internalPatientId = QString("1001");
        state->setPatientInfo(PrescriptionPatientInfo("Rahim Uddin", "40 Y", "Male", "2026-03-14", "P1", opt));
        state->setAdvice({"Drink plenty of water"});
    }

    std::unique_ptr<PrescriptionWorkspaceState> state = std::make_unique<PrescriptionWorkspaceState>(
        PrescriptionWorkspaceState::Deps{.meaningfulContent = [](const QJsonObject &) { return false; }});
    FixtureClinicalCatalogue catalogue;
    FixtureInvestigationCatalogue tests;
    ScribeSectionInserter inserter{{.catalogue = &catalogue, .investigations = &tests}};
    DelayedChat chat;
    FakeAiTools aiTools;
    QStringList said;
    std::unique_ptr<PrescriptionAiHandoff> handoff = std::make_unique<PrescriptionAiHandoff>(
        PrescriptionAiHandoff::Deps{.state = *state,
                                    .inserter = inserter,
                                    .chat = &chat,
                                    .aiTools = &aiTools,
                                    .scribe = nullptr,
                                    .notify = [this](QString text, QString, int) { said.append(text); }});
};

TEST_F(AiHandoffTest, ChatInsertsAddOnlyWhatIsNew)
{
    run(handoff->openChat());
    ASSERT_TRUE(chat.request);
    EXPECT_EQ(chat.request->patientId, "P1");
    const auto live = chat.request->liveContext();
    ASSERT_TRUE(live);
    EXPECT_EQ(live->advice, QStringList{"Drink plenty of water"});

    chat.request->callbacks.insertAdvice({" drink PLENTY of water ", "", "Rest", "rest", "Paracetamol if fever"});
    EXPECT_EQ(state->adviceLines(), (QStringList{"Drink plenty of water", "Rest", "Paracetamol if fever"}));

    state->updateClinicalText("investigation", "X-ray chest PA view (typed)");
    chat.request->callbacks.insertInvestigations({"LOINC 2345-7: glucose", "serum creatinine"});
    const auto items = *state->clinicalData().investigationData;
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]["loincCode"], "2345-7");
    EXPECT_EQ(items[1]["category"], "Biochemistry");
    EXPECT_EQ(state->clinicalData().investigation, "X-ray chest PA view (typed)\n• Glucose\n• Serum Creatinine")
        << "the typed text stays";
}

TEST_F(AiHandoffTest, AChatInsertForAPatientNoLongerOpenLandsNowhere)
{
    run(handoff->openChat());
    ASSERT_TRUE(chat.request);
    const auto callbacks = chat.request->callbacks;
    bool answered = false;
    chat.answerLater(
        [&] {
            callbacks.insertAdvice({"Take rest for 3 days"});
            callbacks.insertInvestigations({"CBC"});
            answered = true;
        },
        50);
    // Meanwhile the doctor opens another patient in the same workspace.
    state->resetForNextPatient();
    state->setPatientInfo(PrescriptionPatientInfo("Karim Mia", "30 Y", "Male", "2026-03-14", "P2"));
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_TRUE(state->adviceLines().isEmpty()) << "Karim's prescription got Rahim's advice";
    EXPECT_FALSE(state->clinicalData().investigationData.has_value());

    // The same name typed again with the ids back is Rahim again: accepted.
    PrescriptionPatientInfo::OptionalFields opt;
    opt.internalPatientId = QString("1001");
    state->setPatientInfo(PrescriptionPatientInfo("Rahim Uddin", "40 Y", "Male", "2026-03-14", "P1", opt));
    callbacks.insertAdvice({"Take rest for 3 days"});
    EXPECT_EQ(state->adviceLines(), QStringList{"Take rest for 3 days"});
}

TEST_F(AiHandoffTest, CallbacksAreWithdrawnWhenTheWorkspaceGoes)
{
    run(handoff->openChat());
    const auto callbacks = chat.request->callbacks;
    const auto liveContext = chat.request->liveContext;
    run(handoff->openAiTools());
    const auto onResult = aiTools.onResult;

    handoff.reset();
    callbacks.insertAdvice({"Rest"});
    EXPECT_EQ(state->adviceLines(), QStringList{"Drink plenty of water"});
    EXPECT_FALSE(liveContext());
    EXPECT_FALSE(onResult({{"report", "Likely AF"}})) << "the dialog is not told it was inserted";

    state.reset();
    callbacks.insertInvestigations({"CBC"}); // the state is gone too: no crash, nothing
}

TEST_F(AiHandoffTest, AiToolsReportsBecomeExaminationBlocks)
{
    run(handoff->openAiTools());
    EXPECT_EQ(aiTools.patient["patient_id"], "P1");
    EXPECT_EQ(aiTools.patient["internal_patient_id"], "1001");
    state->updateClinicalText("examination", "BP 120/80");
    EXPECT_FALSE(aiTools.onResult({{"report", QVariant()}})) << "no report: nothing changes, the dialog stays";
    EXPECT_TRUE(aiTools.onResult({{"report", "Likely AF\nConsider anticoagulation"}}));
    EXPECT_TRUE(aiTools.onResult({{"report", "Likely AF\nConsider anticoagulation"}}));
    EXPECT_EQ(state->clinicalData().examination.count("• AI ANALYSIS: Likely AF"), 2);
    EXPECT_TRUE(state->clinicalData().examination.startsWith("BP 120/80\n\n"));
    EXPECT_EQ(said.count(PrescriptionAiHandoff::kAiInserted), 2);
}

TEST_F(AiHandoffTest, ScribeSectionsKeepTheExaminationsTypedTextAndBlocks)
{
    state->updateClinicalText("examination", "BP 120/80");
    handoff->insertClinicalToolResult("CURB-65: 1");
    auto callbacks = handoff->scribeCallbacks();
    callbacks.insertSection("examination", "Pallor present");
    callbacks.insertSection("chiefComplaint", "Fever for 2 days");
    const QString exam = QString(state->clinicalData().examination).remove(QChar(0x200B));
    EXPECT_EQ(exam, "BP 120/80\n\nPallor present\n\nClinical Scores:\n• CURB-65: 1");
    EXPECT_EQ(state->examinationToolResults(), QStringList{"CURB-65: 1"});
    EXPECT_EQ(state->clinicalData().chiefComplaint, "• Fever - 2 Day(s)");
}

} // namespace

namespace {

class FixedResolver : public ScribeMedicineResolver
{
public:
    Medicine build(const ScribeMedicationInsert &insert) const override
    {
        Medicine m;
        m.id = "scribe_" + insert.drugName;
        m.name = insert.displayName();
        return m;
    }
};

TEST(AiHandoffScribeTest, StructuredFieldsAndHeardMedicationsComeBack)
{
    PrescriptionWorkspaceState state({.meaningfulContent = [](const QJsonObject &) { return false; }});
    state.setPatientInfo(PrescriptionPatientInfo("Rahim Uddin", "40 Y", "Male", "2026-03-14", "P1"));
    state.updateClinicalText("examination", "BP 120/80");
    FixtureClinicalCatalogue catalogue;
    ScribeSectionInserter inserter({.catalogue = &catalogue});
    FixedResolver resolver;
    QStringList said;
    PrescriptionAiHandoff handoff({.state = state,
                                   .inserter = inserter,
                                   .medicines = &resolver,
                                   .notify = [&](QString text, QString, int) { said.append(text); }});
    auto callbacks = handoff.scribeCallbacks();
    callbacks.insertStructured({{"examination", "", "Pallor present", "", ""}, {"diagnosis", "", "Dengue fever", "", ""}});
    EXPECT_TRUE(QString(state.clinicalData().examination).remove(QChar(0x200B)).startsWith("BP 120/80\n\nPallor present"));
    EXPECT_EQ(state.clinicalData().diagnosis, "Dengue fever (1D20)");

    callbacks.insertMedications({{"Napa", "500 mg", "", "", "", "", "", ""}});
    callbacks.insertMedications({{"Fexo", "120 mg", "", "", "", "", "", ""}, {"Omeprazole", "", "", "", "", "", "", ""}});
    ASSERT_EQ(state.medicines().size(), 3);
    EXPECT_EQ(state.medicines().at(0).name, "Napa 500 mg");
    EXPECT_EQ(state.medicines().at(2).name, "Omeprazole");
    EXPECT_EQ(said, (QStringList{"Added 1 medicine to prescription", "Added 2 medicines to prescription"}));
}

} // namespace

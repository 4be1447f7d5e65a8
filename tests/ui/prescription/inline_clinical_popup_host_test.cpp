// The inline popup host: which editor a section key opens, what it starts from, where each of
// its changes lands in the prescription, and how its closing and width reports reset the open
// section. Editors are fakes that keep the request they were built with.
#include "widgets/prescription/inline_clinical_popup_host.h"

#include "models/referral/referral_selection.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/workspace_panel_state.h"
#include "widgets/clinical/sections/clinical_picker_launcher.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

using K = InlineEditorKind;

class FakeEditors : public InlineSectionEditors
{
public:
    QList<InlineEditorRequest> made;
    QWidget *make(InlineEditorRequest request, QWidget *parent) override
    {
        made.append(request);
        auto *w = new QWidget(parent);
        w->setObjectName(QStringLiteral("fakeEditor"));
        return w;
    }
};

class FakePatients : public ClinicalPatientRecords
{
public:
    std::optional<double> height(const QString &id) const override
    {
        return id == "P1" ? std::optional(162.0) : std::nullopt;
    }
    std::optional<double> weight(const QString &) const override { return std::nullopt; }
    void updateVitals(const QString &, std::optional<double>, std::optional<double>) override {}
    QList<DiagnosisEntry> diagnosisHistory(const QString &) const override { return {}; }
};

const QVariantMap kOtNote{{"name", "Appendicectomy"}, {"details", QVariantMap{{"ot_procedure", "Appendicectomy"}}}};

class InlineClinicalPopupHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        state = std::make_unique<PrescriptionWorkspaceState>(
            PrescriptionWorkspaceState::Deps{.meaningfulContent = [](const QJsonObject &) { return true; }});
        state->setPatientInfo(PrescriptionPatientInfo("Rahima Khatun", "34 Y", "Female", "2026-03-14", "P1"));
        ClinicalData d;
        d.chiefComplaintData = ClinicalEntryList{{{"name", "Fever"}}, {{"value", "2 days"}}};
        d.historyData = ClinicalEntryList{{{"name", "Hypertension"}, {"forField", "general"}},
                                          {{"name", "Smoker"}, {"forField", "personal"}},
                                          kOtNote};
        d.plan = "• Cholecystectomy";
        state->setClinicalData(d);
        Medicine m;
        m.genericName = "Paracetamol";
        Medicine blank;
        blank.genericName = "  ";
        state->setMedicines({m, blank});
    }

    InlineClinicalPopupHost::Deps deps(bool standalone = false)
    {
        return {.state = *state,
                .panel = panel,
                .editors = editors,
                .patients = &patients,
                .comorbiditiesStandalone = standalone,
                .clock = [] { return QDateTime(QDate(2025, 1, 31), QTime(9, 0)); }};
    }
    // Builds the key's editor and answers the request it got; none when the host gave no editor.
    std::optional<InlineEditorRequest> open(const QString &key, bool standalone = false)
    {
        panel.openSection(key, state->clinicalData());
        const qsizetype before = editors.made.size();
        QWidget *w = InlineClinicalPopupHost::build(deps(standalone), key, &parent);
        if (editors.made.size() == before) {
            EXPECT_EQ(w->objectName(), "inlineClinicalPopupEmpty") << key.toStdString();
            EXPECT_EQ(w->maximumSize(), QSize(0, 0)) << key.toStdString();
            return std::nullopt;
        }
        return editors.made.last();
    }
    static QStringList names(const std::optional<ClinicalEntryList> &l)
    {
        QStringList n;
        for (const auto &m : l.value_or(ClinicalEntryList{}))
            n.append(m.value("name").toString());
        return n;
    }

    QWidget parent;
    std::unique_ptr<PrescriptionWorkspaceState> state;
    WorkspacePanelState panel;
    FakeEditors editors;
    FakePatients patients;
};

TEST_F(InlineClinicalPopupHostTest, EachKeyOpensItsEditorAndOtherKeysAnEmptyBox)
{
    const struct
    {
        QString key;
        std::optional<K> kind;
        std::optional<int> index;
    } cases[] = {
        {"chiefComplaintItem:1", K::complaintItem, 1},
        {"chiefComplaintItem:2", std::nullopt, {}},
        {"chiefComplaintItem:x", std::nullopt, {}},
        {"chiefComplaint", K::chiefComplaint, {}},
        {"otNoteItem:3", K::otNote, 3},
        {"otNoteItem:x", K::otNote, {}},
        {"otNote", K::otNote, {}},
        {"treatmentPlan", K::treatmentPlan, {}},
        {"notes", K::notes, {}},
        {"reports", std::nullopt, {}},
        {"signature", std::nullopt, {}},
    };
    for (const auto &c : cases) {
        const auto r = open(c.key);
        ASSERT_EQ(r.has_value(), c.kind.has_value()) << c.key.toStdString();
        if (!r)
            continue;
        EXPECT_EQ(r->kind, *c.kind) << c.key.toStdString();
        EXPECT_EQ(r->index, c.index) << c.key.toStdString();
    }
    state->setClinicalData({});
    EXPECT_FALSE(open("chiefComplaintItem:0")) << "no complaints at all";
}

TEST_F(InlineClinicalPopupHostTest, EditorsStartFromThePrescriptionAsItIsNow)
{
    const auto item = open("chiefComplaintItem:1");
    EXPECT_EQ(item->context.value("title"), "Chief Complaint") << "a complaint without a name";
    EXPECT_EQ(item->seed.toMap().value("value"), "2 days");

    panel.openSection("chiefComplaint", {});
    panel.setFocusedItemIndex(1);
    const auto complaints = InlineClinicalPopupHost::build(deps(), "chiefComplaint", &parent);
    ASSERT_TRUE(complaints);
    EXPECT_EQ(editors.made.last().index, 1) << "opens on the focused complaint";

    const auto history = open("history", true);
    EXPECT_EQ(history->context.value("medicineGenerics").toStringList(), QStringList{"Paracetamol"});
    EXPECT_TRUE(history->context.value("comorbiditiesStandalone").toBool());
    EXPECT_EQ(open("comorbidities")->seed.toList().size(), 1) << "the general history items";
    EXPECT_EQ(open("otNote")->seed.toList(), QVariantList{kOtNote});

    const auto exam = open("examination");
    EXPECT_EQ(exam->context.value("patientHeight").toDouble(), 162.0);
    EXPECT_FALSE(exam->context.contains("patientWeight")) << "an unknown weight is not made up";
    EXPECT_EQ(exam->context.value("patientGender"), "Female");
}

TEST_F(InlineClinicalPopupHostTest, ChangesLandInThePrescriptionThroughTheBindingRules)
{
    open("chiefComplaintItem:0")->onChange(QVariantMap{{"name", "Fever"}, {"value", "3 days"}, {"note", "evening"}});
    EXPECT_EQ(state->clinicalData().chiefComplaint, "• Fever - 3 days (evening)\n•  - 2 days");
    EXPECT_EQ(state->clinicalData().chiefComplaintData->at(1).value("value"), "2 days") << "the other stays";

    open("history", true)->onChange(QVariantList{QVariantMap{{"name", "Asthma"}, {"forField", "personal"}}});
    EXPECT_EQ(names(state->clinicalData().historyData), (QStringList{"Asthma", "Hypertension", "Appendicectomy"}));

    open("otNote")->onChange(QVariantList{QVariantMap{
        {"name", "Hernia repair"}, {"value", "left"}, {"details", QVariantMap{{"ot_procedure", "Hernia repair"}}}}});
    EXPECT_EQ(names(state->clinicalData().historyData), (QStringList{"Asthma", "Hypertension", "Hernia repair"}));
    EXPECT_EQ(state->clinicalData().otNotes, "• Hernia repair — left");

    open("examination")->onChange(QVariantMap{{"examination", QVariantMap{{"pulse", "88"}}}});
    EXPECT_EQ(state->clinicalData().examination, "") << "no preview, no text";
    EXPECT_TRUE(state->clinicalData().examinationData->contains("examination"));

    open("notes")->onChange(QString("Bring old reports"));
    EXPECT_EQ(state->clinicalData().notes, "Bring old reports");

    const auto followUp = open("followUp");
    followUp->onChange(QStringList{"CBC report"});
    followUp->onDate("5/3/2025|2|সপ্তাহ");
    EXPECT_EQ(state->followUpItems(), QStringList{"CBC report"});
    EXPECT_EQ(state->followUpDate()->date(), QDate(2025, 3, 5));
    EXPECT_EQ(state->followUpDateString(), "5/3/2025|2|সপ্তাহ");
    followUp->onDate("x|1|মাস");
    EXPECT_EQ(state->followUpDate()->date(), QDate(2025, 3, 3)) << "a month from 31 January carries over";

    const auto referral = open("referral");
    referral->onChange(ReferralSelection::encodeList({}));
    EXPECT_FALSE(state->referralText());
}

TEST_F(InlineClinicalPopupHostTest, PlanTestsJoinTheInvestigationsAndItsStartingList)
{
    const auto plan = open("plan");
    EXPECT_EQ(plan->seed, "• Cholecystectomy");
    plan->onChange(QStringList{"Cholecystectomy", "Pre-op fasting"});
    EXPECT_EQ(state->clinicalData().plan, "• Cholecystectomy\n• Pre-op fasting");

    const auto first = plan->onTests({"LFT", "USG of whole abdomen"});
    EXPECT_EQ(first.added, (QStringList{"LFT", "USG of whole abdomen"}));
    EXPECT_EQ(names(panel.investigationSeed()), (QStringList{"LFT", "USG of whole abdomen"}));
    const auto again = open("treatmentPlan")->onTests({"lft"});
    EXPECT_TRUE(again.added.isEmpty());
    EXPECT_EQ(again.alreadyPresent, QStringList{"lft"});
    EXPECT_EQ(state->clinicalData().investigation, "• LFT\n• USG of whole abdomen");

    const auto investigation = open("investigation");
    EXPECT_EQ(investigation->context.value("investigationSeed").toList().size(), 2);
    investigation->onChange(QVariantList{QVariantMap{{"name", "LFT"}, {"note", "fasting"}}});
    EXPECT_EQ(state->clinicalData().investigation, "• LFT - fasting");
    EXPECT_EQ(names(panel.investigationSeed()), QStringList{"LFT"});
}

TEST_F(InlineClinicalPopupHostTest, ClosingAndWidthsResetTheOpenSection)
{
    const struct
    {
        QString key;
        bool wideAfter;
        bool focusKept;
        bool reportsWidth;
    } cases[] = {
        {"chiefComplaint", false, false, true}, {"history", false, true, true},  {"comorbidities", false, true, true},
        {"diagnosis", false, true, false},      {"followUp", true, true, false}, {"referral", true, true, false},
    };
    for (const auto &c : cases) {
        const auto r = open(c.key);
        EXPECT_EQ(bool(r->onWidth), c.reportsWidth) << c.key.toStdString();
        if (r->onWidth) {
            r->onWidth(800);
            EXPECT_TRUE(panel.wideSectionPanel()) << c.key.toStdString();
            r->onWidth(520);
            EXPECT_FALSE(panel.wideSectionPanel()) << c.key.toStdString();
        }
        panel.reportWidth(800);
        panel.setFocusedItemIndex(0);
        r->onClose();
        EXPECT_FALSE(panel.openSectionKey()) << c.key.toStdString();
        EXPECT_EQ(panel.wideSectionPanel(), c.wideAfter) << c.key.toStdString();
        EXPECT_EQ(panel.focusedItemIndex().has_value(), c.focusKept) << c.key.toStdString();
    }
}

TEST_F(InlineClinicalPopupHostTest, AnEditorOutlivingTheWorkspaceWritesNothing)
{
    const auto r = open("diagnosis");
    state.reset();
    r->onChange(QVariantList{QVariantMap{{"name", "Dengue"}}});
    r->onClose();
    EXPECT_FALSE(panel.openSectionKey());
}

} // namespace

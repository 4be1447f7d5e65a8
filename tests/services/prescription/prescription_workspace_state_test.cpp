// The prescription being written: edits and their signals, the unsaved-work flag, the
// coalesced mirror, the draft map, unknown sex, section texts and the follow-up parser.
#include "models/prescription/clinical_data.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_workspace_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>

using namespace orvanta;

namespace {

const QDateTime kNow(QDate(2025, 1, 31), QTime(10, 30));

class PrescriptionWorkspaceStateTest : public ::testing::Test
{
protected:
    // Only its meaningful-work test is used: no box is ever opened.
    DraftService drafts{DraftService::Deps{
        .box
        = {.opened = [](const QString &) { return DoctorBox<QString>::BoxPtr(); },
           .open = [](QString) -> QCoro::Task<DoctorBox<QString>::BoxPtr> { co_return DoctorBox<QString>::BoxPtr(); }},
        .doctorId = [] { return std::optional<QString>(); },
        .followUpPhraseToApply = [] { return std::optional<QString>(); }}};
    int mirrors = 0;

    std::unique_ptr<PrescriptionWorkspaceState> makeState()
    {
        return std::make_unique<PrescriptionWorkspaceState>(PrescriptionWorkspaceState::Deps{
            .meaningfulContent = [this](const QJsonObject &d) { return drafts.hasMeaningfulContent(d); },
            .mirror = [this](const PrescriptionWorkspaceState &) { ++mirrors; },
            .clock = [] { return kNow; }});
    }

    static PrescriptionPatientInfo patient(const QString &name, const QString &gender, const QString &id = "P0012")
    {
        PrescriptionPatientInfo::OptionalFields opt;
        opt.internalPatientId = "int-12";
        opt.phone = "01711000000";
        return PrescriptionPatientInfo(name, "34 Y", gender, "2025-01-31", id, opt);
    }

    static Medicine drug(const QString &name)
    {
        Medicine m;
        m.id = name;
        m.name = name;
        m.dosage = "1+0+1";
        return m;
    }
};

TEST_F(PrescriptionWorkspaceStateTest, EditsReportUnsavedWorkOnceAndMirrorOncePerBurst)
{
    auto state = makeState();
    QList<bool> unsaved;
    QStringList sections;
    int edited = 0;
    QObject::connect(state.get(), &PrescriptionWorkspaceState::unsavedWorkChanged, state.get(),
                     [&](bool v) { unsaved.append(v); });
    QObject::connect(state.get(), &PrescriptionWorkspaceState::clinicalDataChanged, state.get(),
                     [&](const QString &key) { sections.append(key); });
    QObject::connect(state.get(), &PrescriptionWorkspaceState::edited, state.get(), [&] { ++edited; });

    // Age and sex alone are not work worth keeping.
    state->setPatientInfo(PrescriptionPatientInfo("", "34 Y", "Female", "2025-01-31", ""));
    EXPECT_FALSE(state->hasUnsavedWork());

    state->updateClinicalText("chiefComplaint", "Fever 3 days");
    state->addMedicine(drug("Napa"));
    state->setAdvice({"Drink water"});
    ASSERT_EQ(unsaved.size(), 1);
    EXPECT_TRUE(unsaved.at(0));
    EXPECT_EQ(edited, 4);
    EXPECT_EQ(sections, QStringList{"chiefComplaint"});

    EXPECT_EQ(mirrors, 0) << "the mirror waits for the burst to end";
    QCoreApplication::processEvents();
    EXPECT_EQ(mirrors, 1);

    state->resetContent();
    EXPECT_FALSE(state->hasUnsavedWork());
    EXPECT_EQ(unsaved.size(), 2);

    // The next patient starts with nothing of the last one, and no sex assumed.
    state->setPatientInfo(patient("Karim", "Male"));
    state->setRecordIdentity(QString("rx-1"), std::nullopt, std::nullopt);
    state->resetForNextPatient();
    EXPECT_EQ(state->patientInfo().name(), QString());
    EXPECT_TRUE(state->isPatientGenderMissing());
    EXPECT_EQ(state->currentPrescriptionId(), std::nullopt);
    EXPECT_FALSE(state->hasUnsavedWork());

    // A state destroyed before the next turn never calls its mirror.
    const int before = mirrors;
    state.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(mirrors, before);
}

// Whichever screen removes a line, no line is left pointing at it as its pre-medication, and
// the removal is one change.
TEST_F(PrescriptionWorkspaceStateTest, RemovingALineClearsLinksToItInTheSameChange)
{
    auto state = makeState();
    auto linkedTo = [](Medicine m, const QString &target) {
        return m.copyWith({.premedCustomText = QString("Premed: before X"),
                           .premedForId = target,
                           .premedOffsetMinutes = 30,
                           .premedRelation = QString("after")});
    };
    state->setMedicines({drug("A"), linkedTo(drug("B"), "A"), linkedTo(drug("C"), "B"), drug("A")});
    int changes = 0;
    QObject::connect(state.get(), &PrescriptionWorkspaceState::medicinesChanged, state.get(), [&] { ++changes; });

    state->removeMedicineById("A");
    ASSERT_EQ(changes, 1);
    ASSERT_EQ(state->medicines().size(), 2) << "every line with the id goes";
    const Medicine &b = state->medicines().at(0);
    EXPECT_EQ(b.premedForId, std::nullopt);
    EXPECT_EQ(b.premedOffsetMinutes, std::nullopt);
    EXPECT_EQ(b.premedCustomText, std::nullopt);
    EXPECT_EQ(b.premedRelation, "after") << "the relation is kept";
    EXPECT_EQ(state->medicines().at(1).premedForId, QString("B")) << "links to other lines stay";

    state->removeMedicine(0);
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(state->medicines().size(), 1);
    EXPECT_EQ(state->medicines().at(0).premedForId, std::nullopt);

    state->removeMedicineById("nobody");
    state->removeMedicine(5);
    EXPECT_EQ(changes, 2);
}

TEST_F(PrescriptionWorkspaceStateTest, AlertSectionsChangeOnlyWithTheirIdsOrCounts)
{
    auto state = makeState();
    int changes = 0;
    int edits = 0;
    QObject::connect(state.get(), &PrescriptionWorkspaceState::alertSectionsChanged, state.get(), [&] { ++changes; });
    QObject::connect(state.get(), &PrescriptionWorkspaceState::edited, state.get(), [&] { ++edits; });
    const PrescriptionAlertSection allergy{.id = "allergy", .title = "Drug Allergy", .count = 2};
    state->setAlertSections({allergy});
    auto retitled = allergy;
    retitled.title = "Other";
    state->setAlertSections({retitled});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(state->alertSections().first().title, "Drug Allergy");
    retitled.count = 1;
    state->setAlertSections({retitled});
    state->setAlertSections({});
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(edits, 0) << "findings are no work of the doctor's";
}

TEST_F(PrescriptionWorkspaceStateTest, NewLinesGoToTheInsertionPointAndFollowEachOther)
{
    auto state = makeState();
    state->setMedicines({drug("A"), drug("B")});
    state->addMedicine(drug("C"));
    state->setInsertionPoint(1);
    state->addMedicine(drug("D"));
    state->addMedicine(drug("E"));
    state->addMedicineAt(drug("F"), 99);
    state->addInstructionLine(0);
    QStringList order;
    for (const Medicine &m : state->medicines())
        order.append(m.isNote() ? QString("note") : m.id);
    EXPECT_EQ(order, (QStringList{"note", "A", "D", "E", "B", "C", "F"}));
    EXPECT_TRUE(state->medicines().first().id.endsWith("_note"));
    EXPECT_EQ(state->insertionPoint(), 1);
    state->setInsertionPoint(std::nullopt);
    state->addMedicine(drug("G"));
    EXPECT_EQ(state->medicines().last().id, "G");
}

TEST_F(PrescriptionWorkspaceStateTest, DraftMapRoundTripsEveryField)
{
    auto state = makeState();
    state->setPatientInfo(patient("Rahima Khatun", "Female"));
    ClinicalData clinical;
    clinical.chiefComplaint = "Fever";
    clinical.chiefComplaintData = ClinicalEntryList{{{"name", "Fever"}, {"note", "3 days"}}};
    clinical.diagnosisData = QList<DiagnosisEntry>{{{"name", "Dengue"}, {"code", "1D20"}}};
    clinical.comorbidities = "DM";
    clinical.pastReportData = {{{"name", "CBC"}, {"value", "Hb 11"}}};
    state->setClinicalData(clinical);
    state->setMedicines({drug("Napa"), Medicine::note("n1"), drug("Sergel")});
    state->setAdvice({"Rest", "বেশি পানি পান করবেন"});
    state->setFollowUpDate(QDateTime(QDate(2025, 2, 7), QTime(0, 0)), "7/2/2025|7|দিন");
    state->setFollowUpItems({"CBC report"});
    state->setReferralSelections({ReferralSelection("specialty", "Cardiology", QString("chest pain"))});
    state->setDiscount(true, QString("20"));

    const QJsonObject draft = state->buildDraftData();
    const QStringList keys{
        "schemaVersion",      "patientName",   "patientId",       "internalPatientId",      "patientAge",
        "patientGender",      "patientPhone",  "patientAddress",  "patientBloodGroup",      "clinicalData",
        "medicines",          "adviceList",    "referralText",    "referralSelectionsJson", "followUpDate",
        "followUpDateString", "followUpItems", "discountEnabled", "discountAmount",         "savedAt"};
    QStringList sortedKeys = keys;
    sortedKeys.sort();
    EXPECT_EQ(draft.keys(), sortedKeys);
    EXPECT_EQ(draft.value("schemaVersion").toInt(), 2);
    EXPECT_EQ(draft.value("clinicalData").toObject().value("comorbidities").toString(), "DM");
    EXPECT_EQ(state->draftOwnerKey(), std::optional<QString>("int-12"));

    auto restored = makeState();
    restored->applyDraft(draft);
    EXPECT_EQ(restored->patientInfo().name(), "Rahima Khatun");
    EXPECT_EQ(restored->clinicalData(), state->clinicalData());
    EXPECT_EQ(restored->medicines().size(), 3);
    EXPECT_EQ(restored->drugLines().size(), 2);
    EXPECT_EQ(restored->followUpDate(), state->followUpDate());
    EXPECT_EQ(restored->referralText(), state->referralText());
    EXPECT_TRUE(restored->discountEnabled());
    QJsonObject again = restored->buildDraftData();
    EXPECT_EQ(again, draft);
}

TEST_F(PrescriptionWorkspaceStateTest, UnknownSexStaysUnknown)
{
    struct Case
    {
        QString given;
        QString stored;
        bool missing;
        QString safety;
    };
    const Case cases[] = {
        {"", "", true, "unknown"},
        {"  ", "", true, "unknown"},
        {"Unknown", "", true, "unknown"},
        {"N/A", "", true, "unknown"},
        {"—", "", true, "unknown"},
        {"-", "", true, "unknown"},
        {" Female ", "Female", false, "female"},
        {"Male", "Male", false, "male"},
    };
    for (const auto &c : cases) {
        auto state = makeState();
        state->setPatientInfo(patient("Rina", c.given));
        EXPECT_EQ(state->patientInfo().gender(), c.stored) << c.given.toStdString();
        EXPECT_EQ(state->isPatientGenderMissing(), c.missing) << c.given.toStdString();
        EXPECT_EQ(PrescriptionWorkspaceState::safetySex(c.given), c.safety) << c.given.toStdString();
    }
}

TEST_F(PrescriptionWorkspaceStateTest, SectionTextsAndToolResults)
{
    auto state = makeState();
    state->updateClinicalText("otNote", "Appendicectomy");
    EXPECT_EQ(state->clinicalData().otNotes, "Appendicectomy");

    // An unknown key changes nothing but still counts as an edit.
    int edited = 0;
    QObject::connect(state.get(), &PrescriptionWorkspaceState::edited, state.get(), [&] { ++edited; });
    const ClinicalData before = state->clinicalData();
    state->updateClinicalText("notes", "x");
    EXPECT_EQ(state->clinicalData(), before);
    EXPECT_EQ(edited, 1);

    // Without tool results every line is the doctor's, a reopened prescription's blocks too.
    state->updateClinicalText("examination", "BP 120/80\n\nPulse 80\nClinical Scores:\n• Old: 1");
    EXPECT_EQ(state->clinicalData().examination, "BP 120/80\n\nPulse 80\nClinical Scores:\n• Old: 1");
    state->updateClinicalText("examination", "BP 120/80\n\nPulse 80");

    state->addExaminationToolResult("CHA2DS2-VASc: 3");
    state->addExaminationToolResult("• AI ANALYSIS: Likely AF\n   Consider anticoagulation");
    EXPECT_EQ(state->clinicalData().examination,
              "BP 120/80\n\nPulse 80\n\nClinical Scores:\n• CHA2DS2-VASc: 3\n\n• AI ANALYSIS: Likely AF\n   "
              "Consider anticoagulation");

    // The doctor deletes the score line: the score result goes, the AI block stays.
    state->updateClinicalText("examination", "BP 130/80\n\n• AI ANALYSIS: Likely AF\n   Consider anticoagulation");
    EXPECT_EQ(state->examinationToolResults().size(), 1);
    EXPECT_EQ(state->examinationBase(), "BP 130/80");
    EXPECT_EQ(state->clinicalData().examination, "BP 130/80\n\n• AI ANALYSIS: Likely AF\n   Consider anticoagulation");
}

TEST_F(PrescriptionWorkspaceStateTest, PastReportsMergeByName)
{
    auto state = makeState();
    state->addInvestigationToReport({{"name", "cbc"}, {"value", "Hb 11"}, {"note", "old"}});
    state->addInvestigationToReport({{"name", "CBC"}, {"value", ""}, {"note", "new"}});
    state->addInvestigationToReport({{"value", "nameless"}});
    ASSERT_EQ(state->clinicalData().pastReportData.size(), 1);
    const auto merged = state->clinicalData().pastReportData.first();
    EXPECT_EQ(merged.value("value").toString(), "Hb 11");
    EXPECT_EQ(merged.value("note").toString(), "new");
}

TEST_F(PrescriptionWorkspaceStateTest, FollowUpValuesCountCalendarDays)
{
    struct Case
    {
        const char *encoded;
        std::optional<QDateTime> expected;
    };
    const Case cases[] = {
        {"5/3/2025|2|সপ্তাহ", QDateTime(QDate(2025, 3, 5), QTime(0, 0))},
        {"31/2/2025|2|দিন", QDateTime(QDate(2025, 3, 3), QTime(0, 0))},
        {"x|2|সপ্তাহ", kNow.addDays(14)},
        {"x|1|মাস", QDateTime(QDate(2025, 3, 3), QTime(0, 0))},
        {"x|7|দিন", kNow.addDays(7)},
        {"CALENDAR|9/4/2025|Custom", QDateTime(QDate(2025, 4, 9), QTime(0, 0))},
        {"CALENDAR_DAY|09 Apr 2025|Wed", QDateTime(QDate(2025, 4, 9), QTime(0, 0))},
        {"7 Days", kNow.addDays(7)},
        {"2 months", kNow.addDays(60)},
        {"soon", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PrescriptionWorkspaceState::parseFollowUpDateString(QString::fromUtf8(c.encoded), kNow), c.expected)
            << c.encoded;
}

} // namespace

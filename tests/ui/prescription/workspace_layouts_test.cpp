// The workspace layouts over one prescription: switching template mid-prescription loses
// nothing, every edit made in a layout reaches the state (removals included), the title click
// of the press that closed an editor does not reopen it, the indoor form asks before its
// content is discarded, and a narrow card keeps its right column and scrolls it instead.
#include "workspace_layouts_fixture.h"

#include "screens/prescription/indoor_prescription_form.h"
#include "services/clinical/clinical_section_texts.h"
#include "services/prescription/prescription_workspace_state.h"
#include "widgets/clinical/t2/t2_clinical_rx_row.h"
#include "widgets/common/min_width_scroll_guard.h"
#include "widgets/common/unified_dialog.h"
#include "widgets/prescription/layout/classic_workspace_card.h"
#include "widgets/prescription/layout/template2_card.h"
#include "widgets/prescription/layout/template2_section_block.h"
#include "widgets/prescription/patient_header_row.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace orvanta;
using namespace orvanta::test;

namespace {

using Id = Template2SectionId;

// The prescription as the state holds it: patient, sections, medicines, advice, follow-up,
// referral, discount.
QByteArray snapshot(PrescriptionWorkspaceState &state)
{
    QJsonObject draft = state.buildDraftData();
    draft.remove(QStringLiteral("savedAt"));
    return QJsonDocument(draft).toJson(QJsonDocument::Compact);
}

class WorkspaceLayoutsTest : public WorkspaceLayoutsFixture
{
protected:
    Template2Card *card(PrescriptionWorkspacePage *page) { return qobject_cast<Template2Card *>(page->layoutWidget()); }

    template<typename Fn> static void removeRow(Template2SectionBlock *block, int row, Fn check)
    {
        ASSERT_TRUE(block && block->body());
        const auto rows = block->body()->findChildren<T2ClinicalRxRow *>();
        ASSERT_GT(rows.size(), row);
        rows[row]->removeButton()->click();
        QCoreApplication::processEvents();
        check();
    }
};

TEST_F(WorkspaceLayoutsTest, SwitchingLayoutMidPrescriptionLosesNothing)
{
    auto *page = open();
    fillPrescription(page->state(), 30);
    ASSERT_TRUE(qobject_cast<ClassicWorkspaceCard *>(page->layoutWidget()));
    const QByteArray written = snapshot(page->state());

    for (auto id : {PrescriptionUiTemplateId::template2, PrescriptionUiTemplateId::template3,
                    PrescriptionUiTemplateId::template1}) {
        switchTo(id);
        EXPECT_EQ(page->layoutTemplate(), id);
        EXPECT_EQ(snapshot(page->state()), written) << "after switching to " << toName(id).toStdString();
    }
    switchTo(PrescriptionUiTemplateId::template2);
    auto *t2 = card(page);
    ASSERT_TRUE(t2);
    EXPECT_FALSE(t2->centredPopups());
    EXPECT_EQ(t2->block(Id::medicines)->body()->findChildren<QWidget *>("rxMedicineRow").size(), 30);
    EXPECT_EQ(t2->block(Id::plan)->lines(),
              QStringList({"• Bronchoscopy if no improvement", "• Review after 7 days"}));

    page->findChild<QPushButton *>("rxSaveButton")->click();
    // To its end, the store's follow-on writes included.
    waitUntil([&] { return page->findChild<QLabel *>("rxSaveStatus")->text() == PrescriptionSaveService::kCreated; });
    ASSERT_EQ(prescriptions().getAllPrescriptions().size(), 1);
    const auto stored = prescriptions().getAllPrescriptions().first();
    const ClinicalData &c = page->state().clinicalData();
    EXPECT_EQ(stored->patientName, "Rahima Khatun");
    EXPECT_EQ(stored->chiefComplaint, c.chiefComplaint);
    EXPECT_EQ(stored->diagnosis, c.diagnosis);
    EXPECT_EQ(stored->examination, c.examination);
    EXPECT_EQ(stored->medicines.size(), 30);
    EXPECT_EQ(stored->advice, page->state().adviceLines());
}

TEST_F(WorkspaceLayoutsTest, EveryTemplate2EditReachesTheState)
{
    auto *page = open();
    fillPrescription(page->state(), 3);
    switchTo(PrescriptionUiTemplateId::template2);
    auto *t2 = card(page);
    ASSERT_TRUE(t2);
    page->state().markSaved();
    unsavedReports.clear();
    int edits = 0;
    QObject::connect(&page->state(), &PrescriptionWorkspaceState::edited, [&] { ++edits; });

    // Removals of structured rows are edits like any other: leaving the page right after one
    // must not drop it silently.
    removeRow(t2->block(Id::diagnosis), 0, [&] {
        const ClinicalData &c = page->state().clinicalData();
        ASSERT_EQ(c.diagnosisData->size(), 1);
        EXPECT_FALSE(c.diagnosis.contains("bronchitis")) << "the printed diagnosis follows the rows";
    });
    EXPECT_EQ(edits, 1);
    EXPECT_TRUE(page->state().hasUnsavedWork());
    EXPECT_TRUE(unsavedReports.contains(true));

    // Standalone comorbidities: the general history entry stands under Co-morbidities.
    removeRow(t2->block(Id::history), 0, [&] {
        EXPECT_EQ(page->state().clinicalData().historyData->size(), 1);
        EXPECT_FALSE(page->state().clinicalData().history.contains("Appendicectomy"));
    });
    removeRow(t2->block(Id::comorbidities), 0, [&] { EXPECT_FALSE(page->state().clinicalData().historyData); });
    removeRow(t2->block(Id::systemicEnquiry), 0,
              [&] { EXPECT_EQ(page->state().clinicalData().systemicEnquiry, "• No haemoptysis (2 wk)"); });
    removeRow(t2->block(Id::investigation), 1,
              [&] { EXPECT_EQ(page->state().clinicalData().investigationData->size(), 1); });
    removeRow(t2->block(Id::advice), 0, [&] { EXPECT_EQ(page->state().adviceLines().size(), 2); });
    EXPECT_EQ(edits, 6);

    // Notes lines: numbered, removable.
    Template2SectionBlock *notes = t2->block(Id::notes);
    ASSERT_TRUE(notes);
    auto *first = notes->body()->findChild<QLabel *>("t2LineText");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), "1. Bring previous reports");
    notes->body()->findChildren<QToolButton *>("t2LineRemove").at(1)->click();
    EXPECT_EQ(page->state().clinicalData().notes, "Bring previous reports");
    EXPECT_EQ(edits, 7);

    t2->block(Id::medicines)->body()->findChildren<QToolButton *>("rxMedicineRemove").at(0)->click();
    EXPECT_EQ(page->state().medicines().size(), 2);
    EXPECT_EQ(edits, 8);
}

TEST_F(WorkspaceLayoutsTest, LinesAndRowsMoveInThePrescription)
{
    PrescriptionWorkspaceState state({.meaningfulContent = [](const QJsonObject &) { return true; }});
    fillPrescription(state, 3);
    state.editClinicalData("plan", [](ClinicalData &c) { c.plan = "a\nb\nc\nd\ne"; });
    Template2Edits edits(state);
    int changed = 0;
    QObject::connect(&state, &PrescriptionWorkspaceState::edited, [&] { ++changed; });

    // A drop from line 1 before raw position 4 lands at 3.
    edits.reorderLine(Id::plan, 1, ClinicalSectionTexts::dropIndex(1, 4));
    EXPECT_EQ(state.clinicalData().plan, "a\nc\nd\nb\ne");
    // Follow-up: the date's line stays first, items move below it.
    state.setFollowUpDate(QDateTime(QDate(2026, 3, 21), QTime()), QString("21/3/2026|7|দিন"));
    edits.reorderLine(Id::followUp, 2, 1);
    EXPECT_EQ(state.followUpItems(), QStringList({"Chest X-ray", "CBC after 7 days"}));
    edits.reorderLine(Id::followUp, 1, 0);
    EXPECT_EQ(state.followUpItems(), QStringList({"Chest X-ray", "CBC after 7 days"})) << "nothing moves above it";
    // Three notes, the middle one removed.
    edits.removeNoteLine(1);
    EXPECT_EQ(state.clinicalData().notes, "Bring previous reports");
    // Complaints and investigations move by their drop gap; the text follows.
    state.editClinicalData("chiefComplaint", [](ClinicalData &c) {
        (*c.chiefComplaintData)[0].insert("symptomDetail", QVariantMap{{"durationNumber", "3"}, {"durationUnit", "days"}});
    });
    edits.reorderChiefComplaints(0, 3);
    const QStringList complaints = state.clinicalData().chiefComplaint.split('\n');
    ASSERT_EQ(complaints.size(), 3);
    EXPECT_TRUE(complaints[0].contains("Dry cough"));
    EXPECT_TRUE(complaints[2].contains("Fever") && complaints[2].contains("3")) << "a move keeps the duration";
    edits.reorderInvestigations(1, 0);
    EXPECT_EQ(state.clinicalData().investigationData->first().value("name").toString(), "X-ray chest PA view");
    EXPECT_EQ(changed, 7);
    for (auto [open, from, to, moved] : {std::tuple{1, 0, 2, 0}, {0, 0, 2, 2}, {2, 2, 0, 0}, {0, 2, 0, 1}})
        EXPECT_EQ(Template2Edits::followMovedIndex(open, from, to), moved);
}

TEST_F(WorkspaceLayoutsTest, TheClickOfThePressThatClosedAnEditorDoesNotReopenIt)
{
    auto *page = open();
    fillPrescription(page->state(), 2);
    switchTo(PrescriptionUiTemplateId::template2);
    auto *t2 = card(page);
    ASSERT_TRUE(t2);
    t2->openSection("diagnosis");
    ASSERT_EQ(pickers.calls.size(), 1);
    EXPECT_TRUE(t2->block(Id::diagnosis)->isActive());

    // A press outside the editor closes it; the click on the title it belongs to comes 120 ms
    // later.
    pickers.calls.last().onDismissed();
    EXPECT_FALSE(t2->block(Id::diagnosis)->isActive());
    clockMs += 120;
    t2->openSection("diagnosis");
    EXPECT_EQ(pickers.calls.size(), 1);
    clockMs += 400;
    t2->openSection("diagnosis");
    EXPECT_EQ(pickers.calls.size(), 2) << "a later click opens it";
    EXPECT_EQ(pickers.calls.last().anchor, t2->block(Id::diagnosis)->titleWidget());

    // Reports without a patient ID say so instead of opening.
    page->state().setPatientInfo(PrescriptionPatientInfo("Rahima", "34", "Female", "2026-03-14", ""));
    t2->openSection("reports");
    EXPECT_EQ(pickers.calls.size(), 2);
    EXPECT_EQ(page->findChild<QLabel *>("rxSaveStatus")->text(), "Add the patient first to record a report");
}

TEST_F(WorkspaceLayoutsTest, AComplaintRowOpensItsItemAndRemovingItClosesTheEditor)
{
    auto *page = open();
    fillPrescription(page->state(), 1);
    switchTo(PrescriptionUiTemplateId::template2);
    auto *t2 = card(page);
    ASSERT_TRUE(t2);
    t2->openSection("chiefComplaintItem:1");
    ASSERT_EQ(pickers.calls.size(), 1);
    EXPECT_EQ(pickers.calls.last().editIndex, 1);
    EXPECT_TRUE(t2->block(Id::chiefComplaint)->isActive());
    // Removing an earlier complaint keeps the editor on the same complaint.
    removeRow(t2->block(Id::chiefComplaint), 0, [] {});
    EXPECT_EQ(t2->popups().activeKey(), "chiefComplaintItem:0");
    removeRow(t2->block(Id::chiefComplaint), 0, [] {});
    EXPECT_FALSE(t2->popups().activeKey()) << "its own complaint removed: the editor closes";
    EXPECT_EQ(page->state().clinicalData().chiefComplaint, "• Headache");
}

TEST_F(WorkspaceLayoutsTest, TheMedicineSearchOpensRightOfTheClinicalColumnOrFromTheCardsEdgeInTemplate3)
{
    auto *page = open();
    fillPrescription(page->state(), 2);
    for (auto id : {PrescriptionUiTemplateId::template2, PrescriptionUiTemplateId::template3}) {
        switchTo(id);
        auto *t2 = card(page);
        ASSERT_TRUE(t2);
        t2->openSection("diagnosis");
        t2->openSection("medicines");
        ASSERT_FALSE(searches.isEmpty());
        EXPECT_FALSE(t2->popups().anyOpen()) << "an open editor closes first";
        const auto layout = searches.last().layout();
        ASSERT_TRUE(layout);
        const double cardLeft = t2->mapToGlobal(QPoint(0, 0)).x();
        const double columnRight = t2->leftColumn()->mapToGlobal(QPoint(t2->leftColumn()->width(), 0)).x();
        EXPECT_DOUBLE_EQ(layout->left, id == PrescriptionUiTemplateId::template3 ? cardLeft + 8 : columnRight + 8);
        EXPECT_DOUBLE_EQ(layout->top, t2->mapToGlobal(QPoint(0, 0)).y() + 8);
        EXPECT_GE(layout->width, 280);
        EXPECT_EQ(searches.last().clampBounds().left(), layout->left);
        EXPECT_EQ(searches.last().anchor, t2->block(Id::medicines)->header());
    }
}

TEST_F(WorkspaceLayoutsTest, TheBrandGenericToggleReachesDecisionSupportAndTheSearch)
{
    auto *page = open();
    switchTo(PrescriptionUiTemplateId::template2);
    auto *t2 = card(page);
    ASSERT_TRUE(t2);
    auto *toggle = t2->findChild<QPushButton *>("t2GenericToggle");
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->text(), "Brand");
    t2->findChild<QPushButton *>("t2DecisionSupport")->click();
    toggle->click();
    EXPECT_EQ(toggle->text(), "Generic");
    t2->findChild<QPushButton *>("t2DecisionSupport")->click();
    EXPECT_EQ(decisionSupport, QList<bool>({false, true}));
    t2->openSection("medicines");
    ASSERT_FALSE(searches.isEmpty());
    EXPECT_TRUE(searches.last().genericNames);
}

TEST_F(WorkspaceLayoutsTest, Template3TakesItsOwnSplitAndTemplate2TheStoredOne)
{
    auto *page = open();
    switchTo(PrescriptionUiTemplateId::template3);
    ASSERT_TRUE(card(page));
    EXPECT_TRUE(card(page)->centredPopups());
    EXPECT_EQ(card(page)->split(), qMakePair(45, 55));
    switchTo(PrescriptionUiTemplateId::template2);
    EXPECT_EQ(card(page)->split(), qMakePair(40, 60));
    // The empty patient name is a link to add one.
    page->state().setPatientInfo(PrescriptionPatientInfo("", "", "", "2026-03-14", ""));
    EXPECT_EQ(card(page)->findChild<PatientHeaderRow *>()->shownValue("name"), "+ Add Patient");
}

TEST_F(WorkspaceLayoutsTest, LayoutEditingPutsMoveControlsAboveEveryBlock)
{
    auto *page = open();
    switchTo(PrescriptionUiTemplateId::template2);
    layoutEdit.enterEditMode(workspace_catalog::defaultLeftOrder(), workspace_catalog::defaultRightOrder());
    QCoreApplication::processEvents();
    auto *t2 = card(page);
    ASSERT_TRUE(t2->block(Id::history)) << "hidden sections stay while the layout is edited";
    auto *controls = t2->findChild<QWidget *>("moveControls_chiefComplaint");
    ASSERT_TRUE(controls);
    const auto buttons = controls->findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_FALSE(buttons[0]->isEnabled()) << "no '<' in the left column";
    EXPECT_FALSE(buttons[1]->isEnabled()) << "the first cannot go up";
    buttons[2]->click(); // down
    QCoreApplication::processEvents();
    EXPECT_EQ(layoutEdit.leftOrder().indexOf("chiefComplaint"), 1);
    layoutEdit.exitEditMode();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(card(page)->findChild<QWidget *>("moveControls_chiefComplaint"));
}

TEST_F(WorkspaceLayoutsTest, TheIndoorFormAsksBeforeItsContentIsDiscarded)
{
    auto *page = open();
    page->showIndoor(true);
    auto *form = page->indoorForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->columnShares(), qMakePair(50, 50));
    form->setText("diagnosis", "Pneumonia");
    EXPECT_EQ(unsavedReports.last(), true) << "the main window asks before the page closes";

    for (const auto &[button, leaves] : {std::pair{"rxIndoorKeep", false}, {"rxIndoorDiscard", true}}) {
        form->findChild<QCheckBox *>("indoorTypeSwitch")->setChecked(false);
        UnifiedProDialog *question = nullptr;
        waitUntil([&] { return (question = page->findChild<UnifiedProDialog *>("rxIndoorDiscardDialog")); });
        ASSERT_TRUE(question);
        question->findChild<QPushButton *>(button)->click();
        QCoreApplication::processEvents();
        if (leaves) {
            waitUntil([&] { return qobject_cast<ClassicWorkspaceCard *>(page->layoutWidget()) != nullptr; });
            EXPECT_EQ(storedTypes, QList<bool>{false});
            EXPECT_EQ(unsavedReports.last(), false);
        } else {
            EXPECT_EQ(page->indoorForm(), form);
            EXPECT_EQ(form->content().diagnosis, "Pneumonia");
            EXPECT_TRUE(form->findChild<QCheckBox *>("indoorTypeSwitch")->isChecked());
            EXPECT_TRUE(storedTypes.isEmpty());
            delete question;
        }
    }
}

TEST_F(WorkspaceLayoutsTest, AnEmptyIndoorFormSwitchesWithoutAsking)
{
    indoorStored = true;
    auto *page = open();
    waitUntil([&] { return page->indoorForm() != nullptr; });
    ASSERT_TRUE(page->indoorForm()) << "the stored type opens the indoor form";
    page->indoorForm()->findChild<QCheckBox *>("indoorTypeSwitch")->setChecked(false);
    waitUntil([&] { return page->indoorForm() == nullptr; });
    EXPECT_FALSE(page->findChild<UnifiedProDialog *>("rxIndoorDiscardDialog"));
    EXPECT_EQ(storedTypes, QList<bool>{false});
}

// Every text a widget tree shows, for finding a line wherever a block draws it.
QString shownText(QWidget *root)
{
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>())
        out << l->text();
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
        out << b->text();
    return out.join('\n');
}

TEST_F(WorkspaceLayoutsTest, ARightColumnSectionFollowsEveryEdit)
{
    settings.leftSectionOrder.removeAll("plan");
    settings.rightSectionOrder = {"plan", "medicines", "advice", "signature"};
    auto *page = open();
    auto *host = page->findChild<QWidget *>("rightColumnHost_plan");
    ASSERT_TRUE(host);
    page->state().updateClinicalText("plan", "• Review after ten days");
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownText(host).contains("Review after ten days"));
    EXPECT_FALSE(page->findChild<QWidget *>("classicLeftColumn")->findChild<QWidget *>("rightColumnHost_plan"));
}

TEST_F(WorkspaceLayoutsTest, ANarrowClassicCardScrollsItsRightColumn)
{
    auto *page = open(QSize(800, 700));
    auto *classic = qobject_cast<ClassicWorkspaceCard *>(page->layoutWidget());
    ASSERT_TRUE(classic);
    QCoreApplication::processEvents();
    EXPECT_EQ(classic->leftColumn()->width(), 280);
    EXPECT_GT(classic->rightColumn()->scrollRange(), 0) << "the right column keeps 560 and scrolls";
    EXPECT_GE(classic->rightColumn()->child()->width(), 560);
}

} // namespace

#include "clinical_sections_fixture.h"

#include "services/clinical/section_editor_rules.h"
#include "widgets/clinical/sections/clinical_item_row.h"
#include "widgets/clinical/sections/clinical_note_popup.h"
#include "widgets/clinical/sections/clinical_rows_view.h"
#include "widgets/clinical/sections/clinical_section_views.h"
#include "widgets/clinical/sections/plan_section_views.h"
#include "widgets/clinical/sections/examination_quick_search.h"
#include "widgets/clinical/sections/investigation_section_views.h"
#include "widgets/clinical/sections/section_editor_dispatch.h"

#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::test;

namespace {
QStringList blockKeys(const ClinicalSectionsPanel &panel)
{
    QStringList keys;
    for (const QString &k : SectionEditorRules::sectionKeys())
        if (auto *b = panel.block(k); b && b->isVisibleTo(const_cast<ClinicalSectionsPanel *>(&panel)))
            keys << k;
    return keys;
}

QList<ClinicalItemRow *> rows(ClinicalSectionsPanel &panel, const QString &key)
{
    QList<ClinicalItemRow *> out;
    for (auto *r : panel.block(key)->content()->findChildren<ClinicalItemRow *>())
        out << r;
    return out;
}

ClinicalRowsView *examView(ClinicalSectionsPanel &panel)
{
    QWidget *content = panel.block("examination")->content();
    auto *view = qobject_cast<ClinicalRowsView *>(content);
    return view ? view : content->findChild<ClinicalRowsView *>();
}

void press(ClinicalRowsView *view, const QRect &r) { QTest::mouseClick(view, Qt::LeftButton, {}, r.center()); }

int rowWith(ClinicalRowsView *view, const QString &text)
{
    for (int i = 0; i < view->count(); ++i)
        if (view->row(i).text.contains(text))
            return i;
    return -1;
}

ClinicalEntry item(const QString &name, const QString &forField = {})
{
    return {{"name", name}, {"forField", forField}};
}
} // namespace

TEST(SectionEditorDispatchTest, EachKeyOpensDockedOrFloatingByItsSetting)
{
    SectionsFixture f(false);
    SectionEditorDispatch &d = f.panel->dispatch();
    SectionEditorRules::DockSettings dock;
    dock.defaultInner = true;
    dock.innerBySection
        = {{"systemicEnquiry", false}, {"examination", false}, {"diagnosis", false},  {"investigation", false},
           {"history", false},         {"plan", false},        {"riskFactor", false}, {"followUp", false}};
    dock.expandedBySection = {{"history", true}}; // expanded is always docked
    d.setDockSettings(dock);
    QSignalSpy docked(&d, &SectionEditorDispatch::inlinePopupRequested);
    QWidget anchor;
    const QStringList floating{"systemicEnquiry", "examination", "diagnosis", "investigation", "plan",
                               "riskFactor",      "followUp"};
    for (const QString &key : SectionEditorRules::sectionKeys()) {
        const qsizetype callsBefore = f.pickers.calls.size(), dockedBefore = docked.size();
        d.open(key, &anchor);
        SCOPED_TRACE(qPrintable(key));
        if (key == "reports" || key == "notes") { // no editor
            EXPECT_EQ(f.pickers.calls.size(), callsBefore);
            EXPECT_EQ(docked.size(), dockedBefore);
        } else if (floating.contains(key)) {
            ASSERT_EQ(f.pickers.calls.size(), callsBefore + 1);
            EXPECT_EQ(f.pickers.calls.last().key, key);
            EXPECT_EQ(docked.size(), dockedBefore);
        } else {
            EXPECT_EQ(f.pickers.calls.size(), callsBefore);
            ASSERT_EQ(docked.size(), dockedBefore + 1);
            EXPECT_EQ(docked.last().at(0).toString(), key);
        }
    }
}

TEST(SectionEditorDispatchTest, ASecondTapClosesAndADismissalOnlyClearsItsOwnMark)
{
    SectionsFixture f(false);
    SectionEditorDispatch &d = f.panel->dispatch();
    QWidget anchor;
    SectionEditorRules::DockSettings dock;
    dock.defaultInner = true;
    d.setDockSettings(dock);
    QSignalSpy state(&d, &SectionEditorDispatch::popupStateChanged);
    d.open("plan", &anchor);
    d.setActiveInlinePopupKey(QString("plan"));
    d.open("plan", &anchor); // second tap on a docked editor
    ASSERT_EQ(state.size(), 1);
    EXPECT_FALSE(state.last().at(0).toBool());
    EXPECT_FALSE(d.openKey());

    dock.defaultInner = false;
    d.setDockSettings(dock);
    d.setActiveInlinePopupKey(std::nullopt);
    d.open("history", &anchor);
    const auto historyDismissed = f.pickers.calls.last().onDismissed;
    d.open("diagnosis", &anchor); // pressing another header closed history, opened diagnosis
    historyDismissed(); // history's late dismissal
    EXPECT_EQ(d.openKey(), QString("diagnosis"));
    d.open("diagnosis", &anchor); // so a tap on diagnosis still closes it
    EXPECT_EQ(f.pickers.calls.size(), 2);
}

TEST(SectionEditorDispatchTest, ExaminationSaveConvertsVitalsAndRefusesImpossibleHeights)
{
    SectionsFixture f(false);
    SectionEditorDispatch &d = f.panel->dispatch();
    const auto exam = [](const QString &height, const QString &unit) {
        return QVariantMap{
            {"preview", "General Examination:\n  • Pulse 80/min"},
            {"examination",
             QVariantMap{{"height", height}, {"heightUnit", unit}, {"weight", "150"}, {"weightUnit", "lbs"}}}};
    };
    d.applyExaminationSave(exam("5.10", "ft"));
    ASSERT_EQ(f.patients.updates.size(), 1);
    EXPECT_EQ(f.patients.updates[0].id, "P0012");
    EXPECT_NEAR(*f.patients.updates[0].height, 177.8, 0.001);
    EXPECT_NEAR(*f.patients.updates[0].weight, 68.04, 0.005);
    EXPECT_EQ(f.state.clinicalData().examination, "General Examination:\n  • Pulse 80/min");

    d.applyExaminationSave(exam("5.14", "ft"));
    EXPECT_EQ(f.patients.updates.size(), 1); // nothing written
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_TRUE(f.messages[0].contains("5.14"));
    EXPECT_TRUE(f.state.clinicalData().examinationData.has_value()); // the examination itself is kept
}

TEST(SectionEditorDispatchTest, PickerResultsWriteTextAndListTogether)
{
    SectionsFixture f(false);
    SectionEditorDispatch &d = f.panel->dispatch();
    QSignalSpy edited(&f.state, &PrescriptionWorkspaceState::edited);
    d.applyPickerResult("investigation",
                        QVariantList{QVariantMap{{"name", "FBS"}, {"value", "5.6 mmol/L"}, {"note", "fasting"}}});
    EXPECT_EQ(f.state.clinicalData().investigation, "• FBS - 5.6 mmol/L (fasting)");
    d.applyPickerResult(
        "riskFactor",
        QVariantList{QVariantMap{{"name", "Smoking"}, {"note", " 10 pack-years "}}, QVariantMap{{"name", " "}}});
    EXPECT_EQ(f.state.clinicalData().riskFactor, "• Smoking (10 pack-years)");
    d.applyPickerResult("followUp", QVariantMap{{"selection", "31/2/2027|1|মাস"}});
    EXPECT_FALSE(f.state.followUpDate()); // an impossible date is not rolled over into March
    d.applyPickerResult("followUp", QVariantMap{{"selection", "5/3/2027|7|দিন"}});
    EXPECT_EQ(f.state.followUpDate()->date(), QDate(2027, 3, 5));
    EXPECT_EQ(f.state.followUpDateString(), QString("5/3/2027|7|দিন"));
    f.state.setClinicalData(ClinicalData{});
    f.patients.earlier = {{{"name", "Migraine"}}};
    d.setDockSettings({false, {}, {}});
    QWidget anchor;
    d.open("diagnosis", &anchor);
    EXPECT_EQ(f.pickers.calls.last().current.toList().size(), 1); // seeded from earlier visits
    EXPECT_GE(edited.size(), 5);
}

TEST(ClinicalSectionsPanelTest, OrderVisibilityAndMoveControls)
{
    SectionsFixture f;
    f.panel->setLeftOrder({"diagnosis", "history", "diagnosis"});
    EXPECT_EQ(blockKeys(*f.panel), QStringList{"diagnosis"});
    f.panel->setLeftOrder(SectionEditorRules::sectionKeys());
    f.panel->setSectionVisibility({{"history", true}, {"comorbidities", true}});
    EXPECT_TRUE(blockKeys(*f.panel).contains("history"));
    EXPECT_FALSE(blockKeys(*f.panel).contains("comorbidities")); // inside history unless standalone
    f.panel->setComorbiditiesStandalone(true);
    EXPECT_TRUE(blockKeys(*f.panel).contains("comorbidities"));
    f.panel->setIncludeNegativeHistory(true);
    EXPECT_FALSE(blockKeys(*f.panel).contains("systemicEnquiry"));
    f.panel->setSectionVisibility({{"plan", false}});
    EXPECT_TRUE(blockKeys(*f.panel).contains("history")); // a map without a key leaves it as it was
    EXPECT_FALSE(f.panel->buildSectionForOrderKey("medicines"));

    QSignalSpy moves(f.panel, &ClinicalSectionsPanel::sectionMoveRequested);
    f.panel->setLayoutEditing(true);
    auto *first = f.panel->block("chiefComplaint");
    EXPECT_FALSE(first->findChild<QPushButton *>("move_^")->isEnabled());
    EXPECT_FALSE(first->findChild<QPushButton *>("move_<")->isEnabled());
    EXPECT_TRUE(first->findChild<QPushButton *>("move_v")->isEnabled());
    first->findChild<QPushButton *>("move_>")->click();
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0][0].toString(), "chiefComplaint");
}

TEST(ClinicalSectionsPanelTest, RemovingARowRemovesThatLineOrEntryOnly)
{
    SectionsFixture f;
    f.panel->setSectionVisibility({{"history", true}});
    ClinicalData data;
    data.riskFactor = "• Asthma\n• Bronchial Asthma";
    data.historyData = ClinicalEntryList{item("Asthma"), item("Bronchial Asthma")};
    data.examination = "Respiratory System:\n  • Wheeze\n  • Expiratory wheeze";
    data.diagnosisData = QList<DiagnosisEntry>{{{"name", "Asthma"}}, {{"name", "Bronchial Asthma"}}};
    data.diagnosis = "• Asthma\n• Bronchial Asthma";
    f.state.setClinicalData(data);

    rows(*f.panel, "riskFactor")[0]->removeButton()->click();
    EXPECT_EQ(f.state.clinicalData().riskFactor, "• Bronchial Asthma");

    rows(*f.panel, "diagnosis")[0]->removeButton()->click();
    ASSERT_EQ(f.state.clinicalData().diagnosisData->size(), 1);
    EXPECT_EQ(f.state.clinicalData().diagnosisData->at(0).value("name"), "Bronchial Asthma");

    auto chips = f.panel->block("history")->content()->findChildren<QToolButton *>("removeButton");
    ASSERT_EQ(chips.size(), 2);
    chips[0]->click();
    ASSERT_EQ(f.state.clinicalData().historyData->size(), 1);
    EXPECT_EQ(f.state.clinicalData().historyData->at(0).value("name").toString(), "Bronchial Asthma");
    EXPECT_EQ(f.state.clinicalData().history, "• Bronchial Asthma");

    ClinicalRowsView *exam = examView(*f.panel);
    ASSERT_TRUE(exam);
    press(exam, exam->removeRect(rowWith(exam, "Wheeze")));
    EXPECT_EQ(f.state.clinicalData().examination, "Respiratory System:\n  • Expiratory wheeze");
}

TEST(ClinicalSectionsPanelTest, ExaminationGroupsDimAndLinkToTheirTab)
{
    SectionsFixture f;
    ClinicalData data;
    data.examination = "General Examination:\n  Vital Signs:\n    • Pulse 80/min\n\nRespiratory System:\n  • Clear";
    f.state.setClinicalData(data);
    ClinicalRowsView *exam = examView(*f.panel);
    ASSERT_TRUE(exam);
    f.panel->setDockSettings({false, {}, {}});
    press(exam, exam->textRect(rowWith(exam, "Respiratory System")));
    ASSERT_FALSE(f.pickers.calls.isEmpty());
    EXPECT_EQ(f.pickers.calls.last().initialTabId, QString("respiratory"));
    f.pickers.calls.last().onDismissed();

    press(exam, exam->checkRect(rowWith(exam, "General Examination")));
    exam = examView(*f.panel);
    const int vital = rowWith(exam, "Vital Signs");
    EXPECT_FALSE(exam->row(vital).checkEnabled);
    EXPECT_TRUE(exam->row(rowWith(exam, "Pulse")).dimmed);
    EXPECT_FALSE(exam->row(rowWith(exam, "Clear")).dimmed);
    EXPECT_EQ(f.state.clinicalData().examination, data.examination); // view state only

    f.panel->setShowExamCategorySubheadings(false);
    exam = examView(*f.panel);
    EXPECT_EQ(exam->count(), 2); // the findings alone
    EXPECT_EQ(rowWith(exam, "General Examination"), -1);
}

TEST(ClinicalSectionsPanelTest, EveryEditInThePanelReachesTheStatesChangeSignal)
{
    SectionsFixture f;
    f.panel->setSectionVisibility({{"notes", true}});
    QSignalSpy edited(&f.state, &PrescriptionWorkspaceState::edited);
    auto *input = f.panel->block("notes")->findChild<QLineEdit *>("notesInput");
    QTest::keyClicks(input, "   ");
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(edited.size(), 0); // blanks add nothing
    input->clear();
    QTest::keyClicks(input, "Review in ward");
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(f.state.clinicalData().notes, "Review in ward");
    EXPECT_EQ(edited.size(), 1);

    f.panel->block("investigation")->findChild<QPushButton *>("discount_10")->click();
    EXPECT_TRUE(f.state.discountEnabled());
    EXPECT_EQ(f.state.discountAmount(), QString("10"));
    EXPECT_EQ(edited.size(), 2);
    auto *custom = f.panel->block("investigation")->findChild<QLineEdit *>("discountCustom");
    custom->setFocus();
    QTest::keyClicks(custom, "12");
    EXPECT_EQ(f.state.discountAmount(), QString("12"));
    EXPECT_EQ(edited.size(), 4);

    rows(*f.panel, "notes")[0]->removeButton()->click();
    EXPECT_EQ(f.state.clinicalData().notes, "");
    EXPECT_EQ(edited.size(), 5);
}

TEST(ClinicalSectionsPanelTest, AFloatingEditorOpensBesideItsSectionAndASecondTapClosesIt)
{
    SectionsFixture f;
    f.pickers.floating = true;
    f.panel->setDockSettings({false, {}, {}});
    auto *header = f.panel->block("diagnosis")->headerLabel();
    QTest::mouseClick(header, Qt::LeftButton);
    ASSERT_TRUE(f.pickers.popup);
    const auto layout = *f.pickers.popup->host()->currentLayout();
    EXPECT_DOUBLE_EQ(layout.left, 380 + 8); // just right of the left column
    EXPECT_EQ(f.pickers.calls.size(), 1);
    QTest::mouseClick(header, Qt::LeftButton); // the second tap commits and closes, opening nothing
    EXPECT_EQ(f.pickers.calls.size(), 1);
    QTRY_VERIFY(!f.pickers.popup);
    QTest::mouseClick(header, Qt::LeftButton); // the next tap opens it again
    EXPECT_EQ(f.pickers.calls.size(), 2);
    f.pickers.popup->commitAndClose();
    QTRY_VERIFY(!f.pickers.popup);
}

TEST(ClinicalNotePopupTest, PlacedBesideTheHeaderWithinTheWindow)
{
    EXPECT_EQ(ClinicalNotePopup::placement({900, 300}, {1200, 900}, 420), QPoint(800, 300));
    EXPECT_EQ(ClinicalNotePopup::placement({100, 20}, {1200, 900}, 420), QPoint(480, 80));
    EXPECT_EQ(ClinicalNotePopup::placement({100, 700}, {1200, 900}, 420), QPoint(480, 460));
}

TEST(ClinicalSectionsPanelTest, CardsEditOneEntryAndKeepRecordedResults)
{
    SectionsFixture f;
    ClinicalData data;
    data.investigationData = ClinicalEntryList{{{"name", "FBS"}, {"value", "5.6 mmol/L"}, {"note", ""}}};
    data.investigation = "• FBS - 5.6 mmol/L";
    data.diagnosisData = QList<DiagnosisEntry>{{{"name", "Migraine"}}};
    data.diagnosis = "• Migraine";
    f.state.setClinicalData(data);

    rows(*f.panel, "investigation")[0]->editButton()->click();
    auto *card = f.window.findChild<ClinicalNotePopup *>();
    ASSERT_TRUE(card);
    card->noteField()->setPlainText("  after breakfast ");
    card->save();
    EXPECT_EQ(f.state.clinicalData().investigation, "• FBS - 5.6 mmol/L (after breakfast)");
    EXPECT_EQ(ClinicalNotePopup::memory(Preferences::instance(), "investigation_note_memory_", "FBS"),
              QStringList{"after breakfast"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    rows(*f.panel, "diagnosis")[0]->editButton()->click();
    card = f.window.findChild<ClinicalNotePopup *>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->unitBox()->currentText(), "Days"); // no unit stored opens as days
    card->queryBox()->setChecked(true);
    card->amountField()->setText("2");
    card->unitBox()->setCurrentText("Weeks");
    card->save();
    EXPECT_EQ(f.state.clinicalData().diagnosis, "• ? Migraine - 2 Weeks");
    EXPECT_EQ(rows(*f.panel, "diagnosis")[0]->text(), "? Migraine (2 weeks)");
}

namespace {
struct FakeExamCatalogue : ExamSearchCatalogue
{
    mutable QStringList queries;
    QList<ExamSearchEntry> search(const QString &query, const QSet<QString> &exclude) const override
    {
        queries << query;
        QList<ExamSearchEntry> out;
        for (const char *label : {"Wheeze", "Wheeze on expiration", "Crepitations"})
            if (QString(label).contains(query, Qt::CaseInsensitive) && !exclude.contains(QString(label).toLower()))
                out << ExamSearchEntry{label, "Respiratory", "Added sounds", true};
        return out;
    }
};
} // namespace

TEST(ExaminationQuickSearchTest, AddsFindingsOnceKeepsTheTextAndRemovesThemAgain)
{
    FakeExamCatalogue catalogue;
    SectionsFixture f;
    ClinicalData data;
    data.examination = "Respiratory System:\n  • Vesicular breath sound";
    f.state.setClinicalData(data);
    ExaminationQuickSearch search(f.state, &catalogue, Qt::darkGreen);

    QTest::keyClicks(search.field(), "w"); // the first character searches at once
    EXPECT_EQ(catalogue.queries, QStringList{"w"});
    QTest::keyClicks(search.field(), "he");
    EXPECT_EQ(catalogue.queries.size(), 1); // later ones wait for a pause
    QTRY_COMPARE(catalogue.queries.size(), 2);
    EXPECT_EQ(catalogue.queries.last(), "whe");
    ASSERT_EQ(search.matches()->count(), 2);
    search.matches()->itemClicked(search.matches()->item(0));
    EXPECT_TRUE(search.field()->text().isEmpty());

    QTest::keyClicks(search.field(), "WHEEZE");
    QTest::keyClick(search.field(), Qt::Key_Return); // the same name in other letters: not again
    QTest::keyClicks(search.field(), "Gait steady");
    QTest::keyClick(search.field(), Qt::Key_Return);
    EXPECT_EQ(search.itemLabels(), (QStringList{"Wheeze", "Gait steady"}));
    const QString text = f.state.clinicalData().examination;
    EXPECT_TRUE(text.startsWith("Respiratory System:\n  • Vesicular breath sound\n\n")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Gait steady"));

    // Removing the finding's row in the examination section takes the item with it.
    ClinicalRowsView *exam = examView(*f.panel);
    ASSERT_TRUE(exam);
    ASSERT_GE(rowWith(exam, "Wheeze"), 0);
    press(exam, exam->removeRect(rowWith(exam, "Wheeze")));
    search.refresh();
    EXPECT_EQ(search.itemLabels(), QStringList{"Gait steady"});
    EXPECT_FALSE(f.state.clinicalData().examination.contains("Wheeze"));
    EXPECT_TRUE(f.state.clinicalData().examination.contains("Vesicular breath sound"));
}

TEST(ClinicalSectionsPanelTest, DraggedRowsMoveWithTheirEntries)
{
    SectionsFixture f(false);
    ClinicalData data;
    data.diagnosisData = QList<DiagnosisEntry>{{{"name", "A"}}, {{"name", "B"}}, {{"name", "C"}}};
    data.plan = "• Surgery\n  অপারেশন\n• Rest\n• Review";
    data.chiefComplaintData = ClinicalEntryList{
        {{"name", "Fever"}, {"symptomDetail", QVariantMap{{"durationNumber", "3"}, {"durationUnit", "day"}}}},
        {{"name", "Cough"}}};
    f.state.setClinicalData(data);

    ClinicalSectionViews::moveRow(f.state, "diagnosis", 0, 3); // the first dropped after the last
    QStringList names;
    for (const auto &e : *f.state.clinicalData().diagnosisData)
        names << e.value("name");
    EXPECT_EQ(names, (QStringList{"B", "C", "A"}));
    EXPECT_EQ(f.state.clinicalData().diagnosis, "• B\n• C\n• A");

    ClinicalSectionViews::moveRow(f.state, "plan", 0, 2); // the Bangla line travels with its entry
    EXPECT_EQ(f.state.clinicalData().plan, "• Rest\n• Surgery\n  অপারেশন\n• Review");

    ClinicalSectionViews::moveRow(f.state, "chiefComplaint", 1, 0);
    EXPECT_EQ(f.state.clinicalData().chiefComplaint, "• Cough\n• Fever — 3 Day(s)");
}

TEST(ClinicalSectionsPanelTest, NotesAndPlanLinesAreEditedInPlace)
{
    SectionsFixture f;
    f.panel->setSectionVisibility({{"notes", true}});
    ClinicalData data;
    data.notes = "First\nSecond";
    data.plan = "• Surgery\n  অপারেশন\n• Rest";
    f.state.setClinicalData(data);

    rows(*f.panel, "notes")[1]->editButton()->click();
    auto *field = f.panel->block("notes")->content()->findChild<QPlainTextEdit *>("noteEditField");
    ASSERT_TRUE(field);
    field->setPlainText("   ");
    f.panel->block("notes")->content()->findChild<QPushButton *>("saveNoteButton")->click();
    EXPECT_EQ(f.state.clinicalData().notes, "First\nSecond"); // an empty edit saves nothing
    field->setPlainText(" Second, revised ");
    f.panel->block("notes")->content()->findChild<QPushButton *>("saveNoteButton")->click();
    EXPECT_EQ(f.state.clinicalData().notes, "First\nSecond, revised");
    EXPECT_FALSE(f.panel->block("notes")->content()->findChild<QPlainTextEdit *>("noteEditField"));

    PlanSectionViews::editPlanLine(f.state, "plan", 0, &f.window);
    auto *dialog = f.window.findChild<QDialog *>("editPlanLineDialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Edit plan line");
    EXPECT_EQ(dialog->findChild<QPlainTextEdit *>()->toPlainText(), "Surgery\n  অপারেশন");
    dialog->findChild<QPlainTextEdit *>()->setPlainText("Laparoscopic surgery\n  ল্যাপারোস্কোপিক");
    dialog->findChild<QPushButton *>("saveButton")->click();
    EXPECT_EQ(f.state.clinicalData().plan, "• Laparoscopic surgery\n  ল্যাপারোস্কোপিক\n• Rest");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PlanSectionViews::editPlanLine(f.state, "plan", 1, &f.window);
    dialog = f.window.findChild<QDialog *>("editPlanLineDialog");
    dialog->findChild<QPlainTextEdit *>()->setPlainText("  ");
    dialog->findChild<QPushButton *>("saveButton")->click(); // blanks remove the entry
    EXPECT_EQ(f.state.clinicalData().plan, "• Laparoscopic surgery\n  ল্যাপারোস্কোপিক");
}

TEST(ClinicalSectionsPanelTest, ComplaintDetailsOpenWhenDetailsChangeAndClearKeepsTheComplaint)
{
    SectionsFixture f;
    ClinicalData data;
    data.chiefComplaintData = ClinicalEntryList{{{"name", "Fever"}}, {{"name", "Cough"}}};
    f.state.setClinicalData(data);
    const auto details = [&] {
        return f.panel->block("chiefComplaint")->content()->findChildren<ClinicalItemRow *>("complaintDetails");
    };
    EXPECT_TRUE(details().isEmpty()); // closed, and nothing to show
    f.panel->dispatch().applyPickerResult(
        "chiefComplaint",
        QVariantList{QVariantMap{{"name", "Fever"},
                                 {"value", "3"},
                                 {"symptomDetail", QVariantMap{{"durationNumber", "3"}, {"onset", "sudden"}}}},
                     QVariantMap{{"name", "Cough"}}});
    ASSERT_EQ(details().size(), 1); // new details opened the box
    EXPECT_TRUE(details()[0]->text().contains("Onset: sudden"));
    EXPECT_EQ(f.state.clinicalData().chiefComplaint, "• Fever - 3\n• Cough");

    details()[0]->removeButton()->click();
    EXPECT_EQ(f.state.clinicalData().chiefComplaintData->size(), 2);
    EXPECT_EQ(f.state.clinicalData().chiefComplaint, "• Fever — 3 Day(s)\n• Cough");
    EXPECT_FALSE(details()[0]->text().contains("Onset"));
}

TEST(ClinicalSectionsPanelTest, ResultsBoxAndReportsFollowTheStore)
{
    SectionsFixture f;
    ClinicalData data;
    data.investigationData = ClinicalEntryList{
        {{"name", "CBC"}, {"values", QVariantMap{{"hb", "11.2"}, {"wbc", " "}, {"esr", "20"}}}, {"imageUrl", "x"}},
        {{"name", "X-ray chest"}}};
    data.investigation = "• CBC\n• X-ray chest";
    f.state.setClinicalData(data);
    EXPECT_EQ(InvestigationSectionViews::resultLines(data.investigationData->at(0), &f.investigations),
              (QStringList{"esr: 20", "Haemoglobin: 11.2 (Ref: 12-16)", "📷 Report image attached"}));
    auto *toggle = f.panel->block("investigation")->content()->findChild<QPushButton *>("resultsToggle");
    ASSERT_TRUE(toggle);
    toggle->click();
    EXPECT_EQ(f.panel->block("investigation")->content()->findChildren<QLabel *>("resultEntry").size(), 1);

    // No earlier reports and nothing stored: only the record tile.
    EXPECT_FALSE(f.panel->block("reports")->content()->findChild<QWidget *>("reportsTile"));
    f.panel->block("reports")->content()->findChild<QPushButton *>("recordResultTile")->click();
    EXPECT_EQ(f.investigations.offered, (QStringList{"CBC", "X-ray chest"}));
    f.investigations.stored = 1;
    f.investigations.pendingDone(1, "CBC");
    EXPECT_EQ(f.messages.last(), "Recorded CBC");
    auto *tile = f.panel->block("reports")->content()->findChild<QPushButton *>("reportsTile");
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->text().startsWith("View recorded results"));
    EXPECT_TRUE(tile->isEnabled());
}

TEST(ClinicalSectionsPanelTest, ReportsShowTheirHintOnlyWhileThereIsNothingToView)
{
    SectionsFixture f(true, true);
    auto reports = [&] { return f.panel->block("reports")->content(); };
    auto *hint = reports()->findChild<QLabel *>("sectionHint");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), "Click to add Reports...");
    QTest::mouseClick(hint, Qt::LeftButton); // no tap action: no editor opens
    EXPECT_TRUE(f.pickers.calls.isEmpty());
    EXPECT_TRUE(reports()->findChild<QPushButton *>("recordResultTile")); // still offered

    reports()->findChild<QPushButton *>("recordResultTile")->click();
    f.investigations.stored = 1;
    f.investigations.pendingDone(1, "CBC");
    EXPECT_FALSE(reports()->findChild<QLabel *>("sectionHint"));
    EXPECT_TRUE(reports()->findChild<QPushButton *>("reportsTile"));
}

TEST(ClinicalSectionsPanelTest, SectionStylesPadContentAndSurviveEdits)
{
    SectionsFixture f;
    ClinicalData data;
    data.diagnosis = "Asthma";
    data.riskFactor = "Smoker";
    f.state.setClinicalData(data);
    auto padding = [&](const char *key) {
        return f.panel->block(key)->content()->objectName() == "sectionContentPadding" ? f.panel->block(key)->content()
                                                                                       : nullptr;
    };
    f.panel->setContentPaddings({{"diagnosis", {1.25, 1.25, 0.625, 0.625, 0}},
                                 {"riskFactor", {0, 0, 0, 0, 0}}, // the default: left as it is
                                 {"reports", {0, 0, 0, 0, 120}}});
    QWidget *dx = padding("diagnosis");
    ASSERT_TRUE(dx);
    EXPECT_EQ(dx->layout()->contentsMargins(), QMargins(10, 5, 10, 5));
    EXPECT_FALSE(padding("riskFactor"));
    ASSERT_TRUE(padding("reports"));
    EXPECT_GE(padding("reports")->minimumHeight(), 120);
    EXPECT_FALSE(padding("examination")); // no entry: unpadded

    const QPointer<QWidget> before(dx);
    data.diagnosis = "Asthma\nGout"; // a later redraw keeps the style
    f.state.setClinicalData(data);
    ASSERT_TRUE(padding("diagnosis"));
    EXPECT_NE(padding("diagnosis"), before.data());

    f.panel->setContentPaddings({});
    EXPECT_FALSE(padding("diagnosis"));
}

TEST(SectionEditorDispatchTest, OneComplaintOpensItsEditorWithThatComplaint)
{
    SectionsFixture f(false);
    SectionEditorDispatch &d = f.panel->dispatch();
    QWidget anchor;
    d.setDockSettings({false, {}, {}});
    d.open("chiefComplaintItem:1", &anchor);
    ASSERT_EQ(f.pickers.calls.size(), 1);
    EXPECT_EQ(f.pickers.calls[0].key, "chiefComplaint");
    EXPECT_EQ(f.pickers.calls[0].editIndex, 1);
    EXPECT_EQ(d.openKey(), QString("chiefComplaint"));
    f.pickers.calls[0].onDismissed();

    QSignalSpy docked(&d, &SectionEditorDispatch::inlinePopupRequested);
    d.setDockSettings({true, {}, {}});
    d.open("chiefComplaintItem:2", &anchor);
    ASSERT_EQ(docked.size(), 1);
    EXPECT_EQ(docked[0][0].toString(), "chiefComplaintItem:2");
}

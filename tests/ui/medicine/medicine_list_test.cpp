// The medicine list over the real workspace state and strip (fake engines): removals from a
// card and from the search leave no line linked to the removed one and re-check the drugs, a
// protocol applied from a card prints "তারপর" before its second phase, an instruction typed
// romanised with Bangla typing on is stored in Bangla and trimmed, a line with schedules reads
// the same on the card as in the editor's collapsed view, and the gaps insert where hovered.
#include "widgets/medicine/medicine_list.h"

#include "models/medicine/schedule_print_formatter.h"
#include "services/medicine/dosing_protocols.h"
#include "services/medicine/dose_memory_service.h"
#include "services/medicine/generic_dose_default_service.h"
#include "services/medicine/medicine_dose_lookup.h"
#include "services/medicine/medicine_store_fixture.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/safety/safety_fakes.h"
#include "services/text/bangla_input_provider.h"
#include "services/text/phonetic_bangla_service.h"
#include "widgets/medicine/medicine_collapsed_view.h"
#include "widgets/medicine/medicine_edit_component.h"
#include "widgets/common/unified_dialog.h"
#include "widgets/medicine/medicine_info_dialog.h"

#include <QDialog>
#include <QPushButton>
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include "support/test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace orvanta::test {
namespace {

Medicine drug(const QString &id, const QString &generic)
{
    Medicine m;
    m.id = id;
    m.type = "Tab.";
    m.name = "Brand " + id;
    m.genericName = generic;
    m.dosage = "1+0+1";
    return m;
}

class MedicineListTest : public MedicineStoreFixture
{
protected:
    void TearDown() override
    {
        list.reset();
        processEvents();
    }

    void make()
    {
        SafetyServices safety;
        safety.interactions = &interactions;
        safety.duplicates = &duplicates;
        list = std::make_unique<MedicineList>(
            MedicineList::Deps{
                .state = state,
                .bangla = bangla,
                .safety = safety,
                .info = {.suggestions = {lookup, doses, generics, nullptr}},
                .editor = MedicineEditComponent::Deps{bangla, PhoneticBanglaService::instance()},
                .makeTimer =
                    [this] {
                        auto t = std::make_unique<ManualTimer>(&now);
                        timer = t.get();
                        return std::unique_ptr<RefreshTimer>(std::move(t));
                    },
                .afterFrame = [this](std::function<void()> f) { frames.append(std::move(f)); }},
            MedicineList::Options{});
        list->resize(900, 700);
        list->show();
        runFrames();
        log.clear();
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
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    DoseMemoryService doses{deps()};
    MedicineDoseLookup lookup{{doses, [] {}}};
    GenericDoseDefaultService generics{{deps(), [] { return std::optional<QString>(QStringLiteral("[]")); }}};
    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return true; }}};
    BanglaInputProvider bangla;
    QStringList log;
    FakeInteractions interactions{&log};
    FakeDuplicates duplicates{&log};
    std::chrono::milliseconds now{0};
    ManualTimer *timer = nullptr;
    QList<std::function<void()>> frames;
    std::unique_ptr<MedicineList> list;
};

TEST_F(MedicineListTest, RemovingAPremedicationTargetLeavesNoLinkAndRechecks)
{
    Medicine omeprazole = drug("B", "Omeprazole").copyWith({.premedForId = QString("A"), .premedOffsetMinutes = 30});
    Medicine ondansetron = drug("C", "Ondansetron").copyWith({.premedForId = QString("A")});
    state.setMedicines({drug("A", "Cisplatin"), omeprazole, ondansetron, drug("D", "Aspirin")});
    make();

    // From a card.
    QTest::mouseClick(list->cardFor("A")->findChild<QToolButton *>("cardRemove"), Qt::LeftButton);
    for (const Medicine &m : state.medicines())
        EXPECT_EQ(m.premedForId, std::nullopt) << qPrintable(m.id);
    advance(180ms);
    EXPECT_EQ(log, (QStringList{"interactions.reset", "duplicates.reset",
                                "interactions.checkAll(Omeprazole,Ondansetron,Aspirin)",
                                "duplicates.checkAll(Omeprazole,Ondansetron,Aspirin)"}));

    // From the search: it removes through the same delete path of the state.
    state.updateMedicine(2, state.medicines().at(2).copyWith({.premedForId = QString("B")}));
    log.clear();
    list->setSearchOverlayOpen(true);
    state.removeMedicineById("B");
    EXPECT_EQ(state.medicines().at(1).premedForId, std::nullopt);
    list->setSearchOverlayOpen(false);
    runFrames();
    EXPECT_EQ(log, (QStringList{"interactions.reset", "duplicates.reset", "interactions.checkAll(Ondansetron,Aspirin)",
                                "duplicates.checkAll(Ondansetron,Aspirin)"}));
}

TEST_F(MedicineListTest, AProtocolFromTheCardPrintsThenBeforeItsSecondPhase)
{
    state.setMedicines({drug("A", "Rifampicin")});
    make();
    QTest::mouseClick(list->cardFor("A")->findChild<QToolButton *>("cardOptions"), Qt::LeftButton);
    auto *dialog = list->findChild<MedicineInfoDialog *>();
    ASSERT_TRUE(dialog);
    dialog->selectTab(1);
    QWidget *row = nullptr;
    for (auto *r : dialog->findChildren<QWidget *>("protocolRow"))
        if (r->property("protocolId").toString() == "anti_tb_standard")
            row = r;
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(10, 10));
    const Medicine &line = state.medicines().first();
    ASSERT_EQ(line.schedules.size(), 2);
    EXPECT_TRUE(line.dosage.isEmpty());
    const QStringList lines = SchedulePrintFormatter::formatDoseLines(line.schedules, 0, "মাস", "");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_FALSE(lines.at(0).startsWith(QStringLiteral("তারপর")));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("তারপর "))) << qPrintable(lines.at(1));
}

TEST_F(MedicineListTest, AnInstructionTypedRomanisedIsStoredInBanglaAndTrimmed)
{
    state.setMedicines({drug("A", "Paracetamol")});
    state.addInstructionLine(1);
    make();
    bangla.toggleMode();
    settle();
    auto *field = list->findChild<PhoneticAutocompleteField *>("noteField");
    ASSERT_TRUE(field);
    auto *edit = qobject_cast<QLineEdit *>(field->editor());
    ASSERT_TRUE(edit);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral(" khabar pore "));
    const Medicine &note = state.medicines().at(1);
    EXPECT_EQ(note.name, QStringLiteral("খাবার পরে"));
    EXPECT_TRUE(note.isNote());

    // The style button makes it a heading, and the row shows it.
    QTest::mouseClick(list->findChild<QToolButton *>("noteStyle"), Qt::LeftButton);
    EXPECT_EQ(state.medicines().at(1).noteStyle, "header");
    settle();
    EXPECT_EQ(list->findChild<QToolButton *>("noteStyle")->toolTip(), "Section heading — switch to plain line");
}

TEST_F(MedicineListTest, ALineWithSchedulesReadsAsTheEditorsCollapsedView)
{
    Medicine m = drug("A", "Prednisolone");
    state.setMedicines({m});
    make();
    list->cardFor("A")->applyProtocol(*DosingProtocols::builtIn("steroid_taper"));
    settle();
    QStringList cardDoses, cardDurations;
    for (auto *l : list->cardFor("A")->findChildren<QLabel *>("doseText"))
        cardDoses.append(l->text());
    for (auto *l : list->cardFor("A")->findChildren<QLabel *>("durationText"))
        cardDurations.append(l->text());
    ASSERT_EQ(cardDoses.size(), 4);

    MedicineEditComponent editor({bangla, PhoneticBanglaService::instance()}, {state.medicines().first(), 0}, {});
    editor.setExpanded(false);
    const QStringList collapsed = editor.findChild<MedicineCollapsedView *>("collapsedSummary")->rowTexts();
    ASSERT_EQ(collapsed.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(collapsed.at(i).startsWith(cardDoses.at(i))) << qPrintable(collapsed.at(i));
        EXPECT_TRUE(collapsed.at(i).contains(cardDurations.at(i))) << qPrintable(cardDurations.at(i));
    }
}

TEST_F(MedicineListTest, AnEditInTheCardsEditorKeepsTheLinkAndTheRepeatCycle)
{
    Medicine linked = drug("B", "Omeprazole").copyWith({.premedForId = QString("A"), .premedOffsetMinutes = 30});
    linked.repeatCycleCount = 2;
    state.setMedicines({drug("A", "Aspirin"), linked});
    make();
    QTest::mouseDClick(list->cardFor("B"), Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(list->expandedIndex(), 1);
    settle();
    MedicineEditComponent *editor = list->cardFor("B")->editor();
    ASSERT_TRUE(editor);
    editor->setSlot(0, 1, 1, QString());
    ASSERT_TRUE(waitUntil([&] { return !state.medicines().at(1).schedules.isEmpty(); }));
    const Medicine &edited = state.medicines().at(1);
    EXPECT_EQ(edited.premedForId, QString("A"));
    EXPECT_EQ(edited.premedOffsetMinutes, 30);
    EXPECT_EQ(edited.repeatCycleCount, 2);
    EXPECT_EQ(list->cardFor("B")->editor(), editor) << "the editor stays while the same line is edited";

    advance(180ms);
    EXPECT_TRUE(log.isEmpty()) << "a dose edit re-runs the rules, not the interaction checks";
}

TEST_F(MedicineListTest, AcknowledgingADuplicateWithoutAReasonRecordsTheDoctorsAcknowledgement)
{
    duplicates.pairs = {{"Omeprazole", "Esomeprazole", {{DuplicateMatchKind::sameDrugClass, DuplicateSeverity::high, "PPI", ""}}}};
    state.setMedicines({drug("A", "Omeprazole 20 mg"), drug("B", "Esomeprazole")});
    make();
    auto *badge = list->cardFor("A")->findChild<QWidget *>("duplicateBadge");
    ASSERT_TRUE(badge);
    QTest::mouseClick(badge, Qt::LeftButton, {}, QPoint(5, 5));
    QPointer<QDialog> details = list->findChild<QDialog *>("duplicateDetails");
    ASSERT_TRUE(details);
    EXPECT_TRUE(log.contains("duplicates.seen(Omeprazole)")) << "looked up by the normalised generic";
    details->findChild<QPushButton *>("acknowledgeReason")->click();
    UnifiedProDialog *ask = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (ask = list->window()->findChild<UnifiedProDialog *>()) != nullptr; }));
    ask->findChild<QPushButton *>("unifiedProDialogPrimaryButton")->click();
    ASSERT_TRUE(waitUntil([&] { return log.contains("duplicates.override(Omeprazole,Esomeprazole,Doctor acknowledged)"); }));
    EXPECT_TRUE(waitUntil([&] { return !details || !details->isVisible(); })) << "the details close once it is stored";
}

TEST_F(MedicineListTest, AHoveredGapInsertsAnInstructionLineThere)
{
    state.setMedicines({drug("A", "Paracetamol"), drug("B", "Omeprazole")});
    make();
    QWidget *gap = nullptr;
    for (auto *g : list->findChildren<QWidget *>("insertGap"))
        if (g->property("index").toInt() == 1 && g->isVisible())
            gap = g;
    ASSERT_TRUE(gap);
    QTest::mouseClick(gap, Qt::LeftButton, {}, QPoint(2, 4));
    EXPECT_EQ(state.medicines().size(), 2) << "a gap that is not hovered does nothing";
    QEnterEvent enter(QPointF(2, 4), QPointF(2, 4), QPointF(2, 4));
    QCoreApplication::sendEvent(gap, &enter);
    QTest::mouseClick(gap, Qt::LeftButton, {}, QPoint(2, 4));
    ASSERT_EQ(state.medicines().size(), 3);
    EXPECT_TRUE(state.medicines().at(1).isNote());

    list->reorder(0, 3);
    EXPECT_EQ(state.medicines().last().id, "A") << "the first moved below the third";
}

} // namespace
} // namespace orvanta::test

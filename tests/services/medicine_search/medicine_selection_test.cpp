// Picking medicines into the prescription being written: a pick is a line of the workspace at
// once, the doctor's remembered default dose (from his box, after a restart) follows as an
// update, drags reorder the workspace's lines, groups and AI suggestions add lines, and
// save-and-close hands each line back once.
#include "services/medicine_search/medicine_selection.h"

#include "services/medicine/default_dose_resolver.h"
#include "services/medicine/derived_dose_store.h"
#include "services/medicine/dose_memory_service.h"
#include "services/medicine/generic_dose_default_service.h"
#include "services/medicine/medicine_dose_lookup.h"
#include "services/medicine/medicine_store_fixture.h"
#include "services/medicine/medicine_usage_service.h"
#include "services/medicine_search/workspace_medicine_handlers.h"
#include "services/prescription/prescription_workspace_state.h"

#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

MedicineData tablet(QString name, QString strength = QStringLiteral("500 mg"))
{
    return MedicineData("Tablet", name, "Paracetamol", strength, "Beximco", "");
}

class MedicineSelectionTest : public MedicineStoreFixture
{
protected:
    void SetUp() override
    {
        MedicineStoreFixture::SetUp();
        openNames = {"dose_memory_user_7", "medicine_usage_user_7"};
        buildStores();
    }

    void buildStores()
    {
        doses = std::make_unique<DoseMemoryService>(deps());
        lookup = std::make_unique<MedicineDoseLookup>(MedicineDoseLookup::Deps{*doses, [] {}});
        derived = std::make_unique<DerivedDoseStore>(deps());
        generics = std::make_unique<GenericDoseDefaultService>(
            GenericDoseDefaultService::Deps{deps(), [] { return std::optional<QString>(); }});
        resolver = std::make_unique<DefaultDoseResolver>(
            DefaultDoseResolver::Deps{*doses, *lookup, *derived, *generics, [this] { return now; }});
        usage = std::make_unique<MedicineUsageService>(MedicineUsageService::Deps{deps(), nullptr});
    }

    void restartStores()
    {
        usage.reset();
        resolver.reset();
        generics.reset();
        derived.reset();
        lookup.reset();
        doses.reset();
        reopenEngine();
        buildStores();
    }

    void TearDown() override
    {
        // Background lookups must end before the stores they use go.
        if (selection)
            EXPECT_TRUE(waitUntil([&] { return selection->pendingWork() == 0; }));
        selection.reset();
        MedicineStoreFixture::TearDown();
    }

    MedicineSelection *makeSelection(bool tray = true)
    {
        MedicineSelection::Deps d;
        d.usage = usage.get();
        d.doses = resolver.get();
        d.clockMs = [this] { return ++ms; };
        d.trayMode = tray;
        d.afterUsage = [this] { ++usesRecorded; };
        WorkspaceMedicineHandlers::bind(d, state);
        auto onAdd = d.onAdd;
        d.onAdd = [this, onAdd](const Medicine &m) {
            added << m;
            onAdd(m);
        };
        auto onUpdate = d.onUpdate;
        d.onUpdate = [this, onUpdate](const QString &id, const Medicine &m) {
            updates << qMakePair(id, m);
            onUpdate(id, m);
        };
        auto onReorder = d.onReorder;
        d.onReorder = [this, onReorder](const QStringList &ids) {
            ++reorders;
            onReorder(ids);
        };
        selection = std::make_unique<MedicineSelection>(std::move(d));
        return selection.get();
    }

    QStringList stateNames() const
    {
        QStringList out;
        for (const auto &m : state.medicines())
            out << m.name;
        return out;
    }

    std::unique_ptr<DoseMemoryService> doses;
    std::unique_ptr<MedicineDoseLookup> lookup;
    std::unique_ptr<DerivedDoseStore> derived;
    std::unique_ptr<GenericDoseDefaultService> generics;
    std::unique_ptr<DefaultDoseResolver> resolver;
    std::unique_ptr<MedicineUsageService> usage;
    std::unique_ptr<MedicineSelection> selection;
    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return true; }}};
    qint64 ms = 1718000000000;
    QList<Medicine> added;
    QList<QPair<QString, Medicine>> updates;
    int reorders = 0;
    int usesRecorded = 0;
};

TEST_F(MedicineSelectionTest, APickIsALineAtOnceAndTheRememberedDefaultDoseFollows)
{
    DoseMemory remembered;
    remembered.medicineId = MedicineDoseLookup::medicineId("Tab.", "Napa 500 mg");
    remembered.medicineName = "Napa 500 mg";
    remembered.scheduleData = {QJsonObject{{"type", "tablet"}, {"timing", QJsonArray{1, 0, 1}}, {"unit", "টি"},
                                           {"duration_value", "৭"}, {"duration_unit", "দিন"}}};
    remembered.formType = "Tab.";
    remembered.savedAt = now;
    run(doses->saveDose(remembered));
    const auto stored = run(doses->getDosesForMedicine(remembered.medicineId));
    ASSERT_EQ(stored.size(), 1);
    run(doses->setAsDefault(remembered.medicineId, stored[0]));
    restartStores();  // the dose comes from the box as stored, not from a cache

    auto *selection = makeSelection();
    selection->toggle(tablet("Napa"));
    ASSERT_EQ(state.medicines().size(), 1);
    // The first line is handed over before the default dose is looked up (which may end at
    // once when the box needs no waiting).
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].dosage, "");
    EXPECT_EQ(added[0].name, "Napa 500 mg");
    EXPECT_TRUE(added[0].duration.isEmpty());

    ASSERT_TRUE(waitUntil([&] { return selection->pendingWork() == 0; }));
    ASSERT_EQ(usesRecorded, 1);
    ASSERT_EQ(updates.size(), 1);
    const Medicine line = state.medicines()[0];
    EXPECT_EQ(line.id, added[0].id);
    ASSERT_EQ(line.schedules.size(), 1);
    EXPECT_EQ(line.schedules[0]->toJson().value("timing").toArray(), (QJsonArray{1, 0, 1}));
    EXPECT_EQ(line.duration, "৭ দিন");
    EXPECT_EQ(line.quantity, "টি");
    const auto entries = run(usage->getAllUsedWithHistory());
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]->usageCount, 1);
}

TEST_F(MedicineSelectionTest, PickingTheSameMedicineAgainRemovesItsLine)
{
    auto *selection = makeSelection();
    selection->toggle(tablet("Napa"));
    const QString id = added[0].id;
    // Another company's tablet of the same name and strength is the same medicine.
    MedicineData other = tablet("Napa");
    other.company = "Other Pharma";
    EXPECT_TRUE(selection->isSelected(other));
    selection->toggle(other);
    EXPECT_TRUE(selection->items().isEmpty());
    EXPECT_TRUE(state.medicines().isEmpty());
    EXPECT_EQ(state.indexOfMedicine(id), -1);
}

TEST_F(MedicineSelectionTest, DraggingReordersTheWorkspaceLinesOnce)
{
    auto *selection = makeSelection();
    selection->toggle(tablet("One"));
    selection->toggle(tablet("Two"));
    selection->toggle(tablet("Three"));
    const QString one = selection->items()[0].id, two = selection->items()[1].id, three = selection->items()[2].id;

    selection->move(one, two, false);  // already in front of two
    selection->move(one, one, true);
    selection->move("unknown", two, true);
    EXPECT_EQ(reorders, 0);

    selection->move(one, three, true);  // the lower half of the third row
    EXPECT_EQ(reorders, 1);
    EXPECT_EQ(stateNames(), (QStringList{"Two 500 mg", "Three 500 mg", "One 500 mg"}));
    EXPECT_EQ(selection->items()[2].id, one);
}

TEST_F(MedicineSelectionTest, WithoutTrayTheNewestPickComesFirst)
{
    auto *selection = makeSelection(false);
    selection->toggle(tablet("One"));
    selection->toggle(tablet("Two"));
    EXPECT_EQ(selection->items()[0].medicine.medicineName, "Two");
    EXPECT_EQ(selection->expandedItemId(), selection->items()[0].id);
}

TEST_F(MedicineSelectionTest, SaveAndCloseHandsEachLineBackOnceInOrder)
{
    auto *selection = makeSelection();
    selection->toggle(tablet("One"));
    selection->toggle(tablet("Two"));
    ASSERT_TRUE(waitUntil([&] { return usesRecorded == 2; }));
    updates.clear();
    selection->saveAndClose();
    ASSERT_EQ(updates.size(), 2);
    EXPECT_EQ(updates[0].first, selection->items()[0].id);
    EXPECT_EQ(updates[1].first, selection->items()[1].id);
    EXPECT_EQ(state.medicines().size(), 2);
}

TEST_F(MedicineSelectionTest, AGroupAddsItsMissingMedicinesAsLinesAtOnce)
{
    auto *selection = makeSelection(false);
    selection->toggle(tablet("Napa"));
    MedicineGroup group("g1", "Fever", 1, "Medicines",
                        QList<std::shared_ptr<MedicineGroupItem>>{
                            std::make_shared<MedicineGroupItem>("NAPA", "Paracetamol", "", "Tablet"),
                            std::make_shared<MedicineGroupItem>("Seclo", "Omeprazole", "20 mg", "Capsule", "",
                                                                QStringLiteral("১+০+১"), QStringLiteral("চলবে")),
                            std::make_shared<MedicineGroupItem>("  ")});
    selection->addGroup(group);
    ASSERT_EQ(state.medicines().size(), 2);
    const Medicine seclo = state.medicines()[1];
    EXPECT_EQ(seclo.name, "Seclo 20 mg");
    EXPECT_EQ(seclo.duration, "চলবে");
    EXPECT_TRUE(selection->items().last().id.endsWith("_Seclo"));
}

TEST_F(MedicineSelectionTest, AnAiSuggestionAlreadySelectedIsOpenedNotAddedAgain)
{
    auto *selection = makeSelection();
    AiMedicineSuggestion s;
    s.brandName = "Napa";
    s.genericName = "Paracetamol";
    s.dosageForm = "Tablet";
    s.strength = "500 mg";
    s.dosage = "1+1+1";
    s.duration = "5 days";
    EXPECT_TRUE(selection->addAiSuggestion(s));
    ASSERT_EQ(state.medicines().size(), 1);
    EXPECT_EQ(state.medicines()[0].duration, "৫ দিন");
    EXPECT_TRUE(selection->items()[0].id.startsWith("ai_"));
    selection->setExpanded(std::nullopt);
    EXPECT_FALSE(selection->addAiSuggestion(s));
    EXPECT_EQ(state.medicines().size(), 1);
    EXPECT_EQ(selection->expandedItemId(), selection->items()[0].id);
}

TEST_F(MedicineSelectionTest, InformationDialogPicksAddWithADoseOrReplaceInPlace)
{
    auto *selection = makeSelection();
    DoseMemory dose;
    dose.dosage = "1+0+1|টি|৫ দিন";
    dose.advice = "খাবারের পরে,রাতে";
    selection->addWithDose(tablet("Napa"), dose);
    ASSERT_EQ(state.medicines().size(), 1);
    EXPECT_EQ(state.medicines()[0].duration, "৫ দিন");
    EXPECT_EQ(state.medicines()[0].advice, "খাবারের পরে, রাতে");

    const QString id = selection->items()[0].id;
    selection->replaceMedicine(tablet("Napa"), MedicineData("Tablet", "Ace", "Paracetamol", "500 mg", "Square", ""));
    ASSERT_EQ(state.medicines().size(), 1);
    EXPECT_EQ(selection->items()[0].id, id);
    EXPECT_EQ(state.medicines()[0].id, id);
    EXPECT_EQ(state.medicines()[0].name, "Ace 500 mg");
    EXPECT_EQ(state.medicines()[0].composition, "Square");
    EXPECT_EQ(selection->values(id)->editorGeneration, 1);

    selection->replaceMedicine(tablet("Other"), tablet("Fexo", "120 mg"));
    ASSERT_EQ(state.medicines().size(), 2);
    EXPECT_EQ(state.medicines()[1].duration, "২ দিন") << "a blank dose";
}

} // namespace
} // namespace orvanta::test

namespace orvanta::test {
namespace {

TEST_F(MedicineSelectionTest, APremedicationLinkIsStoredExactlyAsChosen)
{
    auto *selection = makeSelection();
    selection->toggle(tablet("One"));
    selection->toggle(tablet("Two"));
    const QString one = selection->items()[0].id, two = selection->items()[1].id;
    const auto line = [&] { return state.medicines()[state.indexOfMedicine(one)]; };

    selection->setPremedLink(one, two, 30, "before", QStringLiteral("আগে খাবেন"));
    EXPECT_EQ(line().premedForId, two);
    EXPECT_EQ(line().premedOffsetMinutes, 30);
    EXPECT_EQ(line().premedCustomText, QStringLiteral("আগে খাবেন"));

    // Linked again without an offset or a text: the old ones do not stay behind.
    selection->setPremedLink(one, two, std::nullopt, "with", std::nullopt);
    EXPECT_EQ(line().premedRelation, "with");
    EXPECT_FALSE(line().premedOffsetMinutes.has_value());
    EXPECT_FALSE(line().premedCustomText.has_value());

    selection->setPremedLink(one, std::nullopt, std::nullopt, "before", std::nullopt);
    EXPECT_FALSE(line().premedForId.has_value());
    EXPECT_EQ(line().premedRelation, "before");
    EXPECT_EQ(selection->lineOf(one)->premedForId, std::nullopt);
}

} // namespace
} // namespace orvanta::test

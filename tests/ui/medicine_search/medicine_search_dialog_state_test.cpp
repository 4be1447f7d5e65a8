// The medicine search dialog's state over real stores and the local test backend: numbered
// search runs, the doctor's used and custom medicines from his boxes, filter settings, AI
// suggestions with their job, custom medicines, and quick enrich.
#include "ui/medicine_search/medicine_search_fixture.h"

#include <QFuture>
#include <QPromise>
#include <QCoroFuture>
#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

using Rows = MedicineSearchDialogState::Rows;

class MedicineSearchDialogStateTest : public MedicineSearchFixture
{
};

TEST_F(MedicineSearchDialogStateTest, ASlowEarlierRunNeverReplacesTheLatestResults)
{
    QPromise<void> gate;
    gate.start();
    int runs = 0;
    auto d = dialogDeps();
    MedicineSearchRun direct(*catalogue->catalogue);
    d.searcher = [&](QString query, MedicineSearchRun::SearchType type,
                     std::optional<QString> filter) -> QCoro::Task<Rows> {
        ++runs;
        if (query == "nap")
            co_await gate.future();
        co_return direct.run(query, type, filter);
    };
    auto &state = openDialog(std::move(d));

    state.setSearchText("nap");
    processEvents();  // the run for "nap" starts and waits
    state.setSearchText("napa");
    ASSERT_TRUE(waitUntil([&] { return !state.searchResults().empty(); }));
    const QStringList napa = resultNames();
    gate.finish();
    processEvents();
    processEvents();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(resultNames(), napa);

    // Typing on without pauses runs one search for the last text; clearing empties at once.
    state.setSearchText("s");
    state.setSearchText("se");
    state.setSearchText("sec");
    ASSERT_TRUE(waitUntil([&] { return runs == 3; }));
    processEvents();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(resultNames(), QStringList{"Seclo|Capsule"});
    state.setSearchText("  ");
    EXPECT_TRUE(state.searchResults().empty());
    EXPECT_FALSE(state.dropdownVisible());
}

TEST_F(MedicineSearchDialogStateTest, UsedAndCustomMedicinesComeFromTheDoctorsBoxes)
{
    run(usage->init());
    run(usage->trackMedicineUsage("Beximco", "Syrup", "Paracetamol", "Napa", "120 mg/5 ml"));
    run(custom->saveMedicine(MedicineData("Cream", "Napacort", "Hydrocortisone", "", "Mine", "")));
    auto &state = openDialog(dialogDeps());
    state.setSearchText("napa");
    ASSERT_TRUE(waitUntil([&] { return !state.searchResults().empty(); }));
    const QStringList names = resultNames();
    EXPECT_EQ(names.first(), "Napa|Syrup");
    EXPECT_EQ(names.count("Napa|Syrup"), 1);
    EXPECT_TRUE(names.contains("Napacort|Cream"));

    // The filter narrows the results and is remembered; choosing none removes it.
    state.selectFormFilter(QStringLiteral("Syp."));
    ASSERT_TRUE(waitUntil([&] { return resultNames() == QStringList{"Napa|Syrup"}; }));
    EXPECT_EQ(prefs().getString("medicine_form_filter_selected"), "Syp.");
    state.selectFormFilter(std::nullopt);
    EXPECT_FALSE(prefs().getString("medicine_form_filter_selected").has_value());

    // A pick is a line of the prescription at once, and hides the dropdown.
    state.pick(state.searchResults().front());
    EXPECT_EQ(workspace.medicines().size(), 1);
    EXPECT_FALSE(state.dropdownVisible());
}

TEST_F(MedicineSearchDialogStateTest, StoredSettingsOutOfRangeAreIgnored)
{
    prefs().setInt("medicine_grid_columns", 7);
    prefs().setInt("medicine_search_grid_columns", 2);
    prefs().setDouble("medicine_popup_zoom_scale", 1.237);
    prefs().setStringList("medicine_form_filter_tabs", {"Drops", "Tab."});
    auto &state = openDialog(dialogDeps());
    EXPECT_EQ(state.gridColumns(), 3);
    EXPECT_EQ(state.effectiveGridColumns(), 3);
    state.setSearchText("x");
    EXPECT_EQ(state.effectiveGridColumns(), 2);
    EXPECT_DOUBLE_EQ(state.zoom(), 1.24);
    state.setFormFilterTabs({"Drops", "Tab.", "Nope"});
    EXPECT_EQ(state.formFilterTabs(), (QStringList{"Tab.", "Drops"}));
    state.setZoom(1.3);
    EXPECT_DOUBLE_EQ(state.zoom(), 1.25);
}

TEST_F(MedicineSearchDialogStateTest, TheShowChoiceChoosesTheListAndTheTrayShowsItInSteps)
{
    run(usage->init());
    // One use each: a repeated use is stamped with the wall clock, not the stores' clock.
    const auto use = [&](const QString &name, const QString &form, QDateTime at) {
        now = at;
        run(usage->trackMedicineUsage("Square", form, "", name, ""));
    };
    const QDateTime today = now;
    use("Seclo", "Capsule", today.addDays(-40));
    use("Napa", "Tablet", today.addDays(-2));
    use("Ace", "Tablet", today.addDays(-2).addSecs(60));
    use("Fexo", "Tablet", today.addDays(-1));
    run(usage->togglePin("Fexo", "", "Tablet"));
    now = today;
    run(custom->saveMedicine(MedicineData("Cream", "Napacort", "Hydrocortisone", "", "Mine", "")));
    run(custom->saveMedicine(MedicineData("Tablet", "Zimax", "Azithromycin", "", "Mine", "")));
    const auto names = [&] {
        QStringList out;
        for (const auto &r : dialog->tabMedicines())
            out << r.medicineName;
        return out;
    };

    struct Case
    {
        std::optional<int> show;
        QString tab;
        QStringList names;
    };
    // Equal counts: the pinned one first, the custom medicines last.
    const QStringList mostUsed{"Fexo", "*", "*", "*", "Napacort", "Zimax"};
    const Case cases[] = {
        {std::nullopt, "Most Used", mostUsed},
        {1, "Most Used", mostUsed},
        // Pinned first, then the latest use; a use 40 days ago is not recent; no custom medicines.
        {2, "Recently Used", {"Fexo", "Ace", "Napa"}},
        {4, "Most Used", mostUsed},
        {3, "Pinned", {"Fexo"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.show.value_or(-1));
        if (c.show)
            prefs().setInt("medicine_grid_filter", *c.show);
        else
            prefs().remove("medicine_grid_filter");
        auto &state = openDialog(dialogDeps());
        EXPECT_EQ(state.listTab(), c.tab);
        QStringList got = names();
        for (qsizetype i = 0; i < std::min(got.size(), c.names.size()); ++i) {
            if (c.names[i] == "*")
                got[i] = "*";
        }
        EXPECT_EQ(got, c.names);
    }

    // Unpinning in the pinned list takes the medicine out of it.
    run(dialog->togglePin(dialog->tabMedicines().front()));
    EXPECT_TRUE(dialog->tabMedicines().empty());

    // The tray shows five at first; "Load more" brings the rest, then has nothing left to bring.
    prefs().remove("medicine_grid_filter");
    auto &state = openDialog(dialogDeps());
    ASSERT_EQ(state.tabMedicines().size(), 6);
    EXPECT_EQ(state.visibleRows(), 5);
    EXPECT_EQ(state.hiddenRows(), 1);
    state.loadMore();
    EXPECT_EQ(state.hiddenRows(), 0);
    EXPECT_EQ(state.visibleRows(), 10);
    state.loadMore();
    EXPECT_EQ(state.visibleRows(), 10);
}

TEST_F(MedicineSearchDialogStateTest, AiSuggestionsAreAddedWithMappedDoseAndDuration)
{
    backend.state<FakeManagedAiState>().answer = R"([
        {"generic_name": "Amoxicillin", "brand_name": "Moxacil", "dosage_form": "Capsule", "strength": "500 mg",
         "dosage": "1+1+1", "duration": "2 Weeks", "advice": "After meals"},
        {"generic_name": "Paracetamol", "brand_name": "Napa", "dosage_form": "Tablet", "strength": "500 mg",
         "dosage": "as needed", "duration": "as needed"}])";
    auto &state = openDialog(dialogDeps());
    EXPECT_TRUE(state.aiButtonVisible());
    run(state.ai().request());
    ASSERT_EQ(state.ai().suggestions().size(), 2);
    EXPECT_TRUE(state.aiSuggestionsVisible());
    EXPECT_FALSE(jobs->isRunning(MedicineAiSuggestions::kJobKey));

    for (const auto &s : state.ai().suggestions())
        state.addAiSuggestion(s);
    ASSERT_EQ(workspace.medicines().size(), 2);
    EXPECT_EQ(workspace.medicines()[0].duration, "২ সপ্তাহ");
    const auto timing = [&](int i) { return workspace.medicines()[i].schedules.value(0)->toJson().value("timing"); };
    EXPECT_EQ(timing(0).toArray(), (QJsonArray{1, 1, 1}));
    EXPECT_EQ(workspace.medicines()[1].duration, "");
    EXPECT_EQ(timing(1).toArray(), (QJsonArray{0, 0, 0})) << "a dose that does not read is not made up";

    // A failing service says so, keeps the suggestions and marks the job failed.
    backend.failNext("POST", "/api/v1/ai/chat", FakeFailure::withStatus(500));
    run(state.ai().request());
    EXPECT_FALSE(state.ai().error().isEmpty());
    EXPECT_EQ(state.ai().suggestions().size(), 2);
    EXPECT_EQ(jobs->job(MedicineAiSuggestions::kJobKey)->phase, AiJobPhase::failed);
}

TEST_F(MedicineSearchDialogStateTest, CancelEndsTheJobSoALaterDialogIsNotLoading)
{
    auto &state = openDialog(dialogDeps());
    backend.failNext("POST", "/api/v1/ai/chat", FakeFailure::delayed(300));
    auto pending = state.ai().request();
    EXPECT_TRUE(state.ai().loading());
    EXPECT_TRUE(jobs->isRunning(MedicineAiSuggestions::kJobKey));
    state.ai().cancel();
    EXPECT_FALSE(state.ai().loading());
    EXPECT_FALSE(jobs->isRunning(MedicineAiSuggestions::kJobKey));

    MedicineSearchDialogState later(dialogDeps());
    run(later.open());
    EXPECT_FALSE(later.ai().loading());
    run(std::move(pending));  // the late answer changes nothing
    EXPECT_FALSE(state.ai().loading());
    EXPECT_FALSE(jobs->isRunning(MedicineAiSuggestions::kJobKey));
}

TEST_F(MedicineSearchDialogStateTest, ACustomMedicineIsStoredUploadedAndPicked)
{
    auto &state = openDialog(dialogDeps());
    state.setSearchText("Zimax ");
    state.openAddMedicine();
    EXPECT_EQ(state.addMedicineInitialName(), "Zimax");
    run(state.saveCustomMedicine(MedicineData("Tablet", "Zimax", "Azithromycin 500 mg", "", "Acme", "")));
    EXPECT_FALSE(state.addMedicineOpen());
    ASSERT_EQ(workspace.medicines().size(), 1);
    EXPECT_EQ(workspace.medicines()[0].name, "Zimax");
    ASSERT_TRUE(waitUntil([&] { return medicineState().customUploads.size() == 1; }));
    EXPECT_EQ(medicineState().customUploads[0].item.value("brand_name"), "Zimax");
    // The upload has ended only once the backend's id is kept; the stores restart after that.
    ASSERT_TRUE(waitUntil([&] { return !customSync->loadServerIdMap(*doctor).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return dialog->selection().pendingWork() == 0; }));
    dialog.reset();
    for (int i = 0; i < 10; ++i)
        processEvents();
    restartStores();
    const auto stored = run(custom->getAllCustomMedicines());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0]->genericName, "Azithromycin 500 mg");
}

TEST_F(MedicineSearchDialogStateTest, QuickEnrichTellsTheDoctorAndSearchesAgain)
{
    QStringList messages;
    auto &state = openDialog(dialogDeps());
    QObject::connect(&state, &MedicineSearchDialogState::message, &state,
            [&](const QString &text, const QString &colour, int) { messages << colour + ":" + text; });
    state.setSearchText("zimax");
    processEvents();
    EXPECT_TRUE(state.searchResults().empty());

    backend.state<FakeDrugSourceState>().monographs.insert(
        "zimax", QJsonObject{{"brand_name", "Zimax"}, {"generic_name", "Azithromycin"}, {"dosage_form", "Tablet"},
                             {"strength", "500 mg"}, {"completeness", 90}});
    run(state.runBackgroundEnrich("zimax"));
    ASSERT_TRUE(waitUntil([&] { return !state.searchResults().empty(); }));
    EXPECT_TRUE(messages.last().startsWith("green:✅ \"zimax\""));

    backend.failNext("GET", "/drug-source/monograph", FakeFailure::malformed());
    run(state.runBackgroundEnrich("other"));
    EXPECT_TRUE(messages.last().startsWith("orange:⚠️ The drug source's answer was not used"));
    run(state.runBackgroundEnrich("unknown"));
    EXPECT_TRUE(messages.last().startsWith("red:❌ \"unknown\""));
}

} // namespace
} // namespace orvanta::test

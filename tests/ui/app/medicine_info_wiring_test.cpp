// The medicine information dialog as the program builds it for every opener: its Suggestions
// tab hosts the saved-combinations page of the line's medicine, over the composition's own
// combination memory.

#include "ui/auth/auth_ui_fixture.h"

#include "app/composition.h"
#include "app/medicine_info_wiring.h"
#include "widgets/medicine/multi_medicine_memory_tab.h"

#include <QPushButton>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class MedicineInfoWiringTest : public AuthUiFixture
{};

TEST_F(MedicineInfoWiringTest, TheSuggestionsTabHostsTheLinesSavedCombinations)
{
    auto composition = std::make_unique<Composition>();
    Medicine line;
    line.type = QStringLiteral("Tab.");
    line.name = QStringLiteral("Napa 500 mg");
    QWidget window;
    auto *dialog = new MedicineInfoDialog(medicineInfoDeps(*composition), {.medicine = line}, &window);
    auto *page = dialog->findChild<MultiMedicineMemoryTab *>();
    ASSERT_TRUE(page) << "the Multi Medicine page is not a placeholder";
    EXPECT_EQ(page->accessibleName(), "Napa 500 mg");
    // Nobody is signed in: the load fails and the page says there is nothing saved.
    ASSERT_TRUE(waitUntil([page] { return !page->loading(); }));
    EXPECT_TRUE(page->combinations().isEmpty());
    delete dialog;
    processEvents();
}

} // namespace

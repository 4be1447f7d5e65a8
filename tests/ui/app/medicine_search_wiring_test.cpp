// The workspace's own medicine panel as the program builds it: a pick becomes a line of the
// prescription being written, and the placement and close icons call the host back.

#include "ui/app/composition_fixture.h"

#include "app/composition.h"
#include "app/medicine_search_wiring.h"
#include "services/prescription/prescription_workspace_state.h"
#include "widgets/medicine_search/inline_medicine_search_panel.h"

#include <QToolButton>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class MedicineSearchWiringTest : public CompositionFixture
{};

TEST_F(MedicineSearchWiringTest, TheInlinePanelHandsPicksToTheWorkspaceAndCallsTheHostBack)
{
    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return true; }}};
    int docks = 0, closes = 0;
    MedicineSearchHeader::Placement placement;
    placement.showToggle = true;
    placement.onDockLeft = [&] { ++docks; };
    auto host = std::make_unique<QWidget>();
    auto *panel = makeInlineMedicineSearchPanel(*composition, state, placement, [&] { ++closes; }, host.get());
    host->resize(700, 600);
    host->show();
    MedicineSearchDialogState &search = panel->search()->state();
    ASSERT_TRUE(waitUntil([&] { return search.isOpened(); }));
    EXPECT_FALSE(panel->isCollapsed());

    search.pick(MedicineData("Tablet", "Napa", "Paracetamol", "500 mg", "Beximco", ""));
    ASSERT_EQ(state.medicines().size(), 1);
    EXPECT_EQ(state.medicines()[0].name, "Napa 500 mg");
    host->findChild<QToolButton *>("medicine_dock_left")->click();
    host->findChild<QToolButton *>("close_button")->click();
    EXPECT_EQ(docks, 1);
    EXPECT_EQ(closes, 1);
    ASSERT_TRUE(waitUntil([&] { return search.selection().pendingWork() == 0; }));
}

} // namespace

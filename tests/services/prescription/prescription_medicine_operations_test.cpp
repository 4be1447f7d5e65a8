// Updating by id and reordering by ids on the workspace.
#include "services/prescription/prescription_medicine_operations.h"
#include "services/prescription/prescription_workspace_state.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

Medicine line(const QString &id, const QString &name = {})
{
    Medicine m;
    m.id = id;
    m.name = name.isEmpty() ? id : name;
    return m;
}

QStringList ids(const PrescriptionWorkspaceState &s)
{
    QStringList out;
    for (const auto &m : s.medicines())
        out.append(m.name);
    return out;
}

class MedicineOperationsTest : public ::testing::Test
{
protected:
    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return true; }}};
    PrescriptionMedicineOperations ops{state};
};

TEST_F(MedicineOperationsTest, UpdateAndReorderById)
{
    state.setMedicines({line("a"), line("s", "shared 1"), line("b"), line("s", "shared 2")});
    EXPECT_FALSE(ops.update("nope", line("x")));
    EXPECT_TRUE(ops.update("b", line("b", "B2")));
    EXPECT_EQ(ids(state), (QStringList{"a", "shared 1", "B2", "shared 2"}));

    state.setMedicines({line("a"), line("b"), line("c"), line("d")});
    QSignalSpy changes(&state, &PrescriptionWorkspaceState::medicinesChanged);
    ops.reorderByIds({"a", "c"});
    EXPECT_EQ(changes.size(), 0) << "the same order: no change";
    ops.reorderByIds({"d", "b"});
    EXPECT_EQ(ids(state), (QStringList{"a", "d", "c", "b"})) << "named lines swap their slots; others stay";
    EXPECT_EQ(changes.size(), 1);
}

} // namespace

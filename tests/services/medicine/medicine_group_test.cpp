// Medicine groups in the doctor's encrypted box, and who adopts the groups of the shared box
// from before boxes were per doctor.

#include "services/medicine/medicine_group_service.h"
#include "services/medicine/plain_box_encryption.h"

#include "services/medicine/medicine_store_fixture.h"

namespace orvanta::test {
namespace {

class MedicineGroupTest : public MedicineStoreFixture
{
protected:
    MedicineGroupService::Deps groupDeps()
    {
        return {deps(), [this] { return owner; }};
    }

    QStringList names(MedicineGroupService &groups)
    {
        QStringList out;
        for (const auto &g : groups.getAllGroups())
            out.append(g->name);
        return out;
    }

    std::optional<QString> owner;
};

TEST_F(MedicineGroupTest, GroupsListByScoreThenNameIgnoringCase)
{
    MedicineGroupService groups(groupDeps());
    EXPECT_THROW(groups.getAllGroups(), std::logic_error);
    run(groups.initialize());
    run(groups.createGroup({}, "beta", 5, "Medicines"));
    now = now.addMSecs(1);
    run(groups.createGroup({}, "alpha2", 10, "Medicines"));
    now = now.addMSecs(1);
    const auto alpha = run(groups.createGroup({}, "Alpha", 10, "Other"));
    EXPECT_EQ(names(groups), QStringList({"Alpha", "alpha2", "beta"}));
    run(groups.deleteGroup(alpha->id));
    EXPECT_EQ(names(groups), QStringList({"alpha2", "beta"}));
    doctor = QStringLiteral("8");
    EXPECT_THROW(groups.getAllGroups(), std::logic_error) << "another doctor's groups are not served";
    run(groups.initialize());
    EXPECT_TRUE(groups.getAllGroups().isEmpty());
}

TEST_F(MedicineGroupTest, TheSharedGroupsGoOnlyToTheirOwner)
{
    // The shared plain box of an earlier version, holding one group.
    {
        MedicineGroupService writer(groupDeps());
        registerAdapterOnce<MedicineGroupItemAdapter>(*engine);
        registerAdapterOnce<MedicineGroupAdapter>(*engine);
        auto shared = run(opener->open<MedicineGroup>(QStringLiteral("medicine_groups")));
        run(shared->put(hoardex::HoardexKey(QStringLiteral("1")),
                        std::make_shared<MedicineGroup>("1", "Fever kit", 3, "Medicines")));
        run(shared->close());
    }
    owner = QStringLiteral("7");
    doctor = QStringLiteral("8");
    MedicineGroupService groups(groupDeps());
    run(groups.initialize());
    EXPECT_TRUE(groups.getAllGroups().isEmpty());
    EXPECT_TRUE(QFile::exists(fileOf("medicine_groups")));

    groups.reset();
    doctor = QStringLiteral("7");
    run(groups.initialize());
    EXPECT_EQ(names(groups), QStringList({"Fever kit"}));
    EXPECT_FALSE(QFile::exists(fileOf("medicine_groups")));
    EXPECT_FALSE(PlainBoxEncryption::isPlainOnDisk(*opener, QStringLiteral("medicine_groups_user_7")));
}

} // namespace
} // namespace orvanta::test

// The generic default overrides filled in from the doctor's stored prescriptions.

#include "services/medicine/doctor_default_reconstruction_service.h"
#include "services/medicine/generic_dose_default_service.h"

#include "models/medicine/saved_medicine.h"
#include "services/medicine/medicine_store_fixture.h"

namespace orvanta::test {
namespace {

std::shared_ptr<SavedPrescription> prescription(QDateTime changed, QString generic, QString timing, QString advice)
{
    auto p = std::make_shared<SavedPrescription>();
    p->createdAt = changed;
    auto line = std::make_shared<SavedMedicine>();
    line->type = QStringLiteral("Tab.");
    line->name = QStringLiteral("Brand");
    line->genericName = generic;
    line->advice = advice;
    line->schedulesJson = QStringLiteral(R"([{"type": "tablet", "timing": %1}])").arg(timing);
    p->medicines.append(line);
    auto bare = std::make_shared<SavedMedicine>();
    bare->type = QStringLiteral("Tab.");
    bare->genericName = QStringLiteral("Cetirizine");
    p->medicines.append(bare);
    return p;
}

class DoctorDefaultReconstructionTest : public MedicineStoreFixture
{
protected:
    GenericDoseDefaultService generics{{deps(), [] { return std::optional<QString>(QStringLiteral("[]")); }}};
    QList<std::shared_ptr<SavedPrescription>> stored;
    DoctorDefaultReconstructionService reconstruction{{generics, [this] { return stored; }}};
};

TEST_F(DoctorDefaultReconstructionTest, TheNewestLineOfAGenericCountsAndDeletedOrOwnDefaultsStay)
{
    stored = {prescription(now.addDays(-5), "Paracetamol", "[1, 1, 1]", "old"),
              prescription(now.addDays(-1), "Paracetamol", "[1, 0, 1]", "new"),
              prescription(now.addDays(-3), "Omeprazole", "[1, 0, 0]", ""),
              prescription(now.addDays(-2), "Amoxicillin", "[1, 1, 1]", "")};
    run(generics.deleteOverride("Omeprazole", "Cap."));
    run(generics.setOverride("Amoxicillin", "Tab.", QJsonObject{{"type", "tablet"}}, "mine"));

    EXPECT_EQ(run(reconstruction.reconstructFromLocalBox()), 1);
    const auto paracetamol = run(generics.getOverride("paracetamol", "Tab."));
    ASSERT_TRUE(paracetamol.has_value());
    EXPECT_EQ(paracetamol->advice, QStringLiteral("new"));
    EXPECT_FALSE(run(generics.getOverride("Omeprazole", "Tab.")).has_value());
    EXPECT_EQ(run(generics.getOverride("Amoxicillin", "Tab."))->advice, QStringLiteral("mine"));
    EXPECT_FALSE(run(generics.getOverride("Cetirizine", "Tab.")).has_value()) << "a line without schedules";

    run(generics.setOverride("Omeprazole", "Tab.", QJsonObject{{"type", "tablet"}}, "again"));
    EXPECT_FALSE(run(generics.tombstones()).contains("omeprazole|tablet"));
}

} // namespace
} // namespace orvanta::test

// Custom medicines in the doctor's encrypted box and their sync with the fake backend.

#include "services/medicine/custom_medicine_service.h"
#include "services/medicine/custom_medicine_sync_service.h"

#include "services/medicine/medicine_sync_fixture.h"

namespace orvanta::test {
namespace {

MedicineData custom(QString brand, QString strength, QString form = QStringLiteral("Tablet"))
{
    return MedicineData(form, brand, QStringLiteral("Paracetamol"), strength, QString(), QString());
}

class CustomMedicineTest : public MedicineSyncFixture
{
protected:
    QStringList brands()
    {
        QStringList out;
        for (const auto &m : run(medicines.getAllCustomMedicines()))
            out.append(m->medicineName + " " + m->powerStrength);
        return out;
    }

    CustomMedicineService medicines{deps()};
    CustomMedicineSyncService sync{
        {deps(), medicines, api, &MedicineSyncFixture::prefs, &MedicineSyncFixture::baseUrl}};
};

TEST_F(CustomMedicineTest, EachStrengthIsAMedicineOfItsOwn)
{
    run(medicines.saveMedicine(custom("Napa", "500 mg")));
    run(medicines.saveMedicine(custom("Napa", "665 mg")));
    run(medicines.saveMedicine(custom(" NAPA ", "500 MG", "tablet")));
    EXPECT_EQ(run(medicines.getAllCustomMedicines()).size(), 2);
    EXPECT_EQ(CustomMedicineService::stableLocalId(custom(" NAPA ", "500 MG", "tablet")),
              CustomMedicineService::stableLocalId(custom("Napa", "500 mg")));
    EXPECT_EQ(run(medicines.searchMedicines("napa")).size(), 2);
    EXPECT_TRUE(run(medicines.searchMedicines("")).isEmpty());
    EXPECT_FALSE(run(medicines.saveMedicine(custom(QString(300, QLatin1Char('x')), "1 mg"))));
}

TEST_F(CustomMedicineTest, AFailedBatchKeepsTheConfirmedIdsAndTheRestGoNextTime)
{
    for (int i = 0; i < 450; ++i)
        run(medicines.saveMedicine(custom(QStringLiteral("Brand%1").arg(i, 3, 10, QLatin1Char('0')), "10 mg")));
    run(medicines.saveMedicine(custom("No form", "1 mg", " ")));
    // The second batch fails.
    int calls = 0;
    backend.route("POST", "/api/rx/custom-medicines/sync", [this, &calls](const FakeRequest &r) {
        if (++calls == 2)
            return FakeReply::failure(500, "down");
        auto &s = medicineState();
        QJsonArray synced;
        for (const QJsonValue &v : r.json().value("medicines").toArray()) {
            s.customUploads.append({r.bearerToken(), v.toObject()});
            synced.append(QJsonObject{{"local_id", v.toObject().value("local_id")}, {"server_id", s.nextServerId++}});
        }
        return FakeReply::envelope(QJsonObject{{"synced", synced}});
    });
    run(sync.uploadCustomMedicines());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(sync.loadServerIdMap("7").size(), 200);
    EXPECT_EQ(sync.loadServerIdMap("7").value("brand000|tablet|10 mg"), QStringLiteral("1"));

    run(sync.uploadCustomMedicines());
    EXPECT_EQ(calls, 4) << "the 250 left go as 200 and 50";
    EXPECT_EQ(sync.loadServerIdMap("7").size(), 450);
    EXPECT_EQ(medicineState().customUploads.size(), 450);
}

TEST_F(CustomMedicineTest, TheCursorIsOnlyEverTheServersTime)
{
    for (int i = 0; i < 413; ++i)
        medicineState().customMedicines.append(
            QJsonObject{{"brand_name", QStringLiteral("Srv%1").arg(i)}, {"dosage_form", "Syrup"}, {"id", i}});
    medicineState().customMedicines.append(QJsonObject{{"brand_name", 5}, {"dosage_form", "Syrup"}});
    run(sync.downloadCustomMedicines());
    EXPECT_EQ(run(medicines.getAllCustomMedicines()).size(), 413);
    EXPECT_EQ(sync.loadServerIdMap("7").value("srv0|syrup|"), QStringLiteral("0"));
    const QString cursorKey = MedicineStoreDeps::prefKey("7", CustomMedicineSyncService::kLastSyncKey);
    EXPECT_EQ(prefs().getString(cursorKey), QStringLiteral("2026-03-01T10:00:00.000Z"));
    QList<QString> offsets;
    for (const FakeRequest &r : backend.requests())
        if (r.method == "GET")
            offsets.append(r.query.queryItemValue("offset"));
    EXPECT_EQ(offsets, QList<QString>({"0", "200", "400"}));

    // No server time: the device clock never becomes the cursor.
    medicineState().serverTime.reset();
    now = now.addYears(3);
    run(sync.downloadCustomMedicines());
    EXPECT_EQ(prefs().getString(cursorKey), QStringLiteral("2026-03-01T10:00:00.000Z"));
    EXPECT_EQ(backend.requests().last().query.queryItemValue("created_since"),
              QStringLiteral("2026-03-01T10:00:00.000Z"));

    // A page of the wrong shape applies nothing and keeps the cursor.
    medicineState().serverTime = QStringLiteral("2026-05-01T10:00:00.000Z");
    backend.failNext("GET", "/api/rx/custom-medicines",
                     FakeFailure::withStatus(200, R"({"success": true, "data": {"brand_name": "X"}})"));
    run(sync.downloadCustomMedicines());
    EXPECT_EQ(prefs().getString(cursorKey), QStringLiteral("2026-03-01T10:00:00.000Z"));

    run(sync.clearAllOnLogout());
    EXPECT_FALSE(prefs().getString(cursorKey).has_value());
    EXPECT_EQ(run(medicines.getAllCustomMedicines()).size(), 413);
}

TEST_F(CustomMedicineTest, AfterADoctorChangeOnlyTheNewDoctorsMedicinesGoUpUnderHisToken)
{
    run(medicines.saveMedicine(custom("Mine-A", "1 mg")));
    signIn("8");
    run(medicines.saveMedicine(custom("Mine-B", "1 mg")));
    run(sync.uploadCustomMedicines());
    ASSERT_EQ(medicineState().customUploads.size(), 1);
    EXPECT_EQ(medicineState().customUploads.first().item.value("brand_name").toString(), QStringLiteral("Mine-B"));
    EXPECT_EQ(medicineState().customUploads.first().token, QStringLiteral("token-of-8"));
    EXPECT_TRUE(sync.loadServerIdMap("7").isEmpty());
}

} // namespace
} // namespace orvanta::test

// The default-dose sync with the fake backend over its socket.

#include "services/medicine/derived_dose_store.h"
#include "services/medicine/dose_memory_service.h"
#include "services/medicine/dose_memory_sync_service.h"
#include "services/medicine/medicine_history_store.h"

#include "services/medicine/medicine_sync_fixture.h"

namespace orvanta::test {
namespace {

class DoseMemorySyncTest : public MedicineSyncFixture
{
protected:
    void chooseDefault(const QString &name, const QString &dosage)
    {
        DoseMemory d;
        d.medicineId = QStringLiteral("Tab._") + name;
        d.medicineName = QStringLiteral("Tab. ") + name;
        d.formType = QStringLiteral("Tab.");
        d.dosage = dosage;
        d.savedAt = now;
        run(doses.saveDose(d));
        run(doses.setAsDefault(d.medicineId, d));
    }

    QList<int> uploadBatchSizes() const
    {
        QList<int> sizes;
        for (const FakeRequest &r : backend.requests())
            if (r.method == "POST")
                sizes.append(int(r.json().value("usage_data").toArray().size()));
        return sizes;
    }

    static QJsonObject usageRow(QString name, QJsonValue memory)
    {
        QJsonObject row{{"medicine_key", QString("tab|" + name.toLower())},
                        {"medicine_name", name},
                        {"dosage_form", "Tab."},
                        {"usage_count", 3},
                        {"last_used", "2026-02-01T08:00:00Z"}};
        if (!memory.isUndefined())
            row.insert("dose_memory", memory);
        return row;
    }

    QString cursor()
    {
        return prefs()
            .getString(MedicineStoreDeps::prefKey(*doctor, DoseMemorySyncService::kLastSyncKey))
            .value_or(QString());
    }

    DoseMemoryService doses{deps()};
    DerivedDoseStore derived{deps()};
    MedicineHistoryStore history{{deps(), [] { return MedicineHistoryStore::Catalogue{}; }}};
    DoseMemorySyncService sync{
        {deps(), doses, derived, history, api, &MedicineSyncFixture::prefs, &MedicineSyncFixture::baseUrl}};
};

TEST_F(DoseMemorySyncTest, FourHundredFiftyDefaultsGoAsTwoHundredTwoHundredAndFifty)
{
    for (int i = 0; i < 450; ++i)
        chooseDefault(QStringLiteral("Brand%1").arg(i), QStringLiteral("1+0+1"));
    DoseMemory plain;
    plain.medicineId = "Tab._NotDefault";
    plain.medicineName = "NotDefault";
    plain.dosage = "1+1+1";
    run(doses.saveDose(plain));
    run(sync.uploadDefaults());
    EXPECT_EQ(uploadBatchSizes(), QList<int>({200, 200, 50}));
    const FakeMedicineState::Upload first = medicineState().usageUploads.first();
    EXPECT_EQ(first.token, QStringLiteral("token-of-7"));
    EXPECT_EQ(first.item.value("medicine_key").toString(), QStringLiteral("tab|brand0"));
    EXPECT_EQ(first.item.value("dose_memory").toObject().value("source").toString(), QStringLiteral("doctor"));
}

TEST_F(DoseMemorySyncTest, AfterADoctorChangeOnlyTheNewDoctorsDefaultsGoUpUnderHisToken)
{
    chooseDefault("OfA", "1+0+0");
    signIn("8");
    chooseDefault("OfB", "0+0+1");
    run(sync.uploadDefaults());
    ASSERT_EQ(medicineState().usageUploads.size(), 1);
    EXPECT_EQ(medicineState().usageUploads.first().item.value("medicine_name").toString(), QStringLiteral("OfB"));
    EXPECT_EQ(medicineState().usageUploads.first().token, QStringLiteral("token-of-8"));
}

TEST_F(DoseMemorySyncTest, DownloadAppliesDerivedDefaultsAndReleasesOthersKeepingTheServerCursor)
{
    run(derived.merge(
        {DoseMemorySyncService::toDoseMemory(usageRow("Losec", QJsonObject{{"advice", "আগে"}}), now).value()}));
    medicineState().usageRows = {
        usageRow("Napa 500 mg", QJsonObject{{"dosage", "1+0+1"}, {"source", "derived"}}),
        usageRow("Fenac", QJsonObject{{"advice", "খাবার পরে"}}),
        usageRow("Losec", QJsonValue::Undefined),
        usageRow("Bad", QJsonObject{{"dosage", 7}}),
    };
    run(sync.downloadDefaults());
    EXPECT_EQ(run(derived.lookup("Napa 650 mg", "Tab."))->dosage, QStringLiteral("1+0+1"));
    EXPECT_EQ(run(derived.lookup("Fenac", "Tab."))->advice, QStringLiteral("খাবার পরে"));
    EXPECT_FALSE(run(derived.lookup("Losec", "Tab.")).has_value());
    EXPECT_EQ(run(history.asUsage()).size(), 4);
    EXPECT_EQ(cursor(), QStringLiteral("2026-03-01T10:00:00.000Z"));

    // A failed page applies nothing and keeps the cursor.
    medicineState().serverTime = QStringLiteral("2026-04-01T10:00:00.000Z");
    medicineState().usageRows = {usageRow("Napa 500 mg", QJsonValue::Undefined)};
    backend.failNext("GET", "/api/rx/medicine-usage", FakeFailure::withStatus(503), -1);
    run(sync.downloadDefaults());
    backend.clearFailures();
    EXPECT_TRUE(run(derived.lookup("Napa 500 mg", "Tab.")).has_value());
    EXPECT_EQ(cursor(), QStringLiteral("2026-03-01T10:00:00.000Z"));
    EXPECT_EQ(backend.requests().last().query.queryItemValue("updated_since"),
              QStringLiteral("2026-03-01T10:00:00.000Z"));

    // No server time: the cursor stays what the server last said, whatever the device clock.
    medicineState().serverTime.reset();
    now = now.addYears(5);
    run(sync.downloadDefaults());
    EXPECT_FALSE(run(derived.lookup("Napa 500 mg", "Tab.")).has_value());
    EXPECT_EQ(cursor(), QStringLiteral("2026-03-01T10:00:00.000Z"));

    run(sync.clearAllOnLogout());
    EXPECT_TRUE(cursor().isEmpty());
}

} // namespace
} // namespace orvanta::test

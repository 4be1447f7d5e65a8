#include "services/sync/sync_patient_resolver.h"
#include "services/sync/patient_conflict_store.h"
#include "services/sync/patient_sync.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {

TEST(SyncPatientResolver, ResolvesOnlyTrustworthyIds)
{
    struct Case
    {
        std::optional<QString> internal;
        std::optional<QString> display;
        std::optional<QString> expected;
    };
    const QList<Case> cases{
        {QString(" 1001 "), QString("P0001001"), QString("1001")},
        {QString("1001"), QString("TMP-0314-01"), std::nullopt},  // a temporary display id wins
        {QString("TMP-0314-01"), QString("1001"), std::nullopt},
        {std::nullopt, QString("0x1F"), QString("0x1F")},
        {QString("abc"), QString("P0001001"), std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.internal.value_or("-").toStdString() + " / " + c.display.value_or("-").toStdString());
        EXPECT_EQ(SyncPatientResolver::resolveLocalIds(c.internal, c.display), c.expected);
    }
    EXPECT_EQ(SyncPatientResolver::displayPidSearchToken(" P0012345 "), "0012345");
    EXPECT_EQ(SyncPatientResolver::displayPidSearchToken("Rahim"), "");
}

TEST(SyncPatientResolver, PicksOnlyTheSamePatient)
{
    const QJsonArray results{QJsonObject{{"id", 7}, {"patient_id", "P0099999"}},
                             QJsonObject{{"id", 8}, {"patient_id", "0012345"}}};
    EXPECT_EQ(SyncPatientResolver::pickExactServerIdFromSearchResults("P0012345", results), QString("8"));
    // The only result names another patient: nothing, never a guess.
    EXPECT_EQ(SyncPatientResolver::pickExactServerIdFromSearchResults("P0012345", QJsonArray{results.first()}),
              std::nullopt);
    EXPECT_EQ(SyncPatientResolver::pickExactServerIdFromSearchResults("", results), std::nullopt);
}

TEST(PatientConflictStore, OneConflictPerPatientAndWholeListChanges)
{
    PatientConflictStore store;
    int notified = 0;
    QObject context;
    QObject::connect(&store, &PatientConflictStore::changed, &context, [&notified] { ++notified; });
    store.add(PatientSyncConflict{"1", {}, QJsonObject{{"v", 1}}, {"name"}, {}});
    store.add(PatientSyncConflict{"2", {}, {}, {"phone"}, {}});
    store.add(PatientSyncConflict{"1", {}, QJsonObject{{"v", 2}}, {"name"}, {}});
    ASSERT_EQ(store.pending().size(), 2);
    EXPECT_EQ(store.pending().last().patientId, "1");
    EXPECT_EQ(store.pending().last().serverData.value("v").toInt(), 2);
    store.resolve("1");
    EXPECT_EQ(store.pending().size(), 1);
    EXPECT_EQ(notified, 4);
}

TEST(PatientConflictFields, NamePhoneAddressAndAgeOnly)
{
    const QJsonObject local{{"name", "Rahim"}, {"phone", "0171"}, {"address", ""}, {"age_years", 40}, {"weight", 70}};
    QJsonObject server = local;
    server.insert("name", "RAHIM");
    server.insert("address", "Mirpur");  // empty locally: no conflict
    server.insert("age_years", 41);
    server.insert("weight", 72);
    EXPECT_EQ(PatientSync::detectConflictFields(local, server), (QStringList{"name", "age"}));
    EXPECT_EQ(PatientSync::differingFields(local, server), (QStringList{"name", "age", "address", "weight"}));
}

} // namespace

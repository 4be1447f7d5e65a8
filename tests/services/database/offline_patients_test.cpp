#include "services/database/patient_database_service.h"

#include "store_fixture.h"
#include "utils/patient_id.h"

using namespace orvanta;
using orvanta::test::run;

namespace {

using S = PatientDatabaseService;

class OfflinePatientsTest : public orvanta::test::StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        PatientId::setOfflinePrefix(QStringLiteral("TMP"));
        run(patients().init());
    }

    QString create(const QString &name)
    {
        S::OfflinePatientInput in;
        in.name = name;
        return run(patients().createLocalOfflinePatient(in)).value("data").toObject().value("id").toString();
    }

    std::shared_ptr<SavedPatient> put(const QString &key, const QString &name, std::optional<QString> displayId)
    {
        auto p = std::make_shared<SavedPatient>(key, name, now, true);
        p->patientId = displayId;
        run(patients().box()->put(key, p));
        return p;
    }
};

} // namespace

TEST_F(OfflinePatientsTest, TemporaryIdsCountUpPerDay)
{
    EXPECT_EQ(create(QStringLiteral("A")), QStringLiteral("TMP-031401"));
    EXPECT_EQ(create(QStringLiteral("B")), QStringLiteral("TMP-031402"));
    now = now.addDays(1);
    EXPECT_EQ(create(QStringLiteral("C")), QStringLiteral("TMP-031501"));

    // Past 99 the number grows a digit; a tail that is not a number counts 0.
    EXPECT_EQ(PatientId::newTempPid({QStringLiteral("TMP-031599"), QStringLiteral("TMP-0315xy")}, now.date()),
              QStringLiteral("TMP-0315100"));

    auto p = patients().box()->get(QStringLiteral("TMP-031401"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->patientId, QStringLiteral("TMP-031401"));
    EXPECT_FALSE(p->isSynced);
    EXPECT_EQ(p->lastVisit, p->createdAt);
    EXPECT_EQ(p->updatedAt, p->createdAt);
    EXPECT_EQ(listUpserts.first(), QStringLiteral("TMP-031401"));
}

TEST_F(OfflinePatientsTest, ANewTemporaryIdNeverReusesOneOthersStillPointTo)
{
    EXPECT_EQ(create(QStringLiteral("A")), QStringLiteral("TMP-031401"));
    EXPECT_EQ(create(QStringLiteral("B")), QStringLiteral("TMP-031402"));
    // Both are uploaded and re-keyed; their old ids live on in formerTempIds and in the
    // prescriptions written for them.
    run(patients().replaceTempId(QStringLiteral("9001"), QStringLiteral("1234567"), QStringLiteral("TMP-031401")));
    run(patients().replaceTempId(QStringLiteral("9002"), QStringLiteral("1234568"), QStringLiteral("TMP-031402")));

    const QString next = create(QStringLiteral("C"));
    EXPECT_EQ(next, QStringLiteral("TMP-031403"));
    // The old id still finds the patient it belonged to, not the new one.
    EXPECT_EQ(patients().getPatientById(QStringLiteral("TMP-031401"))->name, QStringLiteral("A"));

    // A prescription that still names a temporary id also keeps it taken.
    auto rx = std::make_shared<SavedPrescription>();
    rx->id = QStringLiteral("rx");
    rx->patientId = QStringLiteral("TMP-031407");
    rx->createdAt = now;
    run(prescriptions().savePrescription(rx));
    EXPECT_EQ(create(QStringLiteral("D")), QStringLiteral("TMP-031408"));
}

TEST_F(OfflinePatientsTest, ResultMapHoldsOnlyTheGivenFields)
{
    S::OfflinePatientInput in;
    in.name = QStringLiteral("Rahima");
    in.ageYears = 30;
    in.gender = QStringLiteral("F");
    QJsonObject result = run(patients().createLocalOfflinePatient(in));
    EXPECT_TRUE(result.value("success").toBool());
    EXPECT_TRUE(result.value("offline").toBool());
    QJsonObject data = result.value("data").toObject();
    EXPECT_EQ(data.keys(), (QStringList{"age_years", "gender", "id", "name", "patient_id"}));

    in.phone = QString();
    data = run(patients().createLocalOfflinePatient(in)).value("data").toObject();
    ASSERT_TRUE(data.contains("phone"));
    EXPECT_EQ(data.value("phone").toString(), QString());
}

TEST_F(OfflinePatientsTest, ReplacingTheTemporaryId)
{
    const QString temp = create(QStringLiteral("Rahima"));
    listUpserts.clear();
    now = now.addSecs(60);
    run(patients().replaceTempId(QStringLiteral("9001"), QString(), temp));

    EXPECT_FALSE(patients().box()->containsKey(temp));
    auto moved = patients().box()->get(QStringLiteral("9001"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->id, QStringLiteral("9001"));
    EXPECT_EQ(moved->patientId, temp);  // no display id from the backend: keeps the temporary one
    EXPECT_EQ(moved->formerTempIds, QStringList{temp});
    EXPECT_TRUE(moved->isSynced);
    EXPECT_EQ(moved->updatedAt, now);
    EXPECT_EQ(patients().getPatientById(temp), moved);
    EXPECT_EQ(listRemovals, QStringList{temp});
    EXPECT_EQ(listUpserts, QStringList{QStringLiteral("9001")});

    // Unknown or empty ids write nothing.
    run(patients().replaceTempId(QStringLiteral("9002"), QString(), QStringLiteral("TMP-999999")));
    run(patients().replaceTempId(QString(), QString(), QStringLiteral("9001")));
    EXPECT_EQ(patients().box()->length(), 1);
}

TEST_F(OfflinePatientsTest, EnsuringAPatientForSync)
{
    // Created when missing, with the parsed age.
    run(patients().ensurePatientForSync({QStringLiteral("1234567"), std::nullopt, QStringLiteral("Rahim"), std::nullopt,
                                         QStringLiteral("2 months"), QStringLiteral("M")}));
    auto created = patients().box()->get(QStringLiteral("1234567"));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->ageYears, 0);
    EXPECT_EQ(created->ageMonths, 2);
    EXPECT_FALSE(created->isSynced);

    // Stored under the display id and asked with an empty internal id: updated in place.
    created->isSynced = true;
    run(created->save());
    run(patients().ensurePatientForSync({QStringLiteral("1234567"), QString(), QStringLiteral("Rahim"),
                                         QStringLiteral("0171"), QString(), QStringLiteral("F")}));
    EXPECT_EQ(patients().box()->get(QStringLiteral("1234567")), created);
    EXPECT_EQ(created->phone, QStringLiteral("0171"));
    EXPECT_EQ(created->gender, QStringLiteral("M"));  // gender never changed here
    EXPECT_FALSE(created->isSynced);

    // With an internal id: moved there, its id value unchanged.
    run(patients().ensurePatientForSync({QStringLiteral("1234567"), QStringLiteral("9001"), QStringLiteral("Rahim"),
                                         std::nullopt, QString(), std::nullopt}));
    EXPECT_FALSE(patients().box()->containsKey(QStringLiteral("1234567")));
    auto moved = patients().box()->get(QStringLiteral("9001"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->id, QStringLiteral("1234567"));
}

TEST_F(OfflinePatientsTest, EnsuringWritesOnlyWhatChanged)
{
    auto p = put(QStringLiteral("501"), QStringLiteral("Rahim"), QStringLiteral("1234567"));
    listUpserts.clear();
    // Different gender, zero age, same name: nothing written.
    run(patients().ensurePatientForSync({QStringLiteral("P1234567"), std::nullopt, QStringLiteral("Rahim"), QString(),
                                         QStringLiteral("0 days"), QStringLiteral("F")}));
    EXPECT_TRUE(p->isSynced);
    EXPECT_FALSE(p->age.has_value());
    EXPECT_TRUE(listUpserts.isEmpty());

    run(patients().ensurePatientForSync({QStringLiteral("P1234567"), std::nullopt, QStringLiteral("Rahim"),
                                         std::nullopt, QStringLiteral("2 months"), std::nullopt}));
    EXPECT_EQ(p->age, QStringLiteral("2 months"));
    EXPECT_EQ(p->ageYears, 0);
    EXPECT_EQ(p->ageMonths, 2);
    EXPECT_EQ(p->ageDays, 0);
    EXPECT_FALSE(p->isSynced);
    EXPECT_EQ(listUpserts, QStringList{QStringLiteral("501")});
}

TEST_F(OfflinePatientsTest, ReKeyingOntoAPatientTheBackendAlreadySentKeepsBothSides)
{
    S::OfflinePatientInput in;
    in.name = QStringLiteral("Rahima");
    in.phone = QStringLiteral("0171");
    const QString temp = run(patients().createLocalOfflinePatient(in)).value("data").toObject().value("id").toString();
    auto arrived = put(QStringLiteral("9001"), QStringLiteral("Rahima"), QStringLiteral("1234567"));
    arrived->address = QStringLiteral("Dhaka");
    arrived->knownAllergies = QStringList{QStringLiteral("Penicillin")};

    run(patients().replaceTempId(QStringLiteral("9001"), QStringLiteral("1234567"), temp));
    auto kept = patients().box()->get(QStringLiteral("9001"));
    EXPECT_EQ(kept->phone, QStringLiteral("0171"));
    EXPECT_EQ(kept->address, QStringLiteral("Dhaka"));
    EXPECT_EQ(kept->knownAllergies, QStringList{QStringLiteral("Penicillin")});
    EXPECT_EQ(kept->formerTempIds, QStringList{temp});
    EXPECT_EQ(patients().box()->length(), 1);
}

#include "services/database/patient_database_service.h"

#include "store_fixture.h"

#include <QJsonArray>

using namespace orvanta;
using orvanta::test::run;

namespace {

using Ptr = PatientDatabaseService::PatientPtr;

class PatientStoreTest : public orvanta::test::StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        run(patients().init());
        ASSERT_TRUE(patients().isInitialized());
    }

    Ptr put(const QString &key, const QString &name, std::optional<QString> displayId)
    {
        auto p = std::make_shared<SavedPatient>(key, name, now, true);
        p->patientId = displayId;
        run(patients().box()->put(key, p));
        return p;
    }
};

} // namespace

TEST_F(PatientStoreTest, PatientsLiveInTheDoctorsOwnBox)
{
    EXPECT_EQ(patients().box()->name(), QStringLiteral("patients_user_42"));
    put(QStringLiteral("1"), QStringLiteral("Rahim"), QStringLiteral("1234567"));

    doctor.begin(QStringLiteral("77"));
    EXPECT_FALSE(patients().isInitialized());
    EXPECT_THROW(patients().box(), std::runtime_error);
    EXPECT_EQ(patients().getPatientByDisplayId(QStringLiteral("1234567")), nullptr);
    auto other = run(patients()._ensureBox());
    EXPECT_EQ(other->name(), QStringLiteral("patients_user_77"));
    EXPECT_EQ(other->length(), 0);
}

TEST_F(PatientStoreTest, LookupsFindAPatientByKeyDisplayIdOrFormerTemporaryId)
{
    auto rahim = put(QStringLiteral("501"), QStringLiteral("Rahim"), QStringLiteral("1234567"));
    rahim->formerTempIds = QStringList{QStringLiteral("TMP-0314-01")};
    auto dash = put(QStringLiteral("502"), QStringLiteral("Dash"), QStringLiteral("12-345"));

    EXPECT_EQ(patients().getPatientById(QString()), nullptr);
    EXPECT_EQ(patients().getPatientByDisplayId(QString()), nullptr);
    EXPECT_EQ(patients().getPatientById(QStringLiteral("501")), rahim);
    EXPECT_EQ(patients().getPatientById(QStringLiteral("P1234567")), rahim);
    EXPECT_EQ(patients().getPatientById(QStringLiteral(" tmp-0314-01 ")), rahim);
    EXPECT_EQ(patients().getPatientByDisplayId(QStringLiteral("12-345")), dash);
    EXPECT_EQ(patients().getPatientByDisplayId(QStringLiteral("12345")), nullptr);
}

TEST_F(PatientStoreTest, ResolvingTheRecordKey)
{
    put(QStringLiteral("501"), QStringLiteral("Rahim"), QStringLiteral("1234567"));
    struct Case
    {
        QString patientId;
        std::optional<QString> id;
        std::optional<QString> internal;
        QString key;
    };
    const QList<Case> cases = {
        {QStringLiteral("P1234567"), std::nullopt, std::nullopt, QStringLiteral("501")},  // by display id
        {QStringLiteral("1234567"), std::nullopt, QStringLiteral("501"), QStringLiteral("501")},
        {QStringLiteral("7777777"), QStringLiteral("900"), std::nullopt, QStringLiteral("900")},
        {QStringLiteral("7777777"), std::nullopt, QStringLiteral("901"), QStringLiteral("901")},
        {QStringLiteral("7777777"), std::nullopt, std::nullopt, QStringLiteral("7777777")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(patients().resolveHoardexKey(c.patientId, c.id, c.internal), c.key) << c.patientId.toStdString();

    // Before init the fallback answers without the box.
    buildStores();
    EXPECT_EQ(patients().resolveHoardexKey(QStringLiteral("P1234567"), QString(), QStringLiteral("9")),
              QStringLiteral("9"));
    EXPECT_EQ(patients().resolveHoardexKey(QStringLiteral("P1234567")), QStringLiteral("P1234567"));
}

TEST_F(PatientStoreTest, NormalisingPatientMaps)
{
    put(QStringLiteral("501"), QStringLiteral("Rahim"), QStringLiteral("1234567"));
    const auto n = [this](QJsonObject m) { return patients().normalizePatientMap(m); };

    QJsonObject a = n({{"id", "7"}, {"patient_id", "P7654321"}});
    EXPECT_EQ(a.value("internal_patient_id").toString(), QStringLiteral("7"));
    EXPECT_EQ(a.value("display_id").toString(), QStringLiteral("P7654321"));

    QJsonObject b = n({{"id", "8"}, {"internal_patient_id", "8"}});
    EXPECT_EQ(b.value("patient_id").toString(), QStringLiteral("8"));

    QJsonObject c = n({{"id", 9}});
    EXPECT_EQ(c.value("internal_patient_id").toString(), QStringLiteral("9"));
    EXPECT_FALSE(c.contains("patient_id"));

    QJsonObject d = n({{"patient_id", "1234567"}});  // stored under another key
    EXPECT_EQ(d.value("id").toString(), QStringLiteral("501"));
    QJsonObject e = n({{"display_id", "7000001"}});  // unknown: falls back to the display id
    EXPECT_EQ(e.value("id").toString(), QStringLiteral("7000001"));
    EXPECT_EQ(e.value("patient_id").toString(), QStringLiteral("7000001"));
}

TEST_F(PatientStoreTest, SavingKeepsWhatOnlyTheLocalRecordKnows)
{
    auto stored = put(QStringLiteral("501"), QStringLiteral("Rahim"), QStringLiteral("1234567"));
    stored->formerTempIds = QStringList{QStringLiteral("TMP-0314-01")};
    stored->age = QStringLiteral("3m");
    stored->ageMonths = 3;
    stored->lastVisit = now;
    run(stored->save());

    run(patients().savePatient(
        {{"id", "501"}, {"name", "Rahim Uddin"}, {"last_visit", now.addDays(-5).toString(Qt::ISODate)}}));
    auto r = patients().box()->get(QStringLiteral("501"));
    EXPECT_EQ(r->name, QStringLiteral("Rahim Uddin"));
    EXPECT_EQ(r->patientId, QStringLiteral("1234567"));
    EXPECT_EQ(r->formerTempIds, QStringList{QStringLiteral("TMP-0314-01")});
    EXPECT_EQ(r->ageMonths, 3);
    EXPECT_EQ(r->age, QStringLiteral("3m"));
    EXPECT_EQ(r->lastVisit, now.addDays(-5));  // the single save takes the map's
    EXPECT_TRUE(r->isSynced);
    EXPECT_EQ(listUpserts.last(), QStringLiteral("501"));

    // An age in years only is not carried over.
    r->age = QStringLiteral("45");
    r->ageYears = 45;
    r->ageMonths.reset();
    run(r->save());
    run(patients().savePatient({{"id", "501"}, {"name", "Rahim"}, {"age", "46"}}));
    EXPECT_EQ(patients().box()->get(QStringLiteral("501"))->ageYears, 46);

    // The batch keeps the later stored visit, and the last of two maps of one id.
    auto s = patients().box()->get(QStringLiteral("501"));
    s->lastVisit = now;
    run(s->save());
    listUpserts.clear();
    run(patients().savePatients(
        {{{"id", "501"}, {"name", "First"}, {"last_visit", now.addDays(-9).toString(Qt::ISODate)}},
         {{"id", "501"}, {"name", "Second"}, {"last_visit", now.addDays(-9).toString(Qt::ISODate)}}}));
    auto batch = patients().box()->get(QStringLiteral("501"));
    EXPECT_EQ(batch->name, QStringLiteral("Second"));
    EXPECT_EQ(batch->lastVisit, now);
    EXPECT_EQ(batch->patientId, QStringLiteral("1234567"));
    EXPECT_EQ(listUpserts, (QStringList{QStringLiteral("501"), QStringLiteral("501")}));

    // A map without any id is not stored under the empty key.
    run(patients().savePatient({{"name", "Nobody"}}));
    run(patients().savePatients({{{"name", "Nobody"}}}));
    EXPECT_FALSE(patients().box()->containsKey(QString()));
}

TEST_F(PatientStoreTest, EditsAndSyncFlags)
{
    auto p = put(QStringLiteral("501"), QStringLiteral("Rahim"), QStringLiteral("1234567"));
    p->phone = QStringLiteral("0171");
    run(patients().updatePatientInfo(QStringLiteral("P1234567"),
                                     {{"name", QVariant()},
                                      {"phone", QVariant()},
                                      {"date_of_birth", QStringLiteral("2000-01-01")},
                                      {"age_years", QStringLiteral("3.5")},
                                      {"age_months", 4},
                                      {"age", 12}}));
    EXPECT_EQ(p->name, QStringLiteral("Rahim"));
    EXPECT_FALSE(p->phone.has_value());
    EXPECT_FALSE(p->dateOfBirth.has_value());
    EXPECT_FALSE(p->ageYears.has_value());
    EXPECT_EQ(p->ageMonths, 4);
    EXPECT_EQ(p->age, QStringLiteral("12"));
    EXPECT_FALSE(p->isSynced);
    EXPECT_EQ(patients().getUnsyncedPatients().size(), 1);

    // A wrong kind of value changes nothing.
    run(patients().updatePatientInfo(QStringLiteral("501"), {{"address", QStringLiteral("Dhaka")}, {"email", 5}}));
    EXPECT_FALSE(p->address.has_value());

    run(patients().markAsSynced(QStringLiteral("501")));
    EXPECT_TRUE(p->isSynced);
    now = now.addSecs(60);
    run(patients().updatePatientVitals(QStringLiteral("1234567"), 0.0, 70.0, 120, std::nullopt, -3));
    EXPECT_FALSE(p->height.has_value());
    EXPECT_EQ(p->weight, 70.0);
    EXPECT_EQ(p->bloodPressureSystolic, 120);
    EXPECT_FALSE(p->pulse.has_value());
    EXPECT_EQ(p->updatedAt, now);
    EXPECT_TRUE(p->isSynced);  // vitals alone queue no upload

    run(patients().markPatientNeedsSync(QStringLiteral("P1234567")));
    EXPECT_FALSE(p->isSynced);
    run(patients().updateLastVisit(QStringLiteral("1234567")));
    EXPECT_EQ(p->lastVisit, now);
}

TEST_F(PatientStoreTest, AllPatientsMostRecentlyActiveFirst)
{
    auto a = put(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("1000001"));
    auto b = put(QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("1000002"));
    auto c = put(QStringLiteral("3"), QStringLiteral("C"), std::nullopt);
    a->lastVisit = now.addDays(-2);
    b->updatedAt = now.addDays(-1);
    c->createdAt = now.addDays(1);
    QStringList order;
    for (const auto &p : patients().getAllPatients())
        order.append(p->id);
    EXPECT_EQ(order, (QStringList{"3", "2", "1"}));

    // As maps, a record without a display id shows its internal id as one.
    const auto maps = patients().getAllPatientsAsMap();
    ASSERT_EQ(maps.size(), 3);
    EXPECT_EQ(maps[0].value("id").toString(), QStringLiteral("3"));
    EXPECT_EQ(maps[0].value("patient_id").toString(), QStringLiteral("3"));
}

TEST(PatientStoreOpening, AFailedInitIsLoggedAndTriedAgainOnNextUse)
{
    orvanta::test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    SafeHoardex opener({engine, std::nullopt});
    DoctorSessionHolder doctor;
    doctor.begin(QStringLiteral("42"));
    QByteArray key;
    const StoreDeps store{opener, doctor,
                          [&key]() { return [](QByteArray k) -> QCoro::Task<QByteArray> { co_return k; }(key); }};
    PrescriptionDatabaseService prescriptions({store});
    PatientDatabaseService patients({store, prescriptions});

    run(patients.init()); // no master key: refused, not thrown
    EXPECT_FALSE(patients.isInitialized());
    EXPECT_THROW(patients.box(), std::runtime_error);
    run(patients.savePatient({{"id", "1"}, {"name", "A"}})); // logged, swallowed

    key = QByteArray(32, '\x11');
    run(patients.savePatient({{"id", "1"}, {"name", "A"}}));
    EXPECT_TRUE(patients.isInitialized());
    EXPECT_EQ(patients.getPatientById(QStringLiteral("1"))->name, QStringLiteral("A"));
}

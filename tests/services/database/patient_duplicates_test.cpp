#include "services/database/patient_database_service.h"

#include "store_fixture.h"

using namespace orvanta;
using orvanta::test::run;

namespace {

using Ptr = PatientDatabaseService::PatientPtr;
using S = PatientDatabaseService;

const QDateTime kT0(QDate(2026, 3, 1), QTime(10, 0));

Ptr patient(const QString &id, const QString &name, std::optional<QString> displayId)
{
    auto p = std::make_shared<SavedPatient>(id, name, kT0, true);
    p->patientId = displayId;
    return p;
}

class DuplicatePatientsTest : public orvanta::test::StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        run(patients().init());
    }

    void store(const Ptr &p) { run(patients().box()->put(p->id, p)); }
    QStringList keys()
    {
        QStringList out;
        for (const auto &k : patients().box()->keyList())
            out.append(k.toText());
        return out;
    }
};

} // namespace

TEST(DuplicatePatientScore, EachFilledFieldCountsOnce)
{
    struct Case
    {
        const char *what;
        std::function<void(SavedPatient &)> fill;
        int score;
    };
    const QList<Case> cases = {
        {"nothing", [](SavedPatient &) {}, 0},
        {"phone", [](SavedPatient &p) { p.phone = QStringLiteral("0171"); }, 1},
        {"blank phone counts (not trimmed)", [](SavedPatient &p) { p.phone = QStringLiteral(" "); }, 1},
        {"empty phone", [](SavedPatient &p) { p.phone = QString(); }, 0},
        {"age text", [](SavedPatient &p) { p.age = QStringLiteral("40"); }, 1},
        {"gender, blood group, address", [](SavedPatient &p) {
             p.gender = QStringLiteral("F");
             p.bloodGroup = QStringLiteral("O+");
             p.address = QStringLiteral("Dhaka");
         }, 3},
        {"email, occupation, referrer", [](SavedPatient &p) {
             p.email = QStringLiteral("a@b.c");
             p.occupation = QStringLiteral("Teacher");
             p.referredBy = QStringLiteral("Dr. X");
         }, 3},
        {"date of birth", [](SavedPatient &p) { p.dateOfBirth = kT0; }, 1},
        {"allergies and conditions", [](SavedPatient &p) {
             p.knownAllergies = QStringList{QStringLiteral("Penicillin")};
             p.chronicConditions = QStringList{QStringLiteral("DM")};
         }, 2},
        {"empty lists", [](SavedPatient &p) {
             p.knownAllergies = QStringList{};
             p.chronicConditions = QStringList{};
         }, 0},
        {"not counted: national id, age parts, vitals", [](SavedPatient &p) {
             p.nationalId = QStringLiteral("N1");
             p.ageYears = 40;
             p.height = 170;
             p.weight = 60;
             p.bloodPressureSystolic = 120;
             p.pulse = 70;
         }, 0},
    };
    for (const Case &c : cases) {
        auto p = patient(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("1234567"));
        c.fill(*p);
        EXPECT_EQ(S::_fieldScore(*p), c.score) << c.what;
    }
}

TEST(DuplicatePatientChoice, GhostLosesThenScoreThenRecencyThenFirst)
{
    auto ghost = patient(QStringLiteral("P1234567"), QStringLiteral("A"), QStringLiteral("1234567"));
    ghost->phone = QStringLiteral("1");
    ghost->address = QStringLiteral("x");
    auto real = patient(QStringLiteral("501"), QStringLiteral("A"), QStringLiteral("1234567"));
    EXPECT_TRUE(S::isGhostRow(*ghost));
    EXPECT_FALSE(S::isGhostRow(*real));
    EXPECT_EQ(S::preferredPatient(ghost, real), real);
    EXPECT_EQ(S::preferredPatient(real, ghost), real);

    auto fuller = patient(QStringLiteral("502"), QStringLiteral("A"), QStringLiteral("1234567"));
    fuller->gender = QStringLiteral("F");
    EXPECT_EQ(S::preferredPatient(real, fuller), fuller);

    auto later = patient(QStringLiteral("503"), QStringLiteral("A"), QStringLiteral("1234567"));
    later->lastVisit = kT0.addDays(1);  // no updatedAt: last visit is its time
    EXPECT_EQ(S::preferredPatient(real, later), later);
    real->updatedAt = kT0.addDays(2);
    EXPECT_EQ(S::preferredPatient(real, later), real);

    auto twin = patient(QStringLiteral("504"), QStringLiteral("A"), QStringLiteral("1234567"));
    auto twin2 = patient(QStringLiteral("505"), QStringLiteral("A"), QStringLiteral("1234567"));
    EXPECT_EQ(S::preferredPatient(twin, twin2), twin);
    EXPECT_EQ(S::preferredPatient(twin2, twin), twin2);
}

TEST(DuplicatePatientMerge, WhenRecordsMayMerge)
{
    auto k = patient(QStringLiteral("1"), QStringLiteral(" Rahima "), QStringLiteral("P1234567"));
    auto o = patient(QStringLiteral("2"), QStringLiteral("rahima"), QStringLiteral("1234567"));
    EXPECT_TRUE(S::_canMerge(*k, *o));
    o->phone = QStringLiteral("0171");
    EXPECT_TRUE(S::_canMerge(*k, *o));  // one phone empty
    k->phone = QStringLiteral(" 0171 ");
    EXPECT_TRUE(S::_canMerge(*k, *o));
    k->phone = QStringLiteral("0181");
    EXPECT_FALSE(S::_canMerge(*k, *o));  // two different phones
    k->phone.reset();
    o->name = QStringLiteral("Karima");
    EXPECT_FALSE(S::_canMerge(*k, *o));
    o->name = QStringLiteral("Rahima");
    o->patientId.reset();
    EXPECT_FALSE(S::_canMerge(*k, *o));
}

TEST(DuplicatePatientMerge, KeepsBothSidesData)
{
    auto k = patient(QStringLiteral("501"), QStringLiteral("Rahima"), QStringLiteral("1234567"));
    k->address = QStringLiteral("Dhaka");
    k->knownAllergies = QStringList{QStringLiteral("Penicillin")};
    k->updatedAt = kT0;
    k->lastVisit = kT0;
    auto o = patient(QStringLiteral("TMP-0301-01"), QStringLiteral("Rahima"), QStringLiteral("1234567"));
    o->address = QStringLiteral("Chittagong");
    o->phone = QStringLiteral(" 0171 ");
    o->ageYears = 2;
    o->ageMonths = 3;
    o->bloodPressureSystolic = 120;
    o->bloodPressureDiastolic = 80;
    o->knownAllergies = QStringList{QStringLiteral("penicillin"), QStringLiteral("Sulfa")};
    o->chronicConditions = QStringList{QStringLiteral("Asthma")};
    o->formerTempIds = QStringList{QStringLiteral("TMP-0228-04")};
    o->lastVisit = kT0.addDays(3);
    o->isSynced = false;
    o->nationalId = QStringLiteral("NID9");

    EXPECT_TRUE(S::_mergeInto(*k, *o));
    EXPECT_EQ(k->address, QStringLiteral("Dhaka"));  // the kept value is never replaced
    EXPECT_EQ(k->phone, QStringLiteral("0171"));
    EXPECT_EQ(k->nationalId, QStringLiteral("NID9"));
    EXPECT_EQ(k->ageYears, 2);
    EXPECT_EQ(k->ageMonths, 3);
    EXPECT_FALSE(k->ageDays.has_value());
    EXPECT_EQ(k->bloodPressureDiastolic, 80);
    // Allergies are united, not dropped with the duplicate.
    EXPECT_EQ(k->knownAllergies, (QStringList{QStringLiteral("Penicillin"), QStringLiteral("Sulfa")}));
    EXPECT_EQ(k->chronicConditions, QStringList{QStringLiteral("Asthma")});
    EXPECT_EQ(k->lastVisit, kT0.addDays(3));
    EXPECT_FALSE(k->isSynced);
    // References to the duplicate's temporary ids keep finding the kept patient.
    EXPECT_EQ(k->formerTempIds, (QStringList{QStringLiteral("TMP-0301-01"), QStringLiteral("TMP-0228-04")}));
    EXPECT_EQ(k->id, QStringLiteral("501"));
    EXPECT_EQ(k->updatedAt, kT0);

    // A second merge of the same data changes nothing.
    EXPECT_FALSE(S::_mergeInto(*k, *o));
}

TEST_F(DuplicatePatientsTest, StartUpMergesGhostRowsIntoTheRealRow)
{
    auto ghost = patient(QStringLiteral("P1234567"), QStringLiteral("Rahima"), QStringLiteral("P1234567"));
    ghost->phone = QStringLiteral("0171");
    ghost->email = QStringLiteral("r@x.org");
    auto real = patient(QStringLiteral("501"), QStringLiteral("rahima "), QStringLiteral("1234567"));
    auto otherName = patient(QStringLiteral("502"), QStringLiteral("Karima"), QStringLiteral("1234567"));
    auto alone = patient(QStringLiteral("600"), QStringLiteral("Solo"), QStringLiteral("7654321"));
    for (const auto &p : {ghost, real, otherName, alone})
        store(p);

    buildStores();
    run(patients().init()); // prunes

    EXPECT_EQ(keys(), (QStringList{"501", "502", "600"}));
    auto kept = patients().box()->get(QStringLiteral("501"));
    EXPECT_EQ(kept->phone, QStringLiteral("0171"));
    EXPECT_EQ(kept->email, QStringLiteral("r@x.org"));
    EXPECT_EQ(listRemovals, QStringList{QStringLiteral("P1234567")});
}

TEST_F(DuplicatePatientsTest, AnUnsyncedDuplicateLeavesTheKeptRecordQueuedForUpload)
{
    auto a = patient(QStringLiteral("501"), QStringLiteral("A"), QStringLiteral("1234567"));
    a->gender = QStringLiteral("F");
    auto b = patient(QStringLiteral("502"), QStringLiteral("A"), QStringLiteral("1234567"));
    b->isSynced = false;
    store(a);
    store(b);
    buildStores();
    run(patients().init());
    EXPECT_EQ(keys(), QStringList{QStringLiteral("501")});
    EXPECT_FALSE(patients().box()->get(QStringLiteral("501"))->isSynced);

    // Persisted: a fresh read of the file agrees.
    run(patients().box()->close());
    buildStores();
    run(patients().init());
    EXPECT_FALSE(patients().box()->get(QStringLiteral("501"))->isSynced);
}

TEST_F(DuplicatePatientsTest, OneMapPerDisplayIdPreferringRealRows)
{
    const QJsonObject ghost{{"id", "P1234567"}, {"patient_id", "P1234567"}, {"name", "ghost"}};
    const QJsonObject real{{"id", "501"}, {"patient_id", "1234567"}, {"name", "real"}};
    const QJsonObject other{{"id", "600"}, {"patient_id", "7654321"}, {"name", "other"}};
    const QJsonObject noDisplay1{{"id", "700"}, {"name", "first"}};
    const QJsonObject noDisplay2{{"id", "700"}, {"name", "second"}};
    const QJsonObject nothing{{"name", "nothing"}};

    const auto names = [](const QList<QJsonObject> &maps) {
        QStringList out;
        for (const auto &m : maps)
            out.append(m.value("name").toString());
        return out;
    };
    EXPECT_EQ(names(patients().dedupePatientMaps({ghost, other, real})), (QStringList{"real", "other"}));
    EXPECT_EQ(names(patients().dedupePatientMaps({real, ghost})), QStringList{"real"});
    // Maps with only an id are kept by id, the later replacing the earlier in its place, after
    // every map with a display id; a map with no id at all is dropped.
    EXPECT_EQ(names(patients().dedupePatientMaps({noDisplay1, other, nothing, noDisplay2})),
              (QStringList{"other", "second"}));
}

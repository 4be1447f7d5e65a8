#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"

#include "store_fixture.h"

#include <QDir>
#include <QFile>

using namespace orvanta;
using orvanta::test::run;

namespace {

class PatientQueriesTest : public orvanta::test::StoreFixture
{
protected:
    using Ptr = std::shared_ptr<SavedPatient>;

    void SetUp() override
    {
        StoreFixture::SetUp();
        run(patients().init());
        ASSERT_TRUE(patients().isInitialized());
    }

    Ptr put(const QString &key, const QString &name, std::optional<QString> displayId,
            std::optional<QString> phone = std::nullopt, int daysAgo = 0)
    {
        auto p = std::make_shared<SavedPatient>(key, name, now.addDays(-daysAgo), true);
        p->patientId = std::move(displayId);
        p->phone = std::move(phone);
        run(patients().box()->put(key, p));
        return p;
    }

    static QStringList keysOf(const QList<Ptr> &list)
    {
        QStringList keys;
        for (const auto &p : list)
            keys.append(p->id);
        return keys;
    }
};

} // namespace

TEST_F(PatientQueriesTest, SearchFindsFragmentsAndRanksTheTypedIdFirst)
{
    put("k1", "Rahim Uddin", "P0012345", "01711000001", 5);
    put("k2", "Karim", "P0099999", "01711000002", 1);
    put("k3", "Fatema p0012345 Begum", "P0055555", std::nullopt, 0); // name contains the id text
    auto offline = put("k4", "Nasima", "P0077777", "01812345678", 9);
    offline->formerTempIds = QStringList{QStringLiteral("TMP-0314-01")};
    run(patients().box()->put("k4", offline));
    put("k5", "Jamal", "12-345-67", std::nullopt, 2); // same digits as a PID, other form

    struct Case
    {
        QString query;
        QStringList expected;
    };
    const QList<Case> cases = {
        // Full display id in another case: exact hit first, then others by recency.
        {"p0012345", {"k1", "k3"}},
        // A name fragment, lower-cased; most recent first.
        {"IM", {"k2", "k1", "k4"}},
        // PID typed with "P" and digits finds the separated display id by its digits.
        {"P1234567", {"k5"}},
        // A former temporary id still finds the patient, as an exact hit.
        {"tmp-0314-01", {"k4"}},
        // A phone fragment.
        {"0171100000", {"k2", "k1"}},
        // The internal id.
        {"K4", {"k4"}},
        {"nobody", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keysOf(patients().searchPatients(c.query)), c.expected) << c.query.toStdString();

    // Blanks only: trimmed to nothing, which every name contains; recency decides.
    EXPECT_EQ(keysOf(patients().searchPatients("  ")), (QStringList{"k3", "k2", "k5", "k1", "k4"}));
    // The empty query is every patient, most recent first.
    EXPECT_EQ(patients().searchPatients(QString()).size(), 5);

    const auto maps = patients().searchPatientsAsMap("p0012345");
    ASSERT_EQ(maps.size(), 2);
    EXPECT_EQ(maps.first(), patients().getPatientById("k1")->toMap());
}

TEST_F(PatientQueriesTest, ExactPhoneAsTypedOutranksRecencyButNotAnExactId)
{
    put("a", "Older", "P1000001", "0171", 10);
    put("b", "Newer", "P1000002", "01710", 0);
    put("c", "Named 0171", "P1000003", std::nullopt, 1);
    EXPECT_EQ(keysOf(patients().searchPatients("0171")), (QStringList{"a", "b", "c"}));
    // With a trailing blank the phone tier no longer applies (compared as typed).
    EXPECT_EQ(keysOf(patients().searchPatients("0171 ")), (QStringList{"b", "c", "a"}));
}

TEST_F(PatientQueriesTest, PhoneSearchLookupsAndCount)
{
    put("a", "A", "P1000001", "01711111111");
    put("b", "B", "P1000002", "01822222222");
    put("c", "C", std::nullopt);
    EXPECT_EQ(keysOf(patients().searchByPhone("0171")), QStringList{"a"});
    EXPECT_EQ(keysOf(patients().searchByPhone("1")), (QStringList{"a", "b"}));
    EXPECT_TRUE(patients().searchByPhone(QString()).isEmpty());

    EXPECT_EQ(patients().getPatientByIdAsMap("P1000002").value().value("name").toString(), "B");
    EXPECT_FALSE(patients().getPatientByIdAsMap("zzz").has_value());
    EXPECT_EQ(patients().patientCount(), 3);
}

TEST_F(PatientQueriesTest, ReadsOnAClosedStoreRaiseTheNotInitialisedError)
{
    buildStores();
    const std::string expected = "PatientDatabaseService not initialized. Call init() first.";
    const QList<std::function<void()>> reads = {
        [this] { patients().searchPatients(QString()); }, [this] { patients().searchPatients("x"); },
        [this] { patients().searchPatientsAsMap("x"); },  [this] { patients().searchByPhone("01"); },
        [this] { patients().getPatientByIdAsMap("k"); },  [this] { patients().patientCount(); },
    };
    for (const auto &read : reads) {
        try {
            read();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(e.what(), expected);
        }
    }
    EXPECT_TRUE(patients().searchByPhone(QString()).isEmpty());
    EXPECT_EQ(run(patients().backfillMissingDisplayIds()), 0);
    run(patients().clearAll()); // never raises
}

TEST_F(PatientQueriesTest, BackfillTakesTheFirstPrescriptionsDisplayIdAndInventsNone)
{
    put("srv-1", "A", std::nullopt);
    put("srv-2", "B", QString()); // empty counts as missing
    put("srv-3", "C", std::nullopt);
    put("srv-4", "D", "P4444444"); // has one: left alone

    EXPECT_EQ(run(patients().backfillMissingDisplayIds()), 0); // prescriptions box not open

    run(prescriptions().init());
    auto rxBox = prescriptions()._boxOrNull();
    ASSERT_TRUE(rxBox);
    auto rx = [&](const QString &key, std::optional<QString> internalId, const QString &patientId) {
        auto p = std::make_shared<SavedPrescription>();
        p->id = key;
        p->internalPatientId = std::move(internalId);
        p->patientId = patientId;
        p->createdAt = now;
        run(rxBox->put(key, p));
    };
    rx("r1", QStringLiteral(" srv-1 "), QStringLiteral(" P1111111 "));
    rx("r2", QStringLiteral("srv-1"), QStringLiteral("P9999999")); // later in box order: ignored
    rx("r3", QStringLiteral("srv-2"), QStringLiteral("srv-2"));    // same as the internal id: no display id
    rx("r4", std::nullopt, QStringLiteral("P3333333"));            // no internal id
    rx("r5", QStringLiteral("srv-4"), QStringLiteral("P5555555"));

    EXPECT_EQ(run(patients().backfillMissingDisplayIds()), 1);
    EXPECT_EQ(patients().box()->get("srv-1")->patientId, QStringLiteral("P1111111"));
    EXPECT_EQ(patients().box()->get("srv-2")->patientId, QString());
    EXPECT_FALSE(patients().box()->get("srv-3")->patientId.has_value());
    EXPECT_EQ(patients().box()->get("srv-4")->patientId, QStringLiteral("P4444444"));

    // Saved: a reopened store still has it.
    run(patients().box()->close());
    buildStores();
    run(patients().init());
    EXPECT_EQ(patients().box()->get("srv-1")->patientId, QStringLiteral("P1111111"));
    EXPECT_EQ(run(patients().backfillMissingDisplayIds()), 0);
}

TEST_F(PatientQueriesTest, ClearAllEmptiesStoreAndListRowsOnDiskAndKeepsTheBoxOpen)
{
    put("k1", "Rahima Khatun", "P0012345");
    auto list = run(opener->open<QString>(QStringLiteral("patient_list_view_user_42")));
    run(list->put(QStringLiteral("k1"), QStringLiteral("Rahima Khatun")));

    run(patients().clearAll());
    EXPECT_TRUE(patients().isInitialized());
    EXPECT_EQ(patients().patientCount(), 0);
    EXPECT_EQ(list->length(), 0);
    for (const char *file : {"patients_user_42.hoardex", "patient_list_view_user_42.hoardex"})
        EXPECT_EQ(QFileInfo(QDir(dir.path()).filePath(QString::fromLatin1(file))).size(), 0) << file;

    // Still usable afterwards.
    put("k2", "Next", "P0000002");
    EXPECT_EQ(patients().patientCount(), 1);
}

#include "services/database/prescription_database_service.h"

#include "services/database/box_catalogue.h"
#include "store_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QCoro/QCoroTimer>

#include <chrono>

using namespace orvanta;
using orvanta::test::run;

namespace {

class PrescriptionStoreTest : public orvanta::test::StoreFixture
{
protected:
    std::shared_ptr<SavedPrescription> rx(const QString &id, const QString &patientId, const QDateTime &created,
                                          const QString &diagnosis = QString())
    {
        auto p = std::make_shared<SavedPrescription>();
        p->id = id;
        p->patientName = QStringLiteral("Rahima");
        p->patientId = patientId;
        p->createdAt = created;
        p->diagnosis = diagnosis;
        p->doctorName = writer.name;
        p->doctorRegistration = writer.registration;
        return p;
    }

    // What the workspace does on save: store, then retire the day's other prescriptions.
    int saveSameDay(const std::shared_ptr<SavedPrescription> &p)
    {
        run(prescriptions().savePrescription(p));
        return run(prescriptions().deleteOtherTodaysPrescriptionsForPatient(p->patientId, p->internalPatientId, p->id));
    }

    QStringList ids(const QList<PrescriptionDatabaseService::PrescriptionPtr> &list)
    {
        QStringList out;
        for (const auto &p : list)
            out.append(p->id);
        return out;
    }

    QString userFile() const { return dir.file(QStringLiteral("prescriptions_user_42.hoardex")); }
    QString sharedFile() const { return dir.file(QStringLiteral("prescriptions.hoardex")); }

    // A pre-isolation box file "prescriptions.hoardex" holding the given prescriptions.
    void writeSharedBox(const QList<std::shared_ptr<SavedPrescription>> &list, char keyByte = '\x5a')
    {
        if (!engine.isAdapterRegistered(record_type::kSavedPrescription)) {
            engine.registerAdapter(std::make_shared<SavedPrescriptionAdapter>());
            engine.registerAdapter(std::make_shared<SavedMedicineAdapter>());
        }
        auto box = run(opener->open<SavedPrescription>(
            QStringLiteral("prescriptions"),
            BoxCatalogue::cipherFor(QStringLiteral("prescriptions"), QByteArray(32, keyByte))));
        for (const auto &p : list)
            run(box->put(p->id, std::make_shared<SavedPrescription>(*p)));
        run(box->close());
    }
};

} // namespace

TEST_F(PrescriptionStoreTest, ReadsBeforeInitAnswerEmptyWithoutOpening)
{
    EXPECT_FALSE(prescriptions().isReady());
    EXPECT_TRUE(prescriptions().getAllPrescriptions().isEmpty());
    EXPECT_EQ(prescriptions().getPrescriptionCount(), 0);
    EXPECT_EQ(prescriptions().getPrescriptionById(QStringLiteral("x")), nullptr);
    EXPECT_TRUE(prescriptions().listTodaysPrescriptionsForPatient(QStringLiteral("1234567")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(userFile()));
}

TEST_F(PrescriptionStoreTest, SavesIntoTheDoctorsOwnEncryptedBox)
{
    run(prescriptions().savePrescription(rx(QStringLiteral("a"), QStringLiteral("1234567"), now)));
    EXPECT_TRUE(prescriptions().isReady());
    EXPECT_TRUE(QFileInfo::exists(userFile()));
    QFile file(userFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Rahima"));

    // Another doctor signing in sees none of it.
    doctor.begin(QStringLiteral("77"));
    EXPECT_TRUE(prescriptions().getAllPrescriptions().isEmpty());
    run(prescriptions().init());
    EXPECT_EQ(prescriptions().getPrescriptionCount(), 0);
    doctor.begin(QStringLiteral("42"));
    EXPECT_EQ(prescriptions().getPrescriptionCount(), 1);
}

TEST_F(PrescriptionStoreTest, SameDayUpsertKeepsOnePrescriptionWithTheLaterContent)
{
    EXPECT_EQ(saveSameDay(rx(QStringLiteral("morning"), QStringLiteral("1234567"), now, QStringLiteral("Fever"))), 0);
    now = now.addSecs(3600 * 6);
    EXPECT_EQ(saveSameDay(rx(QStringLiteral("evening"), QStringLiteral("1234567"), now, QStringLiteral("Dengue"))), 1);

    const auto all = prescriptions().getAllPrescriptions();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0]->id, QStringLiteral("evening"));
    EXPECT_EQ(all[0]->diagnosis, QStringLiteral("Dengue"));
    EXPECT_EQ(clearedHistories, QStringList{QStringLiteral("morning")});

    // The next day's save keeps both.
    now = now.addDays(1);
    EXPECT_EQ(saveSameDay(rx(QStringLiteral("next-day"), QStringLiteral("1234567"), now, QStringLiteral("Better"))), 0);
    EXPECT_EQ(ids(prescriptions().getPrescriptionsByPatientId(QStringLiteral("1234567"))),
              (QStringList{QStringLiteral("next-day"), QStringLiteral("evening")}));
}

TEST_F(PrescriptionStoreTest, TodaysQueryMatchesPidFormsAndTheLocalDay)
{
    const QDateTime midnight(now.date(), QTime(0, 0));
    run(prescriptions().savePrescription(rx(QStringLiteral("bare"), QStringLiteral("1234567"), now)));
    run(prescriptions().savePrescription(rx(QStringLiteral("withP"), QStringLiteral("P1234567"), now.addSecs(60))));
    run(prescriptions().savePrescription(
        rx(QStringLiteral("yesterday"), QStringLiteral("1234567"), midnight.addSecs(-60))));
    auto internalOnly = rx(QStringLiteral("internal"), QStringLiteral("other"), now.addSecs(120));
    internalOnly->internalPatientId = QStringLiteral("901");
    run(prescriptions().savePrescription(internalOnly));
    // Stored in UTC: its day is the local day it falls on.
    run(prescriptions().savePrescription(
        rx(QStringLiteral("utc"), QStringLiteral("1234567"), now.addSecs(180).toUTC())));

    EXPECT_EQ(ids(prescriptions().listTodaysPrescriptionsForPatient(QStringLiteral("P1234567"), QStringLiteral("901"))),
              (QStringList{QStringLiteral("bare"), QStringLiteral("withP"), QStringLiteral("internal"),
                           QStringLiteral("utc")}));
    EXPECT_EQ(ids(prescriptions().listTodaysPrescriptionsForPatient(QStringLiteral("1234567"))),
              (QStringList{QStringLiteral("bare"), QStringLiteral("withP"), QStringLiteral("utc")}));
}

TEST_F(PrescriptionStoreTest, SameDayCleanupDeletesNothingWhenTheKeptPrescriptionIsNotStored)
{
    run(prescriptions().savePrescription(rx(QStringLiteral("a"), QStringLiteral("1234567"), now)));
    run(prescriptions().savePrescription(rx(QStringLiteral("b"), QStringLiteral("1234567"), now.addSecs(10))));
    EXPECT_EQ(run(prescriptions().deleteOtherTodaysPrescriptionsForPatient(QStringLiteral("1234567"), std::nullopt,
                                                                           QStringLiteral("never-saved"))),
              0);
    EXPECT_EQ(prescriptions().getPrescriptionCount(), 2);

    run(prescriptions().savePrescription(rx(QStringLiteral("c"), QStringLiteral("1234567"), now.addSecs(20))));
    EXPECT_EQ(run(prescriptions().deleteOtherTodaysPrescriptionsForPatient(QStringLiteral("1234567"), std::nullopt,
                                                                           QStringLiteral("c"))),
              2);
    EXPECT_EQ(clearedHistories, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(PrescriptionStoreTest, VersionsSnapshotsAndListNotices)
{
    auto p = rx(QStringLiteral("v1"), QStringLiteral("1234567"), now, QStringLiteral("Asthma"));
    p->internalPatientId = QStringLiteral("55");
    p->schemaVersion.reset();
    p->advice = {QStringLiteral("Rest"), QStringLiteral("Fluids")};
    p->medicines = {std::make_shared<SavedMedicine>()};
    run(prescriptions().savePrescription(p));
    EXPECT_EQ(p->schemaVersion, 2);

    now = now.addSecs(600);
    p->plan = QStringLiteral("Review in 7 days");
    run(prescriptions().updatePrescription(p));
    EXPECT_EQ(p->updatedAt, now);
    orvanta::test::processEvents();

    EXPECT_EQ(versions, (QStringList{QStringLiteral("v1:Created"), QStringLiteral("v1:Updated")}));
    ASSERT_EQ(snapshots.size(), 2);
    EXPECT_EQ(snapshots[0].keys().size(), 8);
    EXPECT_TRUE(snapshots[0].value(QStringLiteral("plan")).isNull());
    EXPECT_EQ(snapshots[0].value(QStringLiteral("updatedAt")).toString(), now.addSecs(-600).toString(Qt::ISODateWithMs));
    EXPECT_EQ(snapshots[1].value(QStringLiteral("plan")).toString(), QStringLiteral("Review in 7 days"));
    EXPECT_EQ(snapshots[1].value(QStringLiteral("medicineCount")).toInt(), 1);
    EXPECT_EQ(snapshots[1].value(QStringLiteral("adviceCount")).toInt(), 2);
    EXPECT_EQ(snapshots[1].value(QStringLiteral("diagnosis")).toString(), QStringLiteral("Asthma"));
    EXPECT_EQ(snapshots[1].value(QStringLiteral("updatedAt")).toString(), now.toString(Qt::ISODateWithMs));
    EXPECT_EQ(rxChanged, (QStringList{QStringLiteral("55|1234567"), QStringLiteral("55|1234567")}));

    // Deleting an unknown id clears its history and leaves the patient list alone.
    run(prescriptions().deletePrescription(QStringLiteral("ghost")));
    EXPECT_EQ(clearedHistories, QStringList{QStringLiteral("ghost")});
    EXPECT_EQ(rxChanged.size(), 2);
}

TEST_F(PrescriptionStoreTest, PatientQueriesAndRemappingToTheServerIds)
{
    auto a = rx(QStringLiteral("a"), QStringLiteral("TMP-031401"), now);
    auto b = rx(QStringLiteral("b"), QStringLiteral("1234567"), now.addSecs(10));
    b->internalPatientId = QStringLiteral("TMP-031401");
    auto c = rx(QStringLiteral("c"), QStringLiteral("TMP-031402"), now.addSecs(20));
    for (const auto &p : {a, b, c})
        run(prescriptions().savePrescription(p));
    a->syncStatus = false;

    EXPECT_EQ(ids(prescriptions().getPrescriptionsForPatient(QStringLiteral("TMP-031401"), QStringLiteral("1234567"))),
              (QStringList{QStringLiteral("b"), QStringLiteral("a")}));

    now = now.addSecs(3600);
    run(prescriptions().remapPatientIds(QStringLiteral("TMP-031401"), QStringLiteral("9001"),
                                        QStringLiteral("7654321")));
    EXPECT_EQ(a->patientId, QStringLiteral("7654321"));
    EXPECT_EQ(a->updatedAt, now);
    EXPECT_EQ(b->patientId, QStringLiteral("1234567"));
    EXPECT_EQ(b->internalPatientId, QStringLiteral("9001"));
    EXPECT_EQ(c->patientId, QStringLiteral("TMP-031402"));
    EXPECT_FALSE(c->updatedAt.has_value());
    EXPECT_FALSE(a->syncStatus);

    // Without a server display id the internal id becomes the patient id.
    run(prescriptions().remapPatientIds(QStringLiteral("TMP-031402"), QStringLiteral("9002"), QString()));
    EXPECT_EQ(c->patientId, QStringLiteral("9002"));

    // The remapping is on disk: a reopened store reads it back.
    run(opener->engine().box<SavedPrescription>(QStringLiteral("prescriptions_user_42"))->close());
    buildStores();
    run(prescriptions().init());
    EXPECT_EQ(prescriptions().getPrescriptionById(QStringLiteral("a"))->patientId, QStringLiteral("7654321"));
    EXPECT_EQ(prescriptions().getPrescriptionById(QStringLiteral("b"))->internalPatientId, QStringLiteral("9001"));
}

TEST_F(PrescriptionStoreTest, SharedPreIsolationBoxIsAdoptedOnlyWhenAllItsPrescriptionsAreTheDoctors)
{
    writeSharedBox({rx(QStringLiteral("old1"), QStringLiteral("1234567"), now.addDays(-30)),
                    rx(QStringLiteral("old2"), QStringLiteral("7654321"), now.addDays(-20))});
    run(prescriptions().init());
    EXPECT_FALSE(QFileInfo::exists(sharedFile()));
    EXPECT_EQ(ids(prescriptions().getAllPrescriptions()),
              (QStringList{QStringLiteral("old2"), QStringLiteral("old1")}));
}

TEST_F(PrescriptionStoreTest, SharedBoxWithAnotherDoctorsPrescriptionsIsLeftUntouched)
{
    auto mine = rx(QStringLiteral("mine"), QStringLiteral("1234567"), now.addDays(-30));
    auto theirs = rx(QStringLiteral("theirs"), QStringLiteral("7654321"), now.addDays(-20));
    theirs->doctorRegistration = QStringLiteral("B-999");
    auto unsigned_ = rx(QStringLiteral("unsigned"), QStringLiteral("7654321"), now.addDays(-10));
    unsigned_->doctorRegistration.reset();
    unsigned_->doctorName.reset();

    struct Case
    {
        QList<std::shared_ptr<SavedPrescription>> list;
        char keyByte;
    };
    // Another doctor's prescription; one naming no doctor; the doctor's own, under another key.
    for (const Case &c : {Case{{mine, theirs}, '\x5a'}, Case{{unsigned_}, '\x5a'}, Case{{mine}, '\x33'}}) {
        QFile::remove(sharedFile());
        writeSharedBox(c.list, c.keyByte);
        const QByteArray before = [&] {
            QFile f(sharedFile());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        buildStores();
        run(prescriptions().init());
        EXPECT_EQ(prescriptions().getPrescriptionCount(), 0);
        QFile f(sharedFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        EXPECT_TRUE(opener->healed().isEmpty());
        run(opener->engine().box<SavedPrescription>(QStringLiteral("prescriptions_user_42"))->close());
        QFile::remove(userFile());
    }
}

TEST_F(PrescriptionStoreTest, SharedBoxIsNotAdoptedOverAnExistingUserBoxNorWhenEmpty)
{
    run(prescriptions().savePrescription(
        rx(QStringLiteral("new"), QStringLiteral("1234567"), now))); // creates the user box
    run(opener->engine().box<SavedPrescription>(QStringLiteral("prescriptions_user_42"))->close());
    writeSharedBox({rx(QStringLiteral("old"), QStringLiteral("1234567"), now.addDays(-3))});
    buildStores();
    run(prescriptions().init());
    EXPECT_TRUE(QFileInfo::exists(sharedFile()));
    EXPECT_EQ(ids(prescriptions().getAllPrescriptions()), QStringList{QStringLiteral("new")});

    // An empty old file is not adopted.
    run(opener->engine().box<SavedPrescription>(QStringLiteral("prescriptions_user_42"))->close());
    QFile::remove(userFile());
    QFile::remove(sharedFile());
    QFile empty(sharedFile());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    buildStores();
    run(prescriptions().init());
    EXPECT_TRUE(QFileInfo::exists(sharedFile()));
    EXPECT_EQ(QFileInfo(sharedFile()).size(), 0);
}

TEST_F(PrescriptionStoreTest, ConcurrentInitsShareOneOpenAndAFailedOpenIsRetriedLater)
{
    int keyRequests = 0;
    masterKey = [&keyRequests]() {
        ++keyRequests;
        return []() -> QCoro::Task<QByteArray> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            co_return QByteArray(32, '\x5a');
        }();
    };
    auto both = [](PrescriptionDatabaseService *store) -> QCoro::Task<void> {
        auto first = store->init();
        auto second = store->init();
        co_await first;
        co_await second;
    };
    run(both(&prescriptions()));
    EXPECT_TRUE(prescriptions().isReady());
    EXPECT_EQ(keyRequests, 1);

    // Without a master key the box is never opened in the clear: the save fails after its
    // one retry, and a later save with the key works.
    run(opener->engine().box<SavedPrescription>(QStringLiteral("prescriptions_user_42"))->close());
    buildStores();
    masterKey = []() -> QCoro::Task<QByteArray> { co_return QByteArray(); };
    EXPECT_ANY_THROW(run(prescriptions().savePrescription(rx(QStringLiteral("a"), QStringLiteral("1234567"), now))));
    EXPECT_FALSE(prescriptions().isReady());
    masterKey = []() -> QCoro::Task<QByteArray> { co_return QByteArray(32, '\x5a'); };
    run(prescriptions().savePrescription(rx(QStringLiteral("a"), QStringLiteral("1234567"), now)));
    EXPECT_EQ(prescriptions().getPrescriptionCount(), 1);
}

TEST_F(PrescriptionStoreTest, ReopeningForANewlySignedInDoctor)
{
    run(prescriptions().savePrescription(rx(QStringLiteral("a"), QStringLiteral("1234567"), now)));
    auto first = prescriptions()._boxOrNull();
    run(prescriptions().reopenForCurrentUser());
    EXPECT_EQ(prescriptions()._boxOrNull(), first); // same doctor: kept

    doctor.begin(QStringLiteral("77"));
    run(prescriptions().reopenForCurrentUser());
    EXPECT_FALSE(first->isOpen());
    EXPECT_EQ(prescriptions()._boxOrNull()->name(), QStringLiteral("prescriptions_user_77"));
    EXPECT_EQ(prescriptions().getPrescriptionCount(), 0);

    doctor.begin(QStringLiteral("42"));
    run(prescriptions().reopenForCurrentUser());
    EXPECT_EQ(prescriptions().getPrescriptionCount(), 1);
}

TEST_F(PrescriptionStoreTest, ABoxOpenedUntypedBySomeoneElseIsReopenedTyped)
{
    auto untyped = run(engine.openBox<hoardex::HoardexValue>(QStringLiteral("prescriptions_user_42")));
    run(prescriptions().init());
    EXPECT_FALSE(untyped->isOpen());
    ASSERT_TRUE(prescriptions().isReady());
    run(prescriptions().savePrescription(rx(QStringLiteral("a"), QStringLiteral("1234567"), now)));
    EXPECT_EQ(prescriptions().getPrescriptionCount(), 1);
}

#include "sync_fixture.h"

#include "services/database/box_catalogue.h"
#include "utils/patient_id.h"

#include <QJsonArray>

using namespace orvanta;
using namespace orvanta::test;
using namespace std::chrono_literals;

namespace {

using PDS = PatientDatabaseService;

class PatientSyncTest : public SyncFixture
{
protected:
    QString offlinePatient(const QString &name, const QString &phone)
    {
        PDS::OfflinePatientInput in;
        in.name = name;
        in.phone = phone;
        in.ageYears = 40;
        return run(PDS::createLocalOfflinePatient(in)).value("data").toObject().value("id").toString();
    }

    // A patient both sides know, stored locally as synced with the server's time.
    QJsonObject sharedPatient(const QString &name, const QString &phone)
    {
        const QJsonObject s = server().put(QJsonObject{{"name", name}, {"phone", phone}, {"age_years", 40}});
        QJsonObject local = s;
        local.insert("id", QString::number(s.value("id").toInteger()));
        run(PDS::savePatient(local));
        return s;
    }

    QString key(const QJsonObject &serverPatient) { return QString::number(serverPatient.value("id").toInteger()); }

};

TEST_F(PatientSyncTest, UploadsInBatchesThenDownloadsByCursor)
{
    QStringList tempIds;
    for (int i = 0; i < 60; ++i)
        tempIds.append(offlinePatient(QStringLiteral("Patient %1").arg(i), QStringLiteral("0171100%1").arg(i, 4, 10, QChar('0'))));
    // A prescription written while the first patient was offline follows it to its server id.
    auto rx = std::make_shared<SavedPrescription>();
    rx->id = "rx-offline";
    rx->patientName = "Patient 0";
    rx->patientId = tempIds.first();
    rx->internalPatientId = tempIds.first();
    rx->createdAt = now;
    run(PrescriptionDatabaseService().savePrescription(rx));

    run(sync().boxes().ensureBoxesOpen());
    const SyncResult first = run(sync().syncPatients());
    EXPECT_TRUE(first.errors.isEmpty()) << first.errors.join("; ").toStdString();
    EXPECT_EQ(first.uploaded, 60);
    EXPECT_EQ(first.conflicts, 0);
    EXPECT_EQ(first.downloaded, 60);  // the first download asks for the latest 100
    EXPECT_EQ(server().patients.size(), 60);
    EXPECT_EQ(requestsTo("POST", "/api/rx/patients").size(), 60);
    EXPECT_TRUE(PDS::getUnsyncedPatients().isEmpty());
    for (const auto &p : PDS::getAllPatients()) {
        EXPECT_FALSE(PatientId::isTempPid(p->id)) << p->id.toStdString();
        ASSERT_TRUE(p->formerTempIds.has_value());
    }
    const auto moved = PDS::getPatientById(tempIds.first());
    ASSERT_TRUE(moved);
    EXPECT_EQ(rx->internalPatientId, moved->id);
    EXPECT_EQ(rx->patientId, moved->patientId.value_or(QString()));
    EXPECT_FALSE(settingsText("sync_cursor_patients").has_value());  // the latest-100 answer has no cursor
    EXPECT_TRUE(settingsText("last_sync_patients").has_value());

    // Second run: no cursor yet, so the window is the last sync time; the answer gives one.
    server().put(QJsonObject{{"name", "New On Server"}, {"phone", "01999000001"}});
    backend.clearRequests();
    const SyncResult second = run(sync().syncPatients());
    EXPECT_TRUE(second.errors.isEmpty());
    EXPECT_EQ(second.uploaded, 0);
    EXPECT_GE(second.downloaded, 1);
    auto gets = requestsTo("GET", "/api/rx/patients");
    ASSERT_FALSE(gets.isEmpty());
    EXPECT_TRUE(gets.first().query.hasQueryItem("updated_after"));
    EXPECT_FALSE(gets.first().query.hasQueryItem("sync_cursor"));
    const auto cursor = settingsText("sync_cursor_patients");
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(*cursor, server().clock.toString(Qt::ISODateWithMs));

    // Third run: the stored cursor goes back to the backend and bounds the window.
    QJsonObject edited = server().patients.first();
    edited.insert("address", "Mirpur 10");
    server().put(edited);
    backend.clearRequests();
    const SyncResult third = run(sync().syncPatients());
    EXPECT_TRUE(third.errors.isEmpty());
    EXPECT_EQ(third.downloaded, 1);
    gets = requestsTo("GET", "/api/rx/patients");
    ASSERT_EQ(gets.size(), 1);
    EXPECT_EQ(gets.first().query.queryItemValue("sync_cursor", QUrl::FullyDecoded), *cursor);
    EXPECT_EQ(PDS::getPatientById(key(edited))->address.value_or(QString()), "Mirpur 10");
}

TEST_F(PatientSyncTest, NewerServerCopyOfAnEditedPatientIsKeptForReviewWithBothSidesIntact)
{
    run(sync().boxes().ensureBoxesOpen());
    const QJsonObject shared = sharedPatient("Rahim Uddin", "01711000001");
    run(sync().syncPatients());  // first run: baseline window

    // The doctor edits the phone here while someone edits it on the server later.
    run(PDS::updatePatientInfo(key(shared), QVariantMap{{"phone", "01711999999"}}));
    QJsonObject serverSide = server().patients.value(shared.value("id").toInteger());
    serverSide.insert("phone", "01822000000");
    server().put(serverSide);
    backend.clearRequests();

    const SyncResult r = run(sync().syncPatients());
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join("; ").toStdString();
    EXPECT_EQ(r.uploaded, 0);
    EXPECT_EQ(r.downloaded, 0);
    EXPECT_EQ(r.conflicts, 2);  // met on the upload and again on the download
    EXPECT_TRUE(requestsTo("PUT", "/api/rx/patients/{id}").isEmpty());

    // Neither side lost: local edit still waiting, server copy untouched, both in the store.
    const auto local = PDS::getPatientById(key(shared));
    EXPECT_EQ(local->phone.value_or(QString()), "01711999999");
    EXPECT_FALSE(local->isSynced);
    EXPECT_EQ(server().patients.value(shared.value("id").toInteger()).value("phone").toString(), "01822000000");
    const auto pending = conflicts.pending();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().patientId, key(shared));
    EXPECT_EQ(pending.first().localData.value("phone").toString(), "01711999999");
    EXPECT_EQ(pending.first().serverData.value("phone").toString(), "01822000000");
    EXPECT_TRUE(pending.first().conflictingFields.contains("phone"));

    // The doctor keeps his version: it is marked for upload with a newer time and goes up.
    now = server().clock.addSecs(60).toLocalTime();
    conflicts.resolve(key(shared));
    run(PDS::markPatientNeedsSync(key(shared)));
    const SyncResult kept = run(sync().syncPatients());
    EXPECT_EQ(kept.uploaded, 1);
    const auto puts = requestsTo("PUT", "/api/rx/patients/{id}");
    ASSERT_EQ(puts.size(), 1);
    for (const char *absent : {"email", "occupation", "referred_by"}) {
        EXPECT_FALSE(puts.first().json().contains(absent)) << absent;
    }
    EXPECT_EQ(server().patients.value(shared.value("id").toInteger()).value("phone").toString(), "01711999999");
    EXPECT_TRUE(PDS::getPatientById(key(shared))->isSynced);
}

TEST_F(PatientSyncTest, DownloadedCopiesAgainstLocalRecords)
{
    run(sync().boxes().ensureBoxesOpen());
    struct Case
    {
        const char *label;
        QJsonObject serverChange;
        QVariantMap localEdit;  // empty: the local record stays synced
        bool expectConflict;
        QString expectedLocalPhone;
        QString expectedLocalAddress;
    };
    const QList<Case> cases{
        {"synced, only address changed", {{"address", "Dhanmondi"}}, {}, false, "01711000001", "Dhanmondi"},
        {"synced, name differs in case", {{"name", "RAHIM UDDIN"}}, {}, true, "01711000001", ""},
        {"unsynced local edit, unrelated server change", {{"address", "Uttara"}}, {{"email", "r@example.org"}}, true,
         "01711000001", ""},
        {"synced, server phone emptied", {{"phone", ""}}, {}, false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        server().patients.clear();
        for (const PatientSyncConflict &pending : conflicts.pending())
            conflicts.resolve(pending.patientId);
        for (const auto &p : PDS::getAllPatients())
            run(p->deleteFromBox());
        const QJsonObject shared = sharedPatient("Rahim Uddin", "01711000001");
        if (!c.localEdit.isEmpty())
            run(PDS::updatePatientInfo(key(shared), c.localEdit));
        QJsonObject changed = server().patients.value(shared.value("id").toInteger());
        for (auto it = c.serverChange.begin(); it != c.serverChange.end(); ++it)
            changed.insert(it.key(), it.value());
        changed = server().put(changed);

        const QJsonObject r = run(sync().patients().processDownloadedPatientBatch(scope(), {changed}));
        EXPECT_EQ(r.value("conflicts").toInt(), c.expectConflict ? 1 : 0);
        EXPECT_EQ(r.value("downloaded").toInt(), c.expectConflict ? 0 : 1);
        EXPECT_EQ(conflicts.pending().size(), c.expectConflict ? 1 : 0);
        const auto local = PDS::getPatientById(key(shared));
        ASSERT_TRUE(local);
        EXPECT_EQ(local->name, "Rahim Uddin");
        EXPECT_EQ(local->phone.value_or(QString()), c.expectedLocalPhone);
        EXPECT_EQ(local->address.value_or(QString()), c.expectedLocalAddress);
        if (!c.localEdit.isEmpty()) {
            EXPECT_EQ(local->email.value_or(QString()), "r@example.org");
        }
    }
}

TEST_F(PatientSyncTest, OlderServerCopyQueuesTheLocalVersion)
{
    run(sync().boxes().ensureBoxesOpen());
    const QJsonObject shared = sharedPatient("Karim", "01711000002");
    QJsonObject old = shared;
    old.insert("updated_at", server().clock.addDays(-1).toString(Qt::ISODateWithMs));
    old.insert("phone", "01700000000");
    auto local = PDS::getPatientById(key(shared));
    local->updatedAt = server().clock.toLocalTime();
    run(local->save());
    const QJsonObject r = run(sync().patients().processDownloadedPatientBatch(scope(), {old}));
    EXPECT_EQ(r.value("downloaded").toInt(), 1);
    EXPECT_FALSE(PDS::getPatientById(key(shared))->isSynced);
    EXPECT_EQ(PDS::getPatientById(key(shared))->phone.value_or(QString()), "01711000002");
}

TEST_F(PatientSyncTest, ASecondCallerJoinsTheRunningRun)
{
    run(sync().boxes().ensureBoxesOpen());
    for (int i = 0; i < 5; ++i)
        offlinePatient(QStringLiteral("Joined %1").arg(i), QStringLiteral("0181100000%1").arg(i));
    auto a = sync().syncPatients();
    auto b = sync().syncPatients();
    const SyncResult ra = run(std::move(a));
    const SyncResult rb = run(std::move(b));
    EXPECT_EQ(ra, rb);
    EXPECT_EQ(ra.uploaded, 5);
    EXPECT_EQ(requestsTo("POST", "/api/rx/patients").size(), 5);
    EXPECT_EQ(server().patients.size(), 5);
}

TEST_F(PatientSyncTest, OfflineModeTouchesNothing)
{
    offlinePatient("Offline", "01711000003");
    onlineMode.setOnline(false);
    const SyncResult r = run(sync().syncPatients());
    EXPECT_EQ(r, SyncResult::offline());
    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_EQ(PDS::getUnsyncedPatients().size(), 1);
}

TEST_F(PatientSyncTest, FailedPatientStaysQueuedAndDownloadErrorsHoldTheWindow)
{
    run(sync().boxes().ensureBoxesOpen());
    const QString temp = offlinePatient("Refused", "01711000004");
    backend.failNext("POST", "/api/rx/patients", FakeFailure::withStatus(500));
    const SyncResult r = run(sync().syncPatients());
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_EQ(r.errors.first(), QStringLiteral("Failed to upload %1: Create failed").arg(temp));
    EXPECT_EQ(PDS::getUnsyncedPatients().size(), 1);
    EXPECT_EQ(PDS::getAllPatients().size(), 1);  // no offline copy made by the refused create

    // A map without any id fails to process: the cursor and time stay where they were.
    run(scope().setSyncCursor(server().clock.toString(Qt::ISODateWithMs)));
    server().put(QJsonObject{{"name", "Good"}});
    backend.route("GET", "/api/rx/patients", [](const FakeRequest &) {
        return FakeReply::json(200, QJsonObject{{"success", true},
                                                {"data", QJsonArray{QJsonObject{{"name", "No id"}}}},
                                                {"meta", QJsonObject{{"sync_cursor", "2030-01-01T00:00:00.000Z"}}}});
    });
    const auto before = settingsText("sync_cursor_patients");
    const QJsonObject down = run(sync().patients().downloadPatientsBatch(scope()));
    EXPECT_EQ(down.value("errors").toArray().first().toString(), "Failed to process : Invalid patient ID");
    EXPECT_EQ(settingsText("sync_cursor_patients"), before);
}

TEST_F(PatientSyncTest, AKnownPatientIsNeverCreatedAgain)
{
    run(sync().boxes().ensureBoxesOpen());
    const QJsonObject shared = sharedPatient("Known", "01711000006");
    now = server().clock.addSecs(30).toLocalTime();
    run(PDS::updatePatientInfo(key(shared), QVariantMap{{"address", "Banani"}}));

    // The backend cannot be asked for its copy: the patient waits, nothing is created.
    backend.failNext("GET", "/api/rx/patients", FakeFailure::withStatus(503), -1);
    const QJsonObject failed = run(sync().patients().uploadPatientsBatch(scope()));
    EXPECT_EQ(failed.value("uploaded").toInt(), 0);
    EXPECT_EQ(failed.value("errors").toArray().size(), 1);
    EXPECT_TRUE(requestsTo("POST", "/api/rx/patients").isEmpty());
    EXPECT_TRUE(requestsTo("PUT", "/api/rx/patients/{id}").isEmpty());
    EXPECT_FALSE(PDS::getPatientById(key(shared))->isSynced);

    backend.clearFailures();
    const QJsonObject ok = run(sync().patients().uploadPatientsBatch(scope()));
    EXPECT_EQ(ok.value("uploaded").toInt(), 1);
    EXPECT_EQ(server().patients.size(), 1);
    EXPECT_EQ(server().patients.first().value("address").toString(), "Banani");
}

TEST_F(PatientSyncTest, SoonDeltaCollapsesABurstAndWaitsForTheFullSync)
{
    buildSync({.deltaRetryStep = 30ms});
    run(sync().boxes().ensureBoxesOpen());
    int runs = 0;
    QObject context;
    QObject::connect(&sync(), &SyncService::soonPatientDeltaFinished, &context, [&runs](const SyncResult &) { ++runs; });
    auto idle = [](int ms) { waitUntil([] { return false; }, ms); };
    sync().scheduleSoonPatientDelta(40ms);
    sync().scheduleSoonPatientDelta(40ms);
    sync().scheduleSoonPatientDelta(40ms);
    ASSERT_TRUE(waitUntil([&] { return runs >= 1; }, 3000));
    processEvents();
    idle(150);
    EXPECT_EQ(runs, 1);

    ASSERT_TRUE(sync()._acquireSyncLock());
    sync().scheduleSoonPatientDelta(20ms);
    idle(200);
    EXPECT_EQ(runs, 1);  // put off while the full sync holds the lock
    sync()._releaseSyncLock();
    ASSERT_TRUE(waitUntil([&] { return runs >= 2; }, 3000));
}

} // namespace

// Each doctor's sync positions are his own: a second doctor on the same computer starts from
// the beginning, and the first finds his own where he left them.
TEST_F(PatientSyncTest, EachDoctorKeepsHisOwnSyncPositions)
{
    run(scope().setSyncCursor(QStringLiteral("cursor-of-42")));
    run(scope().updateLastSyncTime(QStringLiteral("prescriptions")));

    doctor.userId = QStringLiteral("8");
    run(sync().adoptSignedInDoctor(QStringLiteral("8")));
    EXPECT_FALSE(settingsText("sync_cursor_patients").has_value());
    EXPECT_FALSE(settingsText("last_sync_prescriptions").has_value());

    doctor.userId = QStringLiteral("42");
    EXPECT_EQ(settingsText("sync_cursor_patients"), QStringLiteral("cursor-of-42"));
    EXPECT_TRUE(settingsText("last_sync_prescriptions").has_value());
}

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
        return run(patients().createLocalOfflinePatient(in)).value("data").toObject().value("id").toString();
    }

    // A patient both sides know: downloaded once, stored locally as synced with the server's time.
    QJsonObject sharedPatient(const QString &name, const QString &phone)
    {
        const QJsonObject s = server().put(QJsonObject{{"name", name}, {"phone", phone}, {"age_years", 40}});
        run(sync().patients().processDownloadedPatientBatch(scope(), {s}));
        return s;
    }

    QString key(const QJsonObject &serverPatient) { return QString::number(serverPatient.value("id").toInteger()); }
    QJsonObject onServer(const QJsonObject &serverPatient)
    {
        return server().patients.value(serverPatient.value("id").toInteger());
    }

    // A change made on the server by someone else.
    QJsonObject changeOnServer(const QJsonObject &serverPatient, const QJsonObject &fields)
    {
        QJsonObject changed = onServer(serverPatient);
        for (auto it = fields.begin(); it != fields.end(); ++it)
            changed.insert(it.key(), it.value());
        return server().put(changed);
    }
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
    run(prescriptions().savePrescription(rx));

    run(sync().boxes().ensureBoxesOpen());
    const SyncResult first = run(sync().syncPatients());
    EXPECT_TRUE(first.errors.isEmpty()) << first.errors.join("; ").toStdString();
    EXPECT_EQ(first.uploaded, 60);
    EXPECT_EQ(first.conflicts, 0);
    EXPECT_EQ(first.downloaded, 60);  // the first download asks for the latest 100
    EXPECT_EQ(server().patients.size(), 60);
    EXPECT_EQ(requestsTo("POST", "/api/rx/patients").size(), 60);
    EXPECT_TRUE(patients().getUnsyncedPatients().isEmpty());
    for (const auto &p : patients().getAllPatients()) {
        EXPECT_FALSE(PatientId::isTempPid(p->id)) << p->id.toStdString();
        ASSERT_TRUE(p->formerTempIds.has_value());
    }
    const auto moved = patients().getPatientById(tempIds.first());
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
    EXPECT_EQ(patients().getPatientById(key(edited))->address.value_or(QString()), "Mirpur 10");
}

TEST_F(PatientSyncTest, AFieldEditedOnBothSidesIsKeptForReviewWithBothSidesIntact)
{
    const QJsonObject shared = sharedPatient("Rahim Uddin", "01711000001");
    run(sync().syncPatients());  // first run: baseline window

    // The doctor edits the phone here while someone edits it, and the address, on the server.
    now = server().clock.addSecs(30).toLocalTime();
    run(patients().updatePatientInfo(key(shared), QVariantMap{{"phone", "01711999999"}}));
    changeOnServer(shared, {{"phone", "01822000000"}, {"address", "Mirpur 10"}});
    backend.clearRequests();

    const SyncResult r = run(sync().syncPatients());
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join("; ").toStdString();
    EXPECT_EQ(r.uploaded, 0);
    EXPECT_EQ(r.conflicts, 2);  // met on the upload and again on the download
    EXPECT_TRUE(requestsTo("PUT", "/api/rx/patients/{id}").isEmpty());

    // The server's address is taken; the phone waits with both values.
    const auto local = patients().getPatientById(key(shared));
    EXPECT_EQ(local->phone.value_or(QString()), "01711999999");
    EXPECT_EQ(local->address.value_or(QString()), "Mirpur 10");
    EXPECT_FALSE(local->isSynced);
    EXPECT_EQ(onServer(shared).value("phone").toString(), "01822000000");
    const auto pending = conflicts.pending();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().patientId, key(shared));
    EXPECT_EQ(pending.first().localData.value("phone").toString(), "01711999999");
    EXPECT_EQ(pending.first().serverData.value("phone").toString(), "01822000000");
    EXPECT_EQ(pending.first().conflictingFields, QStringList{"phone"});

    // The doctor keeps his version: it goes up, with every field the record holds.
    run(conflicts.settle(key(shared)));
    const SyncResult kept = run(sync().syncPatients());
    EXPECT_EQ(kept.uploaded, 1);
    EXPECT_EQ(onServer(shared).value("phone").toString(), "01711999999");
    EXPECT_EQ(onServer(shared).value("address").toString(), "Mirpur 10");
    EXPECT_TRUE(patients().getPatientById(key(shared))->isSynced);
    EXPECT_TRUE(conflicts.pending().isEmpty());
}

// A review survives a restart, and the patient's next unrelated edit does not send the
// reviewed field's local value to the server before the doctor has decided.
TEST_F(PatientSyncTest, AConflictSurvivesARestartAndHoldsTheUpload)
{
    const QJsonObject shared = sharedPatient("Karim Mia", "01711000011");
    now = server().clock.addSecs(30).toLocalTime();
    run(patients().updatePatientInfo(key(shared), QVariantMap{{"phone", "01711999911"}}));
    changeOnServer(shared, {{"phone", "01822000011"}});
    run(sync().syncPatients());
    ASSERT_EQ(conflicts.pending().size(), 1);

    // A restart: a new conflict list and sync service, the doctor signed in again.
    dropSync();
    conflicts.detach();
    ASSERT_TRUE(conflicts.pending().isEmpty());
    buildSync();
    run(sync().adoptSignedInDoctor(*doctor.userId()));
    ASSERT_EQ(conflicts.pending().size(), 1);
    EXPECT_EQ(conflicts.pending().first().conflictingFields, QStringList{"phone"});

    now = now.addSecs(60);
    run(patients().updatePatientInfo(key(shared), QVariantMap{{"address", "Banani"}}));
    backend.clearRequests();
    const SyncResult r = run(sync().syncPatients());
    EXPECT_EQ(r.uploaded, 0);
    EXPECT_TRUE(requestsTo("PUT", "/api/rx/patients/{id}").isEmpty());
    EXPECT_EQ(onServer(shared).value("phone").toString(), "01822000011");
}

// The server's change to a synced patient is taken as it comes; the doctor's next edit after a
// restart carries it, not the values he had before.
TEST_F(PatientSyncTest, AServerChangeIsTakenAndNotSentBackByTheNextEdit)
{
    const QJsonObject shared = sharedPatient("Salma Begum", "01711000012");
    run(sync().syncPatients());
    changeOnServer(shared, {{"phone", "01822000012"}, {"email", "salma@example.org"}});
    const SyncResult down = run(sync().syncPatients());
    EXPECT_EQ(down.conflicts, 0);
    EXPECT_EQ(patients().getPatientById(key(shared))->phone.value_or(QString()), "01822000012");

    dropSync();
    buildSync();
    now = server().clock.addSecs(30).toLocalTime();
    run(patients().updatePatientInfo(key(shared), QVariantMap{{"address", "Uttara"}}));
    backend.clearRequests();
    EXPECT_EQ(run(sync().syncPatients()).uploaded, 1);
    const auto puts = requestsTo("PUT", "/api/rx/patients/{id}");
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(puts.first().json().value("phone").toString(), "01822000012");
    EXPECT_EQ(onServer(shared).value("phone").toString(), "01822000012");
    EXPECT_EQ(onServer(shared).value("email").toString(), "salma@example.org");
    EXPECT_EQ(onServer(shared).value("address").toString(), "Uttara");
}

// The update sends every field the record holds (cleared ones as null), and the answer
// replaces nothing the request did not carry.
TEST_F(PatientSyncTest, AnUpdateSendsWhatTheRecordHoldsAndTakesNothingBack)
{
    const QJsonObject shared = sharedPatient("Nasima Akter", "01711000013");
    now = server().clock.addSecs(30).toLocalTime();
    run(patients().updatePatientInfo(key(shared),
                                     QVariantMap{{"email", "n@example.org"},
                                                 {"occupation", "Teacher"},
                                                 {"referred_by", "Dr. Alam"},
                                                 {"phone", QVariant()}}));
    // A backend that stores the update and answers with values of its own.
    backend.route("PUT", "/api/rx/patients/{id}", [this](const FakeRequest &r) {
        QJsonObject stored = server().patients.value(r.params.value("id").toLongLong());
        const QJsonObject body = r.json();
        for (auto it = body.begin(); it != body.end(); ++it)
            stored.insert(it.key(), it.value());
        QJsonObject answer = server().put(stored);
        answer.insert("email", "server@example.org");
        answer.insert("national_id", "1990123456789");
        return FakeReply::envelope(answer, "Updated");
    });
    EXPECT_EQ(run(sync().syncPatients()).uploaded, 1);
    const QJsonObject body = requestsTo("PUT", "/api/rx/patients/{id}").first().json();
    EXPECT_EQ(body.value("email").toString(), "n@example.org");
    EXPECT_EQ(body.value("occupation").toString(), "Teacher");
    EXPECT_EQ(body.value("referred_by").toString(), "Dr. Alam");
    EXPECT_TRUE(body.contains("phone") && body.value("phone").isNull());

    const auto local = patients().getPatientById(key(shared));
    EXPECT_EQ(local->email.value_or(QString()), "n@example.org");
    EXPECT_FALSE(local->nationalId.has_value());
    EXPECT_TRUE(local->isSynced);
}

// An edit saved while the patient's upload is on its way stays pending, for an update and
// for the creation of an offline patient.
TEST_F(PatientSyncTest, AnEditMadeDuringTheUploadStaysPending)
{
    const QJsonObject shared = sharedPatient("Habib", "01711000014");
    const QString temp = offlinePatient("Offline Habib", "01711000015");
    now = server().clock.addSecs(30).toLocalTime();
    run(patients().updatePatientInfo(key(shared), QVariantMap{{"address", "Gulshan"}}));
    backend.failNext("PUT", "/api/rx/patients/{id}", FakeFailure::delayed(300));
    backend.failNext("POST", "/api/rx/patients", FakeFailure::delayed(300));

    auto running = sync().patients().uploadPatientsBatch(scope());
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", "/api/rx/patients") == 1; }));
    now = now.addSecs(60);
    run(patients().updatePatientInfo(temp, QVariantMap{{"occupation", "Farmer"}}));
    ASSERT_TRUE(waitUntil([&] { return backend.count("PUT", "/api/rx/patients/{id}") == 1; }));
    run(patients().updatePatientInfo(key(shared), QVariantMap{{"email", "h@example.org"}}));
    EXPECT_EQ(run(std::move(running)).value("uploaded").toInt(), 2);

    const auto updated = patients().getPatientById(key(shared));
    EXPECT_EQ(updated->email.value_or(QString()), "h@example.org");
    EXPECT_FALSE(updated->isSynced);
    const auto created = patients().getPatientById(temp);
    ASSERT_TRUE(created);
    EXPECT_FALSE(PatientId::isTempPid(created->id));
    EXPECT_EQ(created->occupation.value_or(QString()), "Farmer");
    EXPECT_FALSE(created->isSynced);

    backend.clearRequests();
    EXPECT_EQ(run(sync().syncPatients()).uploaded, 2);
    EXPECT_EQ(onServer(shared).value("email").toString(), "h@example.org");
    EXPECT_TRUE(patients().getUnsyncedPatients().isEmpty());
}

// A lost answer to a create: the next attempt, after a restart, carries the same key and the
// client's patient key, and the backend keeps one patient.
TEST_F(PatientSyncTest, ALostCreateAnswerMakesNoSecondPatient)
{
    const QString temp = offlinePatient("Lost Answer", "01711000016");
    backend.failNext("POST", "/api/rx/patients", FakeFailure::droppedAfterHandling(), -1);
    EXPECT_EQ(run(sync().patients().uploadPatientsBatch(scope())).value("uploaded").toInt(), 0);
    EXPECT_EQ(server().patients.size(), 1);

    backend.clearFailures();
    dropSync();
    buildSync();
    EXPECT_EQ(run(sync().patients().uploadPatientsBatch(scope())).value("uploaded").toInt(), 1);
    EXPECT_EQ(server().patients.size(), 1);
    const auto posts = requestsTo("POST", "/api/rx/patients");
    ASSERT_GE(posts.size(), 2);
    for (const FakeRequest &post : posts) {
        EXPECT_EQ(post.header("idempotency-key"), posts.first().header("idempotency-key"));
        EXPECT_EQ(post.json().value("local_id").toString(), temp);
    }
    EXPECT_FALSE(PatientId::isTempPid(patients().getPatientById(temp)->id));
}

TEST_F(PatientSyncTest, DownloadedCopiesAgainstLocalRecords)
{
    struct Case
    {
        const char *label;
        QJsonObject serverChange;
        QVariantMap localEdit;  // empty: the local record stays synced
        bool expectConflict;
        QString expectedName;
        QString expectedPhone;
        QString expectedAddress;
    };
    const QList<Case> cases{
        {"synced, only address changed",
         {{"address", "Dhanmondi"}},
         {},
         false,
         "Rahim Uddin",
         "01711000001",
         "Dhanmondi"},
        {"synced, name differs in case", {{"name", "RAHIM UDDIN"}}, {}, false, "RAHIM UDDIN", "01711000001", ""},
        {"local e-mail edit, server address change",
         {{"address", "Uttara"}},
         {{"email", "r@example.org"}},
         false,
         "Rahim Uddin",
         "01711000001",
         "Uttara"},
        {"phone edited on both sides",
         {{"phone", "01822000000"}},
         {{"phone", "01733000000"}},
         true,
         "Rahim Uddin",
         "01733000000",
         ""},
        {"phone edited alike on both sides",
         {{"phone", "01822000000"}},
         {{"phone", "01822000000"}},
         false,
         "Rahim Uddin",
         "01822000000",
         ""},
        {"synced, server phone emptied", {{"phone", ""}}, {}, false, "Rahim Uddin", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        server().patients.clear();
        for (const PatientSyncConflict &pending : conflicts.pending())
            run(conflicts.settle(pending.patientId));
        for (const auto &p : patients().getAllPatients())
            run(p->deleteFromBox());
        const QJsonObject shared = sharedPatient("Rahim Uddin", "01711000001");
        if (!c.localEdit.isEmpty())
            run(patients().updatePatientInfo(key(shared), c.localEdit));
        const QJsonObject changed = changeOnServer(shared, c.serverChange);

        const QJsonObject r = run(sync().patients().processDownloadedPatientBatch(scope(), {changed}));
        EXPECT_EQ(r.value("conflicts").toInt(), c.expectConflict ? 1 : 0);
        EXPECT_EQ(r.value("downloaded").toInt(), c.expectConflict ? 0 : 1);
        EXPECT_EQ(conflicts.pending().size(), c.expectConflict ? 1 : 0);
        const auto local = patients().getPatientById(key(shared));
        ASSERT_TRUE(local);
        EXPECT_EQ(local->name, c.expectedName);
        EXPECT_EQ(local->phone.value_or(QString()), c.expectedPhone);
        EXPECT_EQ(local->address.value_or(QString()), c.expectedAddress);
        EXPECT_EQ(local->isSynced, c.localEdit.isEmpty() || c.localEdit.value("phone") == "01822000000");
        if (c.localEdit.contains("email")) {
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
    auto local = patients().getPatientById(key(shared));
    local->updatedAt = server().clock.toLocalTime();
    run(local->save());
    const QJsonObject r = run(sync().patients().processDownloadedPatientBatch(scope(), {old}));
    EXPECT_EQ(r.value("downloaded").toInt(), 1);
    EXPECT_FALSE(patients().getPatientById(key(shared))->isSynced);
    EXPECT_EQ(patients().getPatientById(key(shared))->phone.value_or(QString()), "01711000002");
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
    EXPECT_EQ(patients().getUnsyncedPatients().size(), 1);
}

TEST_F(PatientSyncTest, FailedPatientStaysQueuedAndDownloadErrorsHoldTheWindow)
{
    run(sync().boxes().ensureBoxesOpen());
    const QString temp = offlinePatient("Refused", "01711000004");
    backend.failNext("POST", "/api/rx/patients", FakeFailure::withStatus(500));
    const SyncResult r = run(sync().syncPatients());
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_EQ(r.errors.first(), QStringLiteral("Failed to upload %1: Create failed").arg(temp));
    EXPECT_EQ(patients().getUnsyncedPatients().size(), 1);
    EXPECT_EQ(patients().getAllPatients().size(), 1); // no offline copy made by the refused create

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
    run(patients().updatePatientInfo(key(shared), QVariantMap{{"address", "Banani"}}));

    // The backend cannot be asked for its copy: the patient waits, nothing is created.
    backend.failNext("GET", "/api/rx/patients", FakeFailure::withStatus(503), -1);
    const QJsonObject failed = run(sync().patients().uploadPatientsBatch(scope()));
    EXPECT_EQ(failed.value("uploaded").toInt(), 0);
    EXPECT_EQ(failed.value("errors").toArray().size(), 1);
    EXPECT_TRUE(requestsTo("POST", "/api/rx/patients").isEmpty());
    EXPECT_TRUE(requestsTo("PUT", "/api/rx/patients/{id}").isEmpty());
    EXPECT_FALSE(patients().getPatientById(key(shared))->isSynced);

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

    doctor.begin(QStringLiteral("8"));
    run(sync().adoptSignedInDoctor(QStringLiteral("8")));
    EXPECT_FALSE(settingsText("sync_cursor_patients").has_value());
    EXPECT_FALSE(settingsText("last_sync_prescriptions").has_value());

    doctor.begin(QStringLiteral("42"));
    EXPECT_EQ(settingsText("sync_cursor_patients"), QStringLiteral("cursor-of-42"));
    EXPECT_TRUE(settingsText("last_sync_prescriptions").has_value());
}

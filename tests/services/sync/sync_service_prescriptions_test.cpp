#include "sync_fixture.h"

#include "models/json_error.h"
#include "services/database/box_catalogue.h"
#include "services/sync/wire/prescription_wire_mapping.h"
#include "support/backend/fake_backend_prescriptions.h"
#include "utils/patient_id.h"

#include <QSignalSpy>
#include <QJsonArray>
#include <QJsonDocument>

using namespace orvanta;
using namespace orvanta::test;
using namespace std::chrono_literals;

namespace {

using PDS = PatientDatabaseService;
using RxPtr = std::shared_ptr<SavedPrescription>;

const QString kUploadPath = QStringLiteral("/api/rx/sync/upload-enhanced");

class PrescriptionSyncTest : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        patient = server().put(QJsonObject{{"name", "Rahim Uddin"}, {"age", "40y"}, {"gender", "Male"}});  // id 1001
        buildSync({.chunkRetryBase = 5ms});
        run(sync().boxes().ensureBoxesOpen());
    }

    FakeRxRecordsState &records() { return backend.state<FakeRxRecordsState>(); }

    RxPtr local(const QString &id, const QDateTime &created, std::optional<QString> number = std::nullopt)
    {
        auto p = std::make_shared<SavedPrescription>();
        p->id = id;
        p->patientName = "Rahim Uddin";
        p->patientId = "P0001001";
        p->internalPatientId = QString("1001");
        p->createdAt = created;
        p->diagnosis = "Viral fever";
        auto m = std::make_shared<SavedMedicine>();
        m->id = id + "-m";
        m->type = "Tab.";
        m->name = "Napa";
        m->dosage = "1+0+1";
        p->medicines = {m};
        p->prescriptionUuid = number;
        if (number)
            p->qrString = SavedPrescription::qrPayload(*number);
        run(prescriptions().box()->put(p->id, p));
        return p;
    }

    RxPtr stored(const QString &id) { return prescriptions().getPrescriptionById(id); }

    std::shared_ptr<hoardex::Box<SyncMetadata>> metadataBox() { return scope().metadata(); }
    std::shared_ptr<SyncMetadata> metadata(const QString &id) { return metadataBox()->get(hoardex::HoardexKey(id)); }

    std::optional<QString> lastDownloadTime() { return settingsText("last_sync_prescriptions"); }

    QList<QJsonObject> uploads() const
    {
        QList<QJsonObject> out;
        for (const auto &r : requestsTo("POST", kUploadPath))
            out.append(r.json());
        return out;
    }

    static QString errors(const SyncResult &r) { return r.errors.join(" | "); }

    // Another computer of the same doctor: its own store folder, same account and backend.
    void useStore(hoardex::HoardexImpl &e, const TempDir &folder)
    {
        dropSync();
        opener = std::make_unique<SafeHoardex>(SafeHoardex::Deps{e, folder.path()});
        buildStores();
        buildSync({.chunkRetryBase = 5ms});
        run(patients().init());
        run(prescriptions().init());
        run(sync().boxes().ensureBoxesOpen());
    }

    QJsonObject patient;
};

TEST_F(PrescriptionSyncTest, PendingPrescriptionsGoUpInChunksAndConfirmationsWriteRecordAndMetadata)
{
    for (int i = 0; i < 120; ++i)
        local(QStringLiteral("rx-%1").arg(i, 3, 10, QChar('0')), now.addSecs(i), QString::number(100000000 + i));
    // Already confirmed and unchanged: not sent again.
    auto done = local("rx-done", now, "100000999");
    auto doneMeta = std::make_shared<SyncMetadata>("rx-done", now, "prescription");
    doneMeta->markSynced(QString("4000"));
    run(metadataBox()->put(hoardex::HoardexKey("rx-done"), doneMeta));

    EXPECT_EQ(run(sync().uploads().uploadPrescriptions()), 120);
    const QList<QJsonObject> posts = uploads();
    ASSERT_EQ(posts.size(), 3);
    const QList<int> sizes{50, 50, 20};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(posts[i].value("prescriptions").toArray().size(), sizes[i]);
        EXPECT_EQ(posts[i].value("chunk_index").toInt(-1), i);
        EXPECT_EQ(posts[i].value("total_chunks").toInt(), 3);
        EXPECT_TRUE(posts[i].contains("last_sync"));
        EXPECT_TRUE(posts[i].value("last_sync").isNull());
        EXPECT_EQ(posts[i].value("generate_qr"), QJsonValue(true));
        EXPECT_EQ(posts[i].value("qr_expiry_minutes").toInt(), 10080);
    }
    EXPECT_EQ(posts[0].value("prescriptions").toArray().first().toObject().value("local_id").toString(), "rx-000");
    EXPECT_EQ(posts[2].value("prescriptions").toArray().last().toObject().value("local_id").toString(), "rx-119");

    const auto p = stored("rx-119");
    const auto meta = metadata("rx-119");
    ASSERT_TRUE(meta);
    EXPECT_TRUE(p->syncStatus);
    EXPECT_TRUE(p->lastSyncedAt.has_value());
    EXPECT_FALSE(p->serverId.value_or(QString()).isEmpty());
    EXPECT_EQ(meta->serverId, p->serverId);
    EXPECT_TRUE(meta->isSynced);
    EXPECT_EQ(meta->entityType, "prescription");
    EXPECT_EQ(meta->lastModified, p->createdAt);
    EXPECT_EQ(p->prescriptionUuid.value_or(QString()), "100000119");
    EXPECT_EQ(p->qrString.value_or(QString()), "ORX:100000119");
    EXPECT_EQ(run(sync().getPendingSyncCount()), 0);

    // The download records the backend's time, which the next upload sends as "last_sync".
    const SyncResult r = run(sync().syncPrescriptions());
    EXPECT_TRUE(r.errors.isEmpty()) << errors(r).toStdString();
    EXPECT_EQ(r.uploaded, 0);
    EXPECT_EQ(r.downloaded, 0);  // the server copies are the local ones
    ASSERT_TRUE(lastDownloadTime().has_value());
    local("rx-later", now.addSecs(500), "100000500");
    EXPECT_EQ(run(sync().uploads().uploadPrescriptions()), 1);
    EXPECT_EQ(QDateTime::fromString(uploads().last().value("last_sync").toString(), Qt::ISODateWithMs),
              QDateTime::fromString(*lastDownloadTime(), Qt::ISODateWithMs));
}

TEST_F(PrescriptionSyncTest, ConfirmationWithoutNumberOrQrKeepsTheLocalOnesAndAnEchoIsNoConfirmation)
{
    records().omitNumberInUpload = true;
    rxServer().omitQrInUpload = true;
    backend.failNext("POST", "/api/rx/qr/generate", FakeFailure::withStatus(500));
    auto p = local("rx-paper", now, "123456789");
    p->qrString = "PRINTED-QR";
    run(p->save());
    EXPECT_EQ(run(sync().uploads().uploadPrescriptions()), 1);
    EXPECT_EQ(requestsTo("POST", "/api/rx/qr/generate").size(), 1);
    EXPECT_EQ(p->prescriptionUuid.value_or(QString()), "123456789");
    EXPECT_EQ(p->qrString.value_or(QString()), "PRINTED-QR");
    EXPECT_EQ(p->serverId.value_or(QString()), "5001");

    rxServer().echoLocalId = true;
    local("rx-echo", now, "123456780");
    EXPECT_EQ(run(sync().uploads().uploadPrescriptions()), 0);
    EXPECT_FALSE(stored("rx-echo")->syncStatus);
    EXPECT_FALSE(metadata("rx-echo"));  // left pending, not counted as a failure
    EXPECT_EQ(run(sync().getPendingSyncCount()), 1);
    const SyncResult r = run(sync().syncPrescriptions());
    EXPECT_TRUE(errors(r).contains("not confirmed")) << errors(r).toStdString();
}

TEST_F(PrescriptionSyncTest, FailedChunksAreMarkedOnlyWhenTheServerFailedThemAndReportedEitherWay)
{
    const QByteArray boom = R"({"success":false,"error":"boom"})";
    const QByteArray refused = R"({"success":false,"message":"nope"})";
    const QByteArray noData = R"({"success":true})";
    const QByteArray rejected =
        R"j({"success":true,"data":{"synced":[],"failed":[{"local_id":"rx","error":"SQLSTATE[22001]: ERROR:  value too long for type character varying(20)"}]}})j";
    struct Case
    {
        const char *name;
        FakeFailure failure;
        int times;
        int requests;
        std::optional<QString> markedWith;  // syncError; none: no metadata written
    };
    const QList<Case> cases{
        {"500 three times", FakeFailure::withStatus(500, boom), 3, 3, QString("Server 500 after 3 attempts: boom")},
        {"unreadable 200 three times", FakeFailure::malformed(), 3, 3, QString("upload answer is not a JSON object")},
        {"429 three times", FakeFailure::withStatus(429), 3, 3, std::nullopt},
        {"404", FakeFailure::withStatus(404), 1, 1, std::nullopt},
        {"422", FakeFailure::withStatus(422), 1, 1, std::nullopt},
        {"success false", FakeFailure::withStatus(200, refused), 1, 1, std::nullopt},
        {"no data", FakeFailure::withStatus(200, noData), 1, 1, std::nullopt},
        {"rejected", FakeFailure::withStatus(200, rejected), 1, 1,
         QString("Medicine schedule text too long for server — retry after app update")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(prescriptions().clearAll());
        run(metadataBox()->clear());
        backend.clearFailures();
        backend.clearRequests();
        local("rx", now, "111222333");
        backend.failNext("POST", kUploadPath, c.failure, c.times);

        const SyncResult r = run(sync().syncPrescriptions());
        EXPECT_EQ(r.uploaded, 0);
        EXPECT_FALSE(r.errors.isEmpty());
        EXPECT_EQ(uploads().size(), c.requests);
        EXPECT_FALSE(stored("rx")->syncStatus);
        EXPECT_EQ(run(sync().getPendingSyncCount()), 1);
        const auto meta = metadata("rx");
        if (c.markedWith) {
            ASSERT_TRUE(meta);
            EXPECT_EQ(meta->syncRetryCount, 1);
            EXPECT_EQ(meta->syncError.value_or(QString()), *c.markedWith);
            // Backed off: the next run within two minutes leaves it alone.
            backend.clearRequests();
            EXPECT_EQ(run(sync().uploads().uploadPrescriptions()), 0);
            EXPECT_TRUE(uploads().isEmpty());
        } else {
            EXPECT_FALSE(meta);
            backend.clearRequests();
            EXPECT_EQ(run(sync().uploads().uploadPrescriptions()), 1); // sent again at once
        }
    }
}

TEST_F(PrescriptionSyncTest, A401GivesUpItsChunkOnlyAndEndsTheSession)
{
    int expired = 0;
    api.setTokenExpiryListener([&expired] { ++expired; });
    for (int i = 0; i < 51; ++i)
        local(QStringLiteral("rx-%1").arg(i, 2, 10, QChar('0')), now, QString::number(200000000 + i));
    backend.failNext("POST", kUploadPath, FakeFailure::withStatus(401));
    EXPECT_EQ(run(sync().uploads().uploadPrescriptions()), 1);
    EXPECT_EQ(uploads().size(), 2);
    EXPECT_EQ(expired, 1);
    EXPECT_FALSE(metadata("rx-00"));  // given up without a mark
    api.setTokenExpiryListener({});
}

TEST_F(PrescriptionSyncTest, StuckPrescriptionsStayCountedAndGoUpAfterReconnectionOrALocalChange)
{
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-3 * 3600);
    int n = 0;
    for (const QString id : {"rx-stuck", "rx-edited", "rx-touched"}) {
        local(id, now, QString::number(300000001 + n++));
        auto meta = std::make_shared<SyncMetadata>(id, now, "prescription");
        for (int i = 0; i < 3; ++i)
            meta->markSyncFailed(QString("Server 500 after 3 attempts: boom"), longAgo);
        run(metadataBox()->put(hoardex::HoardexKey(id), meta));
    }
    EXPECT_EQ(run(sync().uploads().uploadPrescriptions()), 0);
    EXPECT_TRUE(uploads().isEmpty());
    EXPECT_EQ(run(sync().getPendingSyncCount()), 3);
    EXPECT_EQ(run(sync().getStuckSyncCount()), 3);
    EXPECT_TRUE(sync().isPrescriptionSyncStuck("rx-stuck"));

    // A local change starts afresh: marked by the workspace, or seen by its edit time.
    run(sync().markPrescriptionForSync("rx-edited"));
    EXPECT_EQ(metadata("rx-edited")->syncRetryCount, 0);
    EXPECT_FALSE(sync().isPrescriptionSyncStuck("rx-edited"));
    auto touched = stored("rx-touched");
    touched->updatedAt = QDateTime::currentDateTime().addSecs(60);
    run(touched->save());
    EXPECT_FALSE(sync().isPrescriptionSyncStuck("rx-touched"));
    EXPECT_EQ(run(sync().getStuckSyncCount()), 1);
    EXPECT_EQ(run(sync().uploads().uploadPrescriptions()), 2);
    EXPECT_TRUE(stored("rx-edited")->syncStatus);
    EXPECT_TRUE(stored("rx-touched")->syncStatus);

    // The connection came back: the stuck one is let through once.
    EXPECT_EQ(run(sync().retryStuckPrescriptions()), 1);
    EXPECT_EQ(run(sync().uploads().uploadPrescriptions()), 1);
    EXPECT_TRUE(stored("rx-stuck")->syncStatus);
    EXPECT_EQ(run(sync().getStuckSyncCount()), 0);
    EXPECT_EQ(run(sync().getPendingSyncCount()), 0);
}

TEST_F(PrescriptionSyncTest, ADuplicateKeyAnswerConfirmsOnlyWhatIsFoundByItsNumber)
{
    records().duplicateOnKnownNumber = true;
    // An earlier attempt reached the backend without its answer reaching us.
    records().records.insert(7001, QJsonObject{{"id", 7001}, {"local_id", "rx-dup"}, {"prescription_uuid", "555000111"},
                                               {"patient_id", 1001}, {"qr_string", "ORX:555000111"}});
    // Another patient's record under a number one of ours also carries.
    records().records.insert(7002, QJsonObject{{"id", 7002}, {"local_id", "elsewhere"}, {"prescription_uuid", "555000333"},
                                               {"patient_id", 2002}});
    local("rx-dup", now, "555000111");
    local("rx-clash", now, "555000333");
    local("rx-fresh", now, "555000222");
    local("rx-nonum", now);
    local("rx-dots", now, "..");  // not a path segment: never looked up

    const SyncResult r = run(sync().syncPrescriptions());
    EXPECT_EQ(r.uploaded, 1);
    EXPECT_FALSE(r.errors.isEmpty());
    const auto dup = stored("rx-dup");
    EXPECT_TRUE(dup->syncStatus);
    EXPECT_EQ(dup->serverId.value_or(QString()), "7001");
    EXPECT_EQ(metadata("rx-dup")->serverId.value_or(QString()), "7001");
    EXPECT_EQ(backend.count("GET", "/api/rx/prescriptions/555000111"), 1);
    EXPECT_EQ(backend.count("GET", "/api/rx/prescriptions/{ref}"), 3);

    for (const QString id : {"rx-clash", "rx-fresh", "rx-nonum", "rx-dots"}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(stored(id)->syncStatus);
        ASSERT_TRUE(metadata(id));
        EXPECT_FALSE(metadata(id)->isSynced);
    }
    EXPECT_TRUE(metadata("rx-clash")->syncError.value_or(QString()).contains("belongs to another record"));
    EXPECT_TRUE(metadata("rx-nonum")->syncError.value_or(QString()).contains("no prescription number"));
    EXPECT_EQ(run(sync().getPendingSyncCount()), 4);
    EXPECT_TRUE(sync().lastPrescriptionSyncError().has_value());

    // Once the duplicate is settled the others go up (after their wait).
    records().duplicateOnKnownNumber = false;
    EXPECT_EQ(run(sync().retryStuckPrescriptions()), 0);  // one failure is not stuck
    for (const QString id : {"rx-fresh", "rx-nonum"})
        run(sync().markPrescriptionForSync(id));
    EXPECT_EQ(run(sync().uploads().uploadPrescriptions()), 2);
}

TEST_F(PrescriptionSyncTest, RepairRequeuesOnlyRecordsWithoutAServerIdentity)
{
    auto echoed = local("rx-echoed", now);
    echoed->syncStatus = true;
    echoed->serverId = "rx-echoed";
    run(echoed->save());
    auto metaOnly = local("rx-meta", now);
    auto meta = std::make_shared<SyncMetadata>("rx-meta", now, "prescription");
    meta->markSynced(std::nullopt);
    run(metadataBox()->put(hoardex::HoardexKey("rx-meta"), meta));
    auto numbered = local("rx-numbered", now, "400000001");
    numbered->syncStatus = true;
    run(numbered->save());
    local("rx-new", now);  // not synced: nothing to repair

    EXPECT_EQ(run(sync().repairFalseSyncedPrescriptions()), 2);
    EXPECT_FALSE(stored("rx-echoed")->syncStatus);
    EXPECT_FALSE(stored("rx-echoed")->lastSyncedAt.has_value());
    EXPECT_FALSE(metadata("rx-echoed")->isSynced);
    EXPECT_FALSE(metadata("rx-meta")->isSynced);
    EXPECT_TRUE(stored("rx-numbered")->syncStatus);
    EXPECT_FALSE(metadata("rx-numbered"));
}

TEST_F(PrescriptionSyncTest, PrescriptionsOfAnOfflinePatientGoUpAfterThePatient)
{
    PDS::OfflinePatientInput in;
    in.name = "Karim";
    in.phone = "01711000099";
    in.ageYears = 30;
    const QString temp = run(patients().createLocalOfflinePatient(in)).value("data").toObject().value("id").toString();
    ASSERT_TRUE(PatientId::isTempPid(temp));
    auto p = local("rx-offline", now, "600000001");
    p->patientName = "Karim";
    p->patientId = temp;
    p->internalPatientId = temp;
    run(p->save());

    const SyncResult r = run(sync().syncPrescriptions());
    EXPECT_TRUE(r.errors.isEmpty()) << errors(r).toStdString();
    EXPECT_EQ(r.uploaded, 1);
    int patientPost = -1;
    int rxPost = -1;
    const auto all = backend.requests();
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].method == "POST" && all[i].path == "/api/rx/patients" && patientPost < 0)
            patientPost = i;
        if (all[i].method == "POST" && all[i].path == kUploadPath)
            rxPost = i;
    }
    ASSERT_GE(patientPost, 0);
    EXPECT_LT(patientPost, rxPost);
    const qint64 serverPatient = uploads().last().value("prescriptions").toArray().first().toObject().value("patient_id").toInteger();
    EXPECT_TRUE(server().patients.contains(serverPatient));
    EXPECT_EQ(p->internalPatientId.value_or(QString()), QString::number(serverPatient));
}

TEST_F(PrescriptionSyncTest, ServerObjectMapsToARecord)
{
    const QJsonObject json = QJsonDocument::fromJson(R"({
        "id": 45, "prescription_uuid": "987654321", "local_id": "rx-x",
        "patient": {"id": 1001, "display_id": "P0001001", "name": "Rahim", "age": 40, "gender": "Male"},
        "created_at": "2026-03-14T09:30:00.000Z", "updated_at": "2026-03-14T10:00:00.000Z",
        "diagnosis": "Fever", "discount": " 150 ", "comorbidities": "",
        "history_data": [{"forField": "general", "name": "Diabetes"}, {"forField": "general", "text": "Asthma"},
                         {"forField": "past", "name": "Fracture", "details": {"ot_procedure": "ORIF"}}],
        "chief_complaint_data": "cough",
        "medicines": [{"name": "Napa", "premed_offset_minutes": "15", "repeat_cycle_count": "x", "schedules": [{"d": 1}]},
                      {"name": "Omep", "type": "Cap.", "quantity": "14", "premed_offset_minutes": 30}],
        "advice_list": ["Rest", 2], "follow_up_date": "2026-03-20", "follow_up_items": ["CBC"]
    })").object();
    const auto p = PrescriptionWireMapping::jsonToPrescription(json);
    EXPECT_EQ(p->id, "45");
    EXPECT_EQ(p->serverId.value_or(QString()), "45");
    EXPECT_EQ(p->prescriptionUuid.value_or(QString()), "987654321");
    EXPECT_EQ(p->internalPatientId.value_or(QString()), "1001");
    EXPECT_EQ(p->patientId, "P0001001");
    EXPECT_EQ(p->age, "40");
    EXPECT_EQ(p->updatedAt, QDateTime(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC));
    EXPECT_TRUE(p->discountEnabled.value_or(false));
    EXPECT_EQ(p->discountAmount.value_or(QString()), "150");
    EXPECT_EQ(p->comorbidities.value_or(QString()), "Diabetes\nAsthma");
    ASSERT_TRUE(p->comorbiditiesDataJson.has_value());
    EXPECT_EQ(QJsonDocument::fromJson(p->comorbiditiesDataJson->toUtf8()).array().size(), 2);
    EXPECT_EQ(p->otNotes.value_or(QString()), "ORIF");
    EXPECT_EQ(p->chiefComplaintDataJson.value_or(QString()), "\"cough\"");
    ASSERT_EQ(p->medicines.size(), 2);
    EXPECT_EQ(p->medicines[0]->type, "Tab.");
    EXPECT_EQ(p->medicines[0]->quantity, "টি");
    EXPECT_EQ(p->medicines[0]->premedOffsetMinutes, 15);
    EXPECT_FALSE(p->medicines[0]->repeatCycleCount.has_value());
    EXPECT_EQ(p->medicines[0]->schedulesJson, R"([{"d":1}])");
    EXPECT_EQ(p->medicines[0]->premedRelation.value_or(QString()), "before");
    EXPECT_EQ(p->medicines[1]->premedOffsetMinutes, 30);
    EXPECT_EQ(p->advice, (QStringList{"Rest", "2"}));
    EXPECT_EQ(p->followUpDate.value_or(QDateTime()).date(), QDate(2026, 3, 20));
    EXPECT_EQ(p->followUpItems.value_or(QStringList()), QStringList{"CBC"});
    EXPECT_TRUE(p->syncStatus);
    EXPECT_FALSE(p->qrString.has_value());

    // Blank discount, no id: a time-made id, no discount.
    const auto bare
        = PrescriptionWireMapping::jsonToPrescription(QJsonObject{{"discount", "  "}, {"server_id", "s-1"}});
    EXPECT_FALSE(bare->id.isEmpty());
    EXPECT_EQ(bare->serverId.value_or(QString()), "s-1");
    EXPECT_FALSE(bare->discountEnabled.value_or(true));
    EXPECT_FALSE(bare->discountAmount.has_value());

    for (const QJsonObject &bad : {QJsonObject{{"updated_at", "yesterday"}}, QJsonObject{{"updated_at", 5}},
                                   QJsonObject{{"patient", "Rahim"}}, QJsonObject{{"medicines", QJsonArray{1}}}})
        EXPECT_THROW(PrescriptionWireMapping::jsonToPrescription(bad), FormatError)
            << QJsonDocument(bad).toJson().toStdString();
}

TEST_F(PrescriptionSyncTest, DownloadMergesNewerServerCopiesAndNeverOverwritesUnsyncedEdits)
{
    // A record the backend confirmed, with what the server never carries.
    auto settled = local("rx-settled", now, "700000001");
    settled->referralSelectionsJson = R"(["cardiology"])";
    settled->medicines.first()->frequency = "1 tablet every 8 hours";  // 22 characters
    run(settled->save());
    auto pending = local("rx-pending", now, "700000002");
    EXPECT_EQ(run(sync().uploads().uploadPrescriptions()), 2);
    ASSERT_EQ(records().records.size(), 2);
    const qint64 settledId = stored("rx-settled")->serverId->toLongLong();
    const qint64 pendingId = stored("rx-pending")->serverId->toLongLong();
    EXPECT_EQ(run(sync().downloads().downloadPrescriptions()), 0); // the same copies: nothing stored
    const auto before = lastDownloadTime();
    ASSERT_TRUE(before.has_value());
    EXPECT_TRUE(requestsTo("GET", "/api/rx/prescriptions").first().query.hasQueryItem("per_page"));
    EXPECT_FALSE(requestsTo("GET", "/api/rx/prescriptions").first().query.hasQueryItem("updated_after"));

    // Same update time: the local copy stays. One millisecond later: the server copy wins.
    const QString localTime = now.toString(Qt::ISODateWithMs);
    records().edit(settledId, QJsonObject{{"diagnosis", "Same time"}, {"updated_at", localTime}});
    EXPECT_EQ(run(sync().downloads().downloadPrescriptions()), 0);
    EXPECT_EQ(stored("rx-settled")->diagnosis, "Viral fever");
    EXPECT_TRUE(requestsTo("GET", "/api/rx/prescriptions").last().query.hasQueryItem("updated_after"));

    // The server holds the frequency cut to its 20-character column.
    ASSERT_EQ(records().records.value(settledId).value("medicines").toArray().first().toObject().value("frequency").toString().size(), 20);
    records().edit(settledId, QJsonObject{{"diagnosis", "Dengue"}, {"updated_at", now.addMSecs(1).toString(Qt::ISODateWithMs)}});
    // The other record changed here, not uploaded yet, and on the server later.
    pending->diagnosis = "Local edit";
    pending->updatedAt = now.addSecs(60);
    run(pending->save());
    records().edit(pendingId, QJsonObject{{"diagnosis", "Server edit"}, {"updated_at", now.addSecs(120).toString(Qt::ISODateWithMs)}});
    const QString downloadTimeBefore = *lastDownloadTime();

    // The upload of the local edit fails this time: the run says so, and counts the clash.
    backend.failNext("POST", kUploadPath, FakeFailure::withStatus(503), 3);
    const SyncResult r = run(sync().syncPrescriptions());
    EXPECT_EQ(r.uploaded, 0);
    EXPECT_EQ(r.downloaded, 1);
    EXPECT_EQ(r.conflicts, 1);
    EXPECT_FALSE(r.errors.isEmpty());
    const auto merged = stored("rx-settled");
    EXPECT_EQ(merged.get(), settled.get());  // the record in the box, changed in place
    EXPECT_EQ(merged->diagnosis, "Dengue");
    EXPECT_EQ(merged->qrString.value_or(QString()), "ORX:700000001");
    EXPECT_EQ(merged->referralSelectionsJson.value_or(QString()), R"(["cardiology"])");
    EXPECT_EQ(merged->medicines.first()->frequency, "1 tablet every 8 hours");
    EXPECT_EQ(metadata("rx-settled")->lastModified, now.addMSecs(1));
    EXPECT_EQ(stored("rx-pending")->diagnosis, "Local edit");
    // The held-back copy must come again: the download time did not move.
    EXPECT_EQ(*lastDownloadTime(), downloadTimeBefore);

    // A deletion on the server removes the record and its metadata here, unless the record
    // holds an edit the server has not seen.
    records().remove(settledId);
    records().remove(pendingId);
    run(sync().downloads().downloadPrescriptions());
    EXPECT_FALSE(stored("rx-settled"));
    EXPECT_FALSE(metadata("rx-settled"));
    ASSERT_TRUE(stored("rx-pending"));
    EXPECT_EQ(stored("rx-pending")->diagnosis, "Local edit");
}

TEST_F(PrescriptionSyncTest, DownloadFollowsPagesAndFallsBackOn401)
{
    for (int i = 0; i < 150; ++i) {
        const qint64 id = 9000 + i;
        records().records.insert(id, QJsonObject{{"id", id}, {"prescription_uuid", QString::number(800000000 + i)},
                                                 {"patient_id", 1001}, {"created_at", now.toString(Qt::ISODateWithMs)},
                                                 {"diagnosis", "From server"}});
        records().stampedAt.insert(id, records().tick());
    }
    EXPECT_EQ(run(sync().downloads().downloadPrescriptions()), 150);
    EXPECT_EQ(requestsTo("GET", "/api/rx/prescriptions").size(), 2);
    EXPECT_EQ(prescriptions().getPrescriptionCount(), 150);
    EXPECT_EQ(run(sync().getPendingSyncCount()), 0);  // downloaded records are not sent back

    backend.failNext("GET", "/api/rx/prescriptions", FakeFailure::withStatus(401));
    records().edit(9000, QJsonObject{{"updated_at", now.addSecs(5).toString(Qt::ISODateWithMs)}, {"diagnosis", "Again"}});
    EXPECT_EQ(run(sync().downloads().downloadPrescriptions()), 1);
    const auto fallback = requestsTo("GET", "/api/rx/sync/download");
    ASSERT_EQ(fallback.size(), 1);
    EXPECT_TRUE(fallback.first().query.hasQueryItem("last_sync"));
    EXPECT_EQ(stored("9000")->diagnosis, "Again");
}

TEST_F(PrescriptionSyncTest, RoundTripFromAnOfflineComputerToAnEmptyOne)
{
    PDS::OfflinePatientInput in;
    in.name = "Karim";
    in.phone = "01711000098";
    in.ageYears = 30;
    const QString temp = run(patients().createLocalOfflinePatient(in)).value("data").toObject().value("id").toString();
    local("rx-a1", now, "910000001");
    auto offline = local("rx-a2", now.addSecs(60), "910000002");
    offline->patientName = "Karim";
    offline->patientId = temp;
    offline->internalPatientId = temp;
    offline->advice = {"Plenty of water"};
    run(offline->save());

    const SyncResult up = run(sync().syncPrescriptions());
    EXPECT_TRUE(up.errors.isEmpty()) << errors(up).toStdString();
    EXPECT_EQ(up.uploaded, 2);
    EXPECT_EQ(records().records.size(), 2);

    // The same doctor on a second computer with empty stores.
    TempDir otherFolder;
    hoardex::HoardexImpl otherEngine;
    otherEngine.init(otherFolder.path());
    useStore(otherEngine, otherFolder);
    ASSERT_EQ(prescriptions().getPrescriptionCount(), 0);
    backend.clearRequests();

    const SyncResult down = run(sync().syncPrescriptions());
    EXPECT_TRUE(down.errors.isEmpty()) << errors(down).toStdString();
    EXPECT_EQ(down.downloaded, 2);
    EXPECT_EQ(down.uploaded, 0);
    EXPECT_TRUE(uploads().isEmpty());
    const auto list = prescriptions().getAllPrescriptions();
    ASSERT_EQ(list.size(), 2);
    QStringList numbers;
    for (const auto &p : list) {
        numbers.append(p->prescriptionUuid.value_or(QString()));
        EXPECT_TRUE(p->syncStatus);
        EXPECT_TRUE(metadata(p->id) && metadata(p->id)->isSynced);
    }
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"910000001", "910000002"}));
    EXPECT_EQ(list.first()->patientName, "Karim");
    EXPECT_EQ(list.first()->advice, QStringList{"Plenty of water"});
    EXPECT_EQ(list.first()->medicines.size(), 1);
    EXPECT_TRUE(
        patients().getPatientById(list.first()->internalPatientId.value_or(QString()))); // the patient came along
    EXPECT_EQ(run(sync().getPendingSyncCount()), 0);
    EXPECT_EQ(run(sync().syncPrescriptions()).downloaded, 0);
}

TEST_F(PrescriptionSyncTest, APrescriptionChangedOnBothComputersEndsAsTheLaterEditOnBoth)
{
    TempDir otherFolder;
    hoardex::HoardexImpl otherEngine;
    otherEngine.init(otherFolder.path());
    hoardex::HoardexImpl &firstEngine = engine;
    const QDateTime written = now;

    local("rx-x", written, "920000001");
    local("rx-only-a", written, "920000002");
    ASSERT_TRUE(run(sync().syncPrescriptions()).errors.isEmpty());
    useStore(otherEngine, otherFolder);
    ASSERT_EQ(run(sync().syncPrescriptions()).downloaded, 2);
    const QString xOnB = [this] {
        for (const auto &p : prescriptions().getAllPrescriptions())
            if (p->prescriptionUuid == QString("920000001"))
                return p->id;
        return QString();
    }();
    ASSERT_FALSE(xOnB.isEmpty());

    // B edits later than A, but A's edit reaches the backend first.
    now = written.addSecs(3600);
    auto onB = stored(xOnB);
    onB->diagnosis = "Edited on B";
    run(prescriptions().updatePrescription(onB));
    auto onlyB = local("rx-only-b", now, "920000003");

    useStore(firstEngine, dir);
    now = written.addSecs(1800);
    auto onA = stored("rx-x");
    onA->diagnosis = "Edited on A";
    run(prescriptions().updatePrescription(onA));
    SyncResult a = run(sync().syncPrescriptions());
    EXPECT_TRUE(a.errors.isEmpty()) << errors(a).toStdString();
    EXPECT_EQ(a.uploaded, 1);

    useStore(otherEngine, otherFolder);
    SyncResult b = run(sync().syncPrescriptions());
    EXPECT_TRUE(b.errors.isEmpty()) << errors(b).toStdString();
    EXPECT_EQ(b.uploaded, 2);
    EXPECT_EQ(stored(xOnB)->diagnosis, "Edited on B");

    useStore(firstEngine, dir);
    a = run(sync().syncPrescriptions());
    EXPECT_TRUE(a.errors.isEmpty()) << errors(a).toStdString();
    EXPECT_EQ(stored("rx-x")->diagnosis, "Edited on B");
    EXPECT_EQ(stored("rx-x")->qrString.value_or(QString()), "ORX:920000001");  // kept through the merge
    EXPECT_EQ(prescriptions().getPrescriptionCount(), 3); // A's, the shared one and B's new one
    EXPECT_EQ(records().records.size(), 3);
    EXPECT_EQ(run(sync().getPendingSyncCount()), 0);

    // The earlier edit arriving last does not win either.
    useStore(otherEngine, otherFolder);
    run(sync().syncPrescriptions());
    EXPECT_EQ(stored(xOnB)->diagnosis, "Edited on B");
    EXPECT_EQ(prescriptions().getPrescriptionCount(), 3);
}

} // namespace

// The medicine memory refills the doctor's generic defaults after each prescription sync.
TEST_F(PrescriptionSyncTest, AFinishedPrescriptionSyncIsAnnounced)
{
    local(QStringLiteral("rx-announce"), now, QStringLiteral("100000001"));
    QSignalSpy synced(&sync(), &SyncService::prescriptionsSynced);
    const SyncResult result = run(sync().syncPrescriptions());
    EXPECT_EQ(result.uploaded, 1);
    EXPECT_EQ(synced.count(), 1);
}

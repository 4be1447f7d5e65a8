#include "sync_fixture.h"

#include "support/backend/fake_backend_prescriptions.h"

#include "services/database/box_catalogue.h"
#include "services/sync/wire/medicine_wire_mapping.h"
#include "services/sync/wire/prescription_wire_mapping.h"
#include "services/sync/wire/upload_answer.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace orvanta;
using namespace orvanta::test;
using namespace std::chrono_literals;

namespace {

const QString kLongFrequency = QStringLiteral("1+0+1 after meal 2 wk");  // 21
const QString kLonger = QStringLiteral("1 tablet every 8 hours");         // 22

std::shared_ptr<SavedMedicine> medicine(const QString &name, const QString &frequency, const QString &schedules = {})
{
    auto m = std::make_shared<SavedMedicine>();
    m->id = name;
    m->type = "Tab.";
    m->name = name;
    m->genericName = "Generic " + name;
    m->dosage = "1+0+1";
    m->frequency = frequency;
    m->schedulesJson = schedules;
    return m;
}

class PrescriptionUploadTest : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        run(sync().boxes().ensureBoxesOpen());
    }

    std::shared_ptr<SavedPrescription> stored(const QString &id, const QString &patientId = "P0001001",
                                              std::optional<QString> internalId = QString("1001"))
    {
        auto p = std::make_shared<SavedPrescription>();
        p->id = id;
        p->patientName = "Rahim Uddin";
        p->patientId = patientId;
        p->internalPatientId = internalId;
        p->age = "40y";
        p->gender = "Male";
        p->createdAt = now;
        p->chiefComplaint = "Fever";
        p->diagnosis = "Viral fever";
        p->medicines = {medicine("Napa", kLongFrequency)};
        p->advice = {"Rest"};
        run(prescriptions().savePrescription(p));
        return p;
    }

    QJsonObject lastUploadedBody()
    {
        const auto posts = requestsTo("POST", "/api/rx/sync/upload-enhanced");
        return posts.isEmpty() ? QJsonObject()
                               : posts.last().json().value("prescriptions").toArray().first().toObject();
    }

    std::shared_ptr<SyncMetadata> metadata(const QString &id)
    {
        return scope().metadata()->get(hoardex::HoardexKey(id));
    }
};

TEST_F(PrescriptionUploadTest, SuccessStoresServerIdUuidAndQrAndKeepsTheFullLocalText)
{
    auto p = stored("rx-1");
    ASSERT_TRUE(run(sync().syncSinglePrescription(p)));
    EXPECT_FALSE(sync().lastPrescriptionSyncError().has_value());

    EXPECT_EQ(p->serverId.value_or(QString()), "5001");
    EXPECT_EQ(p->prescriptionUuid.value_or(QString()), "uuid-5001");
    EXPECT_EQ(p->qrString.value_or(QString()), "ORX:uuid-5001");
    EXPECT_TRUE(p->syncStatus);
    EXPECT_TRUE(p->lastSyncedAt.has_value());
    const auto reread = prescriptions().getPrescriptionById("rx-1");
    EXPECT_EQ(reread->serverId.value_or(QString()), "5001");
    auto meta = metadata("rx-1");
    ASSERT_TRUE(meta);
    EXPECT_TRUE(meta->isSynced);
    EXPECT_EQ(meta->serverId.value_or(QString()), "5001");
    EXPECT_EQ(meta->entityType, "prescription");
    EXPECT_EQ(rxServer().qrRequests, 0);

    const QJsonObject body = lastUploadedBody();
    EXPECT_EQ(body.value("patient_id"), QJsonValue(1001));  // a decimal id goes as a number
    EXPECT_EQ(body.value("local_id").toString(), "rx-1");
    EXPECT_EQ(body.value("status").toString(), "completed");
    const QJsonObject med = body.value("medicines").toArray().first().toObject();
    EXPECT_EQ(med.value("frequency").toString(), kLongFrequency.left(20));
    // The server keeps 20 characters; the local line keeps all of them.
    EXPECT_EQ(reread->medicines.first()->frequency, kLongFrequency);
    const auto posts = requestsTo("POST", "/api/rx/sync/upload-enhanced");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().json().value("generate_qr"), QJsonValue(true));
    EXPECT_EQ(posts.first().json().value("qr_expiry_minutes"), QJsonValue(10080));
}

TEST_F(PrescriptionUploadTest, MissingQrIsAskedForOnceAndAnEchoedIdLeavesItPending)
{
    rxServer().omitQrInUpload = true;
    auto p = stored("rx-qr");
    ASSERT_TRUE(run(sync().syncSinglePrescription(p)));
    EXPECT_EQ(rxServer().qrRequests, 1);
    EXPECT_EQ(p->qrString.value_or(QString()), "ORX:qr-5001");

    // A failed QR request still leaves the prescription synced, without a QR text.
    backend.failNext("POST", "/api/rx/qr/generate", FakeFailure::withStatus(500));
    auto noQr = stored("rx-no-qr");
    ASSERT_TRUE(run(sync().syncSinglePrescription(noQr)));
    EXPECT_TRUE(noQr->syncStatus);
    EXPECT_FALSE(noQr->qrString.has_value());

    rxServer().echoLocalId = true;
    auto q = stored("rx-echo");
    EXPECT_FALSE(run(sync().syncSinglePrescription(q)));
    EXPECT_EQ(sync().lastPrescriptionSyncError().value_or(QString()), "Server response missing prescription id");
    EXPECT_FALSE(q->syncStatus);
    EXPECT_FALSE(q->serverId.has_value());
}

TEST_F(PrescriptionUploadTest, PatientFoundByExactPidWhenNoNumericId)
{
    const QJsonObject onServer = server().put(QJsonObject{{"name", "Rahim Uddin"}, {"patient_id", "0004321"}});
    server().put(QJsonObject{{"name", "Other"}, {"patient_id", "P0004322"}});
    auto p = stored("rx-pid", "P0004321", std::nullopt);
    ASSERT_TRUE(run(sync().syncSinglePrescription(p)));
    EXPECT_EQ(lastUploadedBody().value("patient_id"), QJsonValue(onServer.value("id").toInteger()));
    const auto searches = requestsTo("GET", "/api/rx/patients");
    ASSERT_EQ(searches.size(), 1);
    EXPECT_EQ(searches.first().query.queryItemValue("search"), "0004321");

    // Remembered for the next prescription of the same patient: no second search.
    auto again = stored("rx-pid-2", "P0004321", std::nullopt);
    ASSERT_TRUE(run(sync().syncSinglePrescription(again)));
    EXPECT_EQ(requestsTo("GET", "/api/rx/patients").size(), 1);
}

TEST_F(PrescriptionUploadTest, TemporaryPatientWaitsWithoutARequest)
{
    auto p = stored("rx-tmp", "TMP-0314-01", QString("TMP-0314-01"));
    EXPECT_FALSE(run(sync().syncSinglePrescription(p)));
    EXPECT_EQ(sync().lastPrescriptionSyncError().value_or(QString()), "Patient not found on server — create patient first");
    EXPECT_TRUE(requestsTo("POST", "/api/rx/sync/upload-enhanced").isEmpty());
}

TEST_F(PrescriptionUploadTest, RefusalsGiveReadableErrorsAndLeaveThePrescriptionPending)
{
    struct Case
    {
        const char *label;
        FakeFailure failure;
        QString expectedError;
    };
    const QByteArray fieldErrors = QJsonDocument(QJsonObject{
        {"success", false},
        {"message", "The given data was invalid."},
        {"errors", QJsonObject{{"prescriptions.0.medicines.0.frequency",
                                QJsonArray{"The frequency may not be greater than 20 characters."}}}}}).toJson();
    const QList<Case> cases{
        {"422 with field errors", FakeFailure::withStatus(422, fieldErrors),
         "The frequency may not be greater than 20 characters."},
        {"500", FakeFailure::withStatus(500), "Server returned 500"},
        {"500 page that is not JSON", FakeFailure::withStatus(500, "oops"), "Invalid JSON in response: illegal value"},
        {"body success false",
         FakeFailure::withStatus(200, R"({"success": false, "message": "Doctor account suspended"})"),
         "Doctor account suspended"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        auto p = stored(QStringLiteral("rx-%1").arg(c.label));
        backend.failNext("POST", "/api/rx/sync/upload-enhanced", c.failure);
        EXPECT_FALSE(run(sync().syncSinglePrescription(p)));
        EXPECT_EQ(sync().lastPrescriptionSyncError().value_or(QString()), c.expectedError);
        EXPECT_FALSE(p->syncStatus);
        EXPECT_FALSE(p->serverId.has_value());
        EXPECT_FALSE(metadata(p->id));
    }

    // The server's database refuses a 20-character column: its text is made readable.
    auto p = stored("rx-long");
    backend.failNext("POST", "/api/rx/sync/upload-enhanced",
                     FakeFailure::withStatus(200, QJsonDocument(QJsonObject{
                         {"success", true},
                         {"data", QJsonObject{{"synced", QJsonArray{}},
                                              {"failed", QJsonArray{QJsonObject{
                                                  {"local_id", "rx-long"},
                                                  {"error", "SQLSTATE[22001]: ERROR:  value too long for type character "
                                                            "varying(20)"}}}}}}}).toJson()));
    EXPECT_FALSE(run(sync().syncSinglePrescription(p)));
    EXPECT_EQ(sync().lastPrescriptionSyncError().value_or(QString()),
              "Medicine schedule text too long for server — retry after app update");
}

TEST_F(PrescriptionUploadTest, UnauthorisedAnswerDropsTheToken)
{
    backend.setValidToken("another-token");
    auto p = stored("rx-401");
    EXPECT_FALSE(run(sync().syncSinglePrescription(p)));
    EXPECT_EQ(sync().lastPrescriptionSyncError().value_or(QString()), "Unauthenticated.");
    EXPECT_FALSE(run(api.getToken()).has_value());
    EXPECT_FALSE(keychain->entries.contains(ApiService::kTokenKey));
    EXPECT_FALSE(p->syncStatus);
}

TEST_F(PrescriptionUploadTest, TimeoutAndDroppedConnectionLeaveItPendingForTheNextTry)
{
    ApiService::Timing impatient = quickApiTiming();
    impatient.postTimeout = 300ms;
    useApiTiming(impatient);
    struct Case
    {
        const char *id;
        FakeFailure failure;
        int times;
        int waitAfterMs;
    };
    // Qt itself sends a request again when the connection closes before any answer byte,
    // so the drop is made to last for every attempt of the one call.
    for (const Case &c : {Case{"rx-timeout", FakeFailure::delayed(1500), 1, 1400},
                          Case{"rx-dropped", FakeFailure::dropped(), -1, 0}}) {
        SCOPED_TRACE(c.id);
        backend.clearRequests();
        auto p = stored(c.id);
        backend.failNext("POST", "/api/rx/sync/upload-enhanced", c.failure, c.times);
        EXPECT_FALSE(run(sync().syncSinglePrescription(p)));
        EXPECT_FALSE(p->syncStatus);
        EXPECT_FALSE(p->serverId.has_value());
        EXPECT_FALSE(metadata(p->id));
        EXPECT_FALSE(sync().lastPrescriptionSyncError().value_or(QString()).isEmpty());
        const auto posts = requestsTo("POST", "/api/rx/sync/upload-enhanced");
        if (!c.failure.dropConnection) {  // timed out: sent once, not repeated
            EXPECT_EQ(posts.size(), 1);
        }
        // Whatever Qt resent of this one call carries one key, so the backend applies it once.
        ASSERT_FALSE(posts.isEmpty());
        for (const FakeRequest &r : posts) {
            EXPECT_FALSE(r.header("idempotency-key").isEmpty());
            EXPECT_EQ(r.header("idempotency-key"), posts.first().header("idempotency-key"));
        }

        waitUntil([] { return false; }, c.waitAfterMs);  // let the slow answer go by
        backend.clearFailures();
        EXPECT_TRUE(run(sync().syncSinglePrescription(p)));
        EXPECT_TRUE(p->syncStatus);
        EXPECT_TRUE(p->serverId.has_value());
    }
}

// The doctor saves an edit while the upload is on its way: the confirmation adds the server's
// fields to his edit and leaves it pending, for the single upload and for the batch alike.
TEST_F(PrescriptionUploadTest, AnEditMadeDuringTheUploadIsKeptAndStaysPending)
{
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "single");
        const QString id = batch ? "rx-edit-batch" : "rx-edit-single";
        auto p = stored(id);
        backend.failNext("POST", "/api/rx/sync/upload-enhanced", FakeFailure::delayed(300));
        auto uploading = batch ? sync().syncImmediateUploads() : QCoro::Task<SyncResult>();
        auto single = batch ? QCoro::Task<bool>() : sync().syncSinglePrescription(p);
        ASSERT_TRUE(waitUntil([&] { return !requestsTo("POST", "/api/rx/sync/upload-enhanced").isEmpty(); }));

        auto edited = std::make_shared<SavedPrescription>(*p);
        edited->diagnosis = "Dengue fever";
        now = now.addSecs(60);
        run(prescriptions().updatePrescription(edited));
        if (batch)
            EXPECT_EQ(run(std::move(uploading)).uploaded, 1);
        else
            EXPECT_TRUE(run(std::move(single)));

        const auto after = prescriptions().getPrescriptionById(id);
        EXPECT_EQ(after->diagnosis, "Dengue fever");
        EXPECT_TRUE(after->serverId.has_value());
        EXPECT_FALSE(after->syncStatus);
        EXPECT_EQ(run(sync().getPendingSyncCount()), 1);

        // The next upload sends the edit and settles it.
        backend.clearRequests();
        EXPECT_EQ(run(sync().syncImmediateUploads()).uploaded, 1);
        EXPECT_EQ(lastUploadedBody().value("diagnosis").toString(), "Dengue fever");
        EXPECT_TRUE(prescriptions().getPrescriptionById(id)->syncStatus);
        EXPECT_EQ(run(sync().getPendingSyncCount()), 0);
        backend.clearRequests();
    }
}

// An answer lost after the server applied the batch: every attempt, and the next run after a
// restart, carries the batch's one key, so the server stores it once.
TEST_F(PrescriptionUploadTest, ALostAnswerIsRetriedUnderTheSameKey)
{
    buildSync({.chunkRetryBase = 5ms});
    stored("rx-k1");
    stored("rx-k2");
    const auto &records = backend.state<FakeRxRecordsState>().records;
    backend.failNext("POST", "/api/rx/sync/upload-enhanced", FakeFailure::droppedAfterHandling(), -1);
    EXPECT_EQ(run(sync().syncImmediateUploads()).uploaded, 0);
    EXPECT_EQ(records.size(), 2);

    backend.clearFailures();
    buildSync({.chunkRetryBase = 5ms});
    EXPECT_EQ(run(sync().syncImmediateUploads()).uploaded, 2);
    EXPECT_EQ(records.size(), 2) << "applied once";
    const auto posts = requestsTo("POST", "/api/rx/sync/upload-enhanced");
    ASSERT_GE(posts.size(), 4);
    for (const FakeRequest &r : posts)
        EXPECT_EQ(r.header("idempotency-key"), posts.first().header("idempotency-key"));
}

TEST_F(PrescriptionUploadTest, TwoCallsForOnePrescriptionSendOneRequest)
{
    auto p = stored("rx-join");
    auto a = sync().syncSinglePrescription(p);
    auto b = sync().syncSinglePrescription(p);
    EXPECT_TRUE(run(std::move(a)));
    EXPECT_TRUE(run(std::move(b)));
    EXPECT_EQ(requestsTo("POST", "/api/rx/sync/upload-enhanced").size(), 1);
}

TEST_F(PrescriptionUploadTest, TheTokenTravelsOnlyInTheAuthorizationHeader)
{
    SyncLogCapture logs;
    PatientDatabaseService::OfflinePatientInput in;
    in.name = "Token Check";
    in.phone = "01711000005";
    run(patients().createLocalOfflinePatient(in));
    run(sync().syncPatients());
    rxServer().omitQrInUpload = true;
    EXPECT_FALSE(run(sync().syncSinglePrescription(stored("rx-token-search", "P0009999", std::nullopt))));
    EXPECT_TRUE(run(sync().syncSinglePrescription(stored("rx-token"))));
    backend.failNext("POST", "/api/rx/sync/upload-enhanced", FakeFailure::withStatus(422));
    EXPECT_FALSE(run(sync().syncSinglePrescription(stored("rx-token-422"))));

    const QList<FakeRequest> requests = backend.requests();
    ASSERT_GE(requests.size(), 5);
    const QByteArray token = kToken.toUtf8();
    for (const FakeRequest &r : requests) {
        SCOPED_TRACE(r.method.toStdString() + " " + r.path.toStdString());
        if (!r.header("authorization").isEmpty()) {
            EXPECT_EQ(r.header("authorization"), "Bearer " + token);
        }
        EXPECT_FALSE(r.path.contains(kToken));
        EXPECT_FALSE(r.query.toString().contains(kToken));
        EXPECT_FALSE(r.body.contains(token));
        for (auto it = r.headers.begin(); it != r.headers.end(); ++it) {
            if (it.key() != "authorization") {
                EXPECT_FALSE(it.value().contains(token)) << it.key().toStdString();
            }
        }
    }
    const QStringList lines = SyncLogCapture::lines();
    EXPECT_FALSE(lines.isEmpty());
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains(kToken)) << line.toStdString();
    }
}

TEST(PrescriptionUploadBody, MedicineFieldsHistoryAndErrorTexts)
{
    // The 20-character rule.
    struct V20
    {
        QString text;
        bool hasSchedules;
        std::optional<QString> expected;
    };
    const QString f25 = QStringLiteral("1 tab thrice daily x 5 wk");
    for (const V20 &c : {V20{f25, true, std::nullopt}, V20{f25, false, f25.left(20)}, V20{"?", false, std::nullopt},
                         V20{"   ", false, std::nullopt}, V20{" 1+0+1 ", true, QString("1+0+1")}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(MedicineWireMapping::syncMedicineVarchar20(c.text, c.hasSchedules), c.expected);
    }

    // A line with schedules sends them and no cut frequency; a note line and a repeat cycle.
    auto withSchedules = medicine("Napa", f25, "[]");
    QJsonObject m = MedicineWireMapping::savedMedicineToJson(*withSchedules);
    EXPECT_TRUE(m.value("frequency").isNull());
    EXPECT_TRUE(m.value("schedules").isArray());
    EXPECT_EQ(m.value("dosage").toString(), "1+0+1");
    auto note = medicine("Drink water", "");
    note->entryKind = "note";
    note->repeatCycleUntilValue = "3";
    m = MedicineWireMapping::savedMedicineToJson(*note);
    EXPECT_EQ(m.value("entry_kind").toString(), "note");
    EXPECT_EQ(m.value("note_style").toString(), "plain");
    EXPECT_EQ(m.value("repeat_cycle_until_unit").toString(), QStringLiteral("মাস"));
    EXPECT_FALSE(m.contains("schedules"));

    // A download never shortens the full local text to the server's cut copy.
    EXPECT_EQ(MedicineWireMapping::keepFullMedicineText(f25, f25.left(20)), f25);
    EXPECT_EQ(MedicineWireMapping::keepFullMedicineText(f25, "1+0+1"), "1+0+1");
    EXPECT_EQ(MedicineWireMapping::keepFullMedicineText("1+0+1", "1+1+1"), "1+1+1");

    // History: comorbidities and OT notes go to their own keys.
    SavedPrescription p;
    p.id = "x";
    p.historyDataJson = QJsonDocument(QJsonArray{
        QJsonObject{{"forField", "general"}, {"name", "Diabetes"}},
        QJsonObject{{"name", "Appendectomy"}, {"details", QJsonObject{{"ot_procedure", "Open appendectomy"}}}},
        QJsonObject{{"forField", "past"}, {"name", "Measles"}}}).toJson();
    p.comorbidities = "  ";
    const QJsonObject x = PrescriptionWireMapping::clinicalExtrasForUpload(p);
    ASSERT_EQ(x.value("history_data").toArray().size(), 1);
    EXPECT_EQ(x.value("history_data").toArray().first().toObject().value("name").toString(), "Measles");
    EXPECT_EQ(x.value("comorbidities").toString(), "Diabetes");
    EXPECT_EQ(x.value("ot_notes").toString(), "Open appendectomy");
    EXPECT_EQ(x.value("comorbidities_data").toArray().size(), 1);
    EXPECT_TRUE(x.value("risk_factor").isNull());

    // Error texts.
    EXPECT_EQ(UploadAnswer::humanizePrescriptionSyncError(QString(200, QChar('e'))), QString(120, QChar('e')) + "…");
    EXPECT_EQ(UploadAnswer::humanizePrescriptionSyncError("SQLSTATE[23000]: ERROR:  duplicate key value (id)"),
              "duplicate key value");
}

} // namespace

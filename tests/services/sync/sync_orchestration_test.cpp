// The full sync and its lock, the background timers, the immediate upload, the pending probe,
// sign-out, forced offline mode and the reconnection sync, against the fake backend.
#include "sync_fixture.h"

#include "providers/sync_provider.h"

#include "services/clinical/tab_order_service.h"
#include "services/database/appointment_database_service.h"
#include "services/database/box_catalogue.h"
#include "services/medicine/medicine_advice_service.h"
#include "services/sync/connectivity_service.h"
#include "support/backend/fake_backend_channels.h"

#include <QTimer>

using namespace orvanta;
using namespace orvanta::test;
using namespace std::chrono_literals;

namespace {

const QString kUpload = QStringLiteral("/api/rx/sync/upload-enhanced");
const QString kTabOrder = QStringLiteral("/api/v1/user/preferences/tab-order");

class SyncOrchestrationTest : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        backend.install(registerFakeBackendChannels);
        run(appointments().init());
        run(sync().boxes().ensureBoxesOpen());
    }

    void TearDown() override
    {
        EnvConfig::setRuntimeOverride(QStringLiteral("ENABLE_INVESTIGATION_RESULT_SYNC"), std::nullopt);
        SyncFixture::TearDown();
    }

    // A prescription of a patient the backend knows (internal id 1001), not yet uploaded.
    std::shared_ptr<SavedPrescription> stored(const QString &id)
    {
        auto p = std::make_shared<SavedPrescription>();
        p->id = id;
        p->patientName = "Rahim Uddin";
        p->patientId = "P0001001";
        p->internalPatientId = QString("1001");
        p->createdAt = now;
        p->diagnosis = "Viral fever";
        run(prescriptions().savePrescription(p));
        return p;
    }

    std::shared_ptr<hoardex::Box<SyncMetadata>> metadataBox() { return scope().metadata(); }

    // Metadata of `failures` failed attempts in a row, the last one `ago` back.
    void failed(const QString &id, int failures, std::chrono::minutes ago = 120min)
    {
        auto meta = std::make_shared<SyncMetadata>(id, QDateTime::currentDateTime(), QStringLiteral("prescription"));
        const QDateTime at = QDateTime::currentDateTime().addSecs(-60 * ago.count());
        for (int i = 0; i < failures; ++i)
            meta->markSyncFailed(QStringLiteral("Server 500 after 3 attempts: boom"), at);
        run(metadataBox()->put(hoardex::HoardexKey(id), meta));
    }

    int uploads() const { return backend.count("POST", kUpload); }
};

TEST_F(SyncOrchestrationTest, TheBootStepStartsTheTimersAndServesTheStatusHolder)
{
    auto p = stored("rx-1");
    // Before the boot step a holder finds nothing to run.
    SyncProvider early(sync().operations());
    early.successHoldMs = 0;
    run(early.initialize());
    EXPECT_EQ(early.status(), SyncStatus::offline);
    EXPECT_EQ(uploads(), 0);

    run(sync().init());
    EXPECT_TRUE(sync().isBackgroundSyncRunning());

    SyncProvider holder(sync().operations());
    holder.successHoldMs = 0;
    run(holder.initialize());
    EXPECT_EQ(holder.pendingCount(), 1);
    EXPECT_EQ(holder.status(), SyncStatus::success);
    EXPECT_TRUE(p->syncStatus) << "the start-up sync uploaded it";
    EXPECT_EQ(uploads(), 1);
    EXPECT_GE(backend.count("GET", kTabOrder), 1);
    run(sync().stop());
}

// The status holders keep the boot step's operations for the life of the program; a holder
// made after its service is gone must find it gone, not reach freed memory.
TEST_F(SyncOrchestrationTest, TheStatusHolderFindsAGoneServiceGone)
{
    stored("rx-1");
    run(sync().init());
    const SyncOperations operations = sync().operations();
    run(sync().stop());
    dropSync();

    SyncProvider holder(operations);
    holder.successHoldMs = 0;
    run(holder.initialize());
    EXPECT_EQ(holder.pendingCount(), 0);
    EXPECT_EQ(holder.status(), SyncStatus::offline);
    EXPECT_EQ(uploads(), 0);
}

TEST_F(SyncOrchestrationTest, ForcedOfflineModeMakesEveryPathStandAside)
{
    stored("rx-1");
    onlineMode.setOnline(false);
    investigationUploads = []() -> QCoro::Task<void> {
        ADD_FAILURE() << "investigation uploads while offline";
        co_return;
    };
    EnvConfig::setRuntimeOverride(QStringLiteral("ENABLE_INVESTIGATION_RESULT_SYNC"), QStringLiteral("true"));

    EXPECT_EQ(run(sync().syncAll()), SyncResult::offline());
    EXPECT_FALSE(sync()._isSyncing());
    EXPECT_EQ(run(sync().syncImmediateUploads()), SyncResult::offline());
    EXPECT_EQ(run(sync().syncAppointments()), SyncResult::offline());
    run(sync()._uploadCheckTick());
    run(sync()._runIdleSync());
    EXPECT_TRUE(backend.requests().isEmpty()) << "not even the health probe";
}

TEST_F(SyncOrchestrationTest, WithoutASignedInDoctorNothingRuns)
{
    stored("rx-1");
    doctor.end();
    EXPECT_EQ(run(sync().syncAll()), SyncResult::error(SyncService::kNoSignedInDoctor));
    EXPECT_EQ(run(sync().syncImmediateUploads()), SyncResult::error(SyncService::kNoSignedInDoctor));
    run(sync()._uploadCheckTick());
    run(sync()._runIdleSync());
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(SyncOrchestrationTest, TwoFullSyncsTogetherUploadOnceAndTheSecondIsRefused)
{
    auto p = stored("rx-1");
    auto first = sync().syncAll();
    auto second = sync().syncAll();
    auto immediate = sync().syncImmediateUploads();  // takes no lock, but waits its turn

    // Whichever gets past the connection check first holds the lock.
    const SyncResult b = run(std::move(second));
    const SyncResult a = run(std::move(first));
    const SyncResult refused = SyncResult::error(SyncService::kSyncInProgress);
    EXPECT_TRUE((a == refused) != (b == refused)) << a.errors.join("; ").toStdString() << " | "
                                                  << b.errors.join("; ").toStdString();
    run(std::move(immediate));
    EXPECT_EQ(uploads(), 1);
    EXPECT_TRUE(p->syncStatus);
    EXPECT_FALSE(sync()._isSyncing());
    const int advicePosts = backend.count("POST", "/api/rx/advice");
    EXPECT_EQ(advicePosts, MedicineAdviceService::defaultInhalerAdvice().size());

    // Once it has ended, the next one runs and sends nothing again.
    const SyncResult third = run(sync().syncAll());
    EXPECT_FALSE(third.errors.contains(SyncService::kSyncInProgress)) << third.errors.join("; ").toStdString();
    EXPECT_EQ(third.uploaded, 0);
    EXPECT_EQ(uploads(), 1);
    EXPECT_EQ(backend.count("POST", "/api/rx/advice"), advicePosts);
}

TEST_F(SyncOrchestrationTest, AFullSyncEndedByAnExceptionReleasesTheLock)
{
    // Another doctor whose box cannot be opened: the preparation step throws.
    doctor.begin(QStringLiteral("43"));
    masterKey = []() -> QCoro::Task<QByteArray> {
        throw std::runtime_error("keychain locked");
        co_return QByteArray();
    };
    EXPECT_THROW(run(sync().syncAll()), std::exception);
    EXPECT_FALSE(sync()._isSyncing());

    doctor.begin(QStringLiteral("42"));
    const SyncResult next = run(sync().syncAll());
    EXPECT_FALSE(next.errors.contains(SyncService::kSyncInProgress));
}

TEST_F(SyncOrchestrationTest, AFullSyncReportsEveryChannelsErrorsAndStillRunsTheRest)
{
    stored("rx-1");
    backend.failNext("GET", "/api/v1/appointments", FakeFailure::withStatus(422));
    backend.failNext("POST", kTabOrder, FakeFailure::withStatus(500));
    doctorPrefs().setString("tab_order_pending_sync", R"(["examination"])");
    doctorPrefs().setString("tab_order_examination",
                            R"([{"id":"vitals","label":"Vitals","order":0,"isVisible":true}])");

    const SyncResult r = run(sync().syncAll());
    EXPECT_TRUE(r.errors.contains("Appointment download failed: HTTP 422")) << r.errors.join("; ").toStdString();
    EXPECT_TRUE(r.errors.contains("Tab order upload failed; kept for the next sync"));
    EXPECT_EQ(uploads(), 1) << "the prescription went up all the same";
    EXPECT_GE(backend.count("GET", "/api/rx/templates"), 1);
    EXPECT_GE(backend.count("GET", "/api/rx/advice"), 1);
}

TEST_F(SyncOrchestrationTest, SignOutStopsTheTimersAndARunUnderWay)
{
    buildSync({.patientDelta = 1ms});
    stored("rx-1");
    sync().startBackgroundSync();
    ASSERT_TRUE(sync().isBackgroundSyncRunning());
    backend.failNext("GET", "/api/rx/patients", FakeFailure::delayed(300));

    auto full = sync().syncAll();
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/rx/patients") > 0; }));
    run(sync().stop());
    EXPECT_FALSE(sync().isBackgroundSyncRunning());

    const SyncResult r = run(std::move(full));
    EXPECT_TRUE(r.errors.contains(SyncService::kStoppedBySignOut));
    EXPECT_EQ(uploads(), 0) << "no channel after the sign-out";
    EXPECT_EQ(backend.count("GET", "/api/v1/appointments"), 0);
    EXPECT_FALSE(sync()._isSyncing());

    // An upload that was on the wire ends, but schedules no patient sync for nobody.
    sync().startBackgroundSync();
    backend.failNext("POST", kUpload, FakeFailure::delayed(200));
    auto upload = sync().syncImmediateUploads();
    ASSERT_TRUE(waitUntil([&] { return uploads() == 1; }));
    run(sync().stop());
    doctor.end();
    run(std::move(upload));
    const int patientCalls = backend.count("GET", "/api/rx/patients");
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(backend.count("GET", "/api/rx/patients"), patientCalls);
}

TEST_F(SyncOrchestrationTest, TimersUploadPendingPrescriptionsAndRunTheIdleSyncAgainAndAgain)
{
    buildSync({.uploadCheck = 20ms, .idleFirst = 5ms, .idlePeriod = 30ms, .patientDelta = 5ms});
    stored("rx-1");
    sync().startBackgroundSync();
    sync().startBackgroundSync();
    int active = 0;
    for (QTimer *t : sync().findChildren<QTimer *>())
        active += t->isActive() ? 1 : 0;
    EXPECT_EQ(active, 3) << "upload check, idle sync and idle period, once each";

    ASSERT_TRUE(waitUntil([&] { return uploads() == 1; }));
    // Re-armed by the period: more than one idle sync.
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", kTabOrder) >= 2; }));
    EXPECT_GE(backend.count("GET", "/api/rx/templates"), 1);
    // The patient delta follows the upload.
    EXPECT_TRUE(waitUntil([&] { return backend.count("GET", "/api/rx/patients") > 0; }));
    run(sync().stop());
    EXPECT_EQ(uploads(), 1);
}

TEST_F(SyncOrchestrationTest, PendingMeansUnsyncedAndStillRetried)
{
    struct Case
    {
        const char *name;
        bool syncStatus;
        int failures;  // -1: no metadata
        std::chrono::minutes ago;
        bool pending;
    };
    const Case cases[] = {
        {"no metadata", false, -1, 0min, true},
        {"failed once long ago", false, 1, 120min, true},
        {"failed once, waiting", false, 1, 0min, false},
        {"failed three times", false, 3, 120min, false},
        {"synced", true, -1, 0min, false},
    };
    for (const Case &c : cases) {
        auto box = prescriptions()._boxOrNull();
        run(box->clear());
        run(metadataBox()->clear());
        auto p = stored(QStringLiteral("rx-case"));
        p->syncStatus = c.syncStatus;
        run(box->put(hoardex::HoardexKey(p->id), p));
        if (c.failures >= 0)
            failed(p->id, c.failures, c.ago);
        EXPECT_EQ(run(sync()._hasPendingChanges()), c.pending) << c.name;
    }
}

TEST_F(SyncOrchestrationTest, InvestigationUploadsRunOnEveryOnlineTickOnlyWithTheirSwitch)
{
    int runs = 0;
    investigationUploads = [&runs]() -> QCoro::Task<void> {
        ++runs;
        co_return;
    };
    run(sync()._uploadCheckTick());
    EXPECT_EQ(runs, 0) << "off by default";
    EnvConfig::setRuntimeOverride(QStringLiteral("ENABLE_INVESTIGATION_RESULT_SYNC"), QStringLiteral("true"));
    run(sync()._uploadCheckTick());
    run(sync()._uploadCheckTick());
    EXPECT_EQ(runs, 2) << "nothing pending, still run";
    EXPECT_EQ(uploads(), 0);
}

TEST_F(SyncOrchestrationTest, PlaceholderChannelsAnswerEmptyWithTheirBoxesClosed)
{
    EXPECT_EQ(run(sync().syncMealPlans()), SyncResult());
    EXPECT_EQ(run(sync().syncClinicalSummaries()), SyncResult());
}

TEST_F(SyncOrchestrationTest, ReconnectionRetriesPrescriptionsThatKeptFailing)
{
    auto p = stored("rx-stuck");
    failed(p->id, 3);
    EXPECT_FALSE(run(sync()._hasPendingChanges()));
    EXPECT_EQ(run(sync().syncImmediateUploads()).uploaded, 0);
    EXPECT_EQ(uploads(), 0) << "the timers leave it alone";

    // Forced offline at start: the monitor's first probe says offline.
    onlineMode.setOnline(false);
    run(sync().startConnectivity());
    EXPECT_FALSE(monitor.isOnline());

    onlineMode.setOnline(true);
    run(monitor.checkNow());
    EXPECT_TRUE(monitor.isOnline());
    ASSERT_TRUE(waitUntil([&] { return p->syncStatus; }));
    EXPECT_EQ(uploads(), 1);
    EXPECT_TRUE(waitUntil([&] { return !sync()._isSyncing(); }));
}

} // namespace

#pragma once
// A signed-in doctor's stores (see StoreFixture) plus the fake backend with its patient and
// prescription endpoints over real sockets, the API pointed at it, a token in an in-memory
// keychain, and a sync service of the test's own with its own online switch, connectivity
// monitor and conflict store.

#include "services/database/store_fixture.h"

#include "services/api/api_service.h"
#include "services/api/network_connectivity.h"
#include "services/clinical/tab_order_service.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"
#include "services/patient/patient_service.h"
#include "services/sync/connectivity_service.h"
#include "services/sync/online_mode_service.h"
#include "services/sync/patient_conflict_store.h"
#include "services/sync/patient_sync.h"
#include "services/sync/prescription_download.h"
#include "services/sync/prescription_upload.h"
#include "services/sync/sync_boxes.h"
#include "services/sync/sync_scope.h"
#include "services/sync/sync_service.h"
#include "support/test_api.h"
#include "support/backend/fake_backend_sync.h"
#include "support/log_capture.h"

#include <QMutex>

namespace orvanta::test {

using SyncLogCapture = LogCapture;

class SyncFixture : public StoreFixture
{
protected:
    static inline const QString kToken = QStringLiteral("tok-SECRET-71c3e9");

    void SetUp() override
    {
        StoreFixture::SetUp();
        ASSERT_TRUE(backend.start());
        backend.setValidToken(kToken);
        backend.install(registerFakeBackendPatients);
        backend.install(registerFakeBackendPrescriptions);
        EnvConfig::resetForTesting();
        EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), backend.origin());
        tabOrder = std::make_unique<TabOrderService>(TabOrderService::Deps{prefs, doctor, api});
        buildSync();
        run(api.saveToken(kToken));
        run(patients().init());
        run(prescriptions().init());
    }

    void TearDown() override
    {
        dropSync();
        EnvConfig::resetForTesting();
        StoreFixture::TearDown();
    }

    // A new sync service with these timings, once the previous one has finished what it
    // started by itself.
    void buildSync(SyncService::Timing timing = {})
    {
        dropSync();
        ApiService &client = _slowerApi ? *_slowerApi : api;
        patientRegister = std::make_unique<PatientService>(PatientService::Deps{patients(), onlineMode, client});
        SyncService::Deps deps;
        deps.api = &client;
        deps.onlineMode = &onlineMode;
        deps.monitor = &monitor;
        deps.conflicts = &conflicts;
        deps.templates = &templates();
        deps.tabOrder = tabOrder.get();
        deps.opener = opener.get();
        deps.patients = &patients();
        deps.prescriptions = &prescriptions();
        deps.appointments = &appointments();
        deps.advice = &advice();
        deps.patientRegister = patientRegister.get();
        deps.probe = [this] { return reachability.hasInternetConnection(); };
        deps.doctorId = [this] { return doctor.userId(); };
        deps.masterKey = [this]() { return masterKey(); };
        deps.clock = &QDateTime::currentDateTime;
        deps.timing = timing;
        deps.investigationUploads = [this] { return investigationUploads ? investigationUploads() : noWork(); };
        _sync = std::make_unique<SyncService>(std::move(deps));
    }

    // A new sync service whose REST client waits this long.
    void useApiTiming(ApiService::Timing timing)
    {
        dropSync();
        _slowerApi = std::make_unique<ApiService>(ApiService::Deps{prefs, *keychain, timing});
        buildSync();
    }

    void dropSync()
    {
        if (!_sync)
            return;
        EXPECT_TRUE(waitUntil([this] { return !_sync->hasRunsUnderWay(); }));
        _sync.reset();
    }

    SyncService &sync() { return *_sync; }
    // The signed-in doctor's own preferences.
    DoctorScopedPrefs doctorPrefs() const { return DoctorScopedPrefs(Preferences::instance(), doctor); }
    // The signed-in doctor's sync boxes, opened, with his prescriptions box.
    SyncScope scope() { return run(sync().boxes().ensureBoxesOpen()); }
    // A value of his "sync_settings"; nothing when absent.
    std::optional<QString> settingsText(const char *key)
    {
        const auto v = scope().setting(QString::fromLatin1(key));
        return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
    }
    FakePatientsState &server() { return backend.state<FakePatientsState>(); }
    FakePrescriptionsState &rxServer() { return backend.state<FakePrescriptionsState>(); }

    // Requests whose method and path match (path pattern as the fake backend's routes).
    QList<FakeRequest> requestsTo(const QByteArray &method, const QString &pattern) const
    {
        QList<FakeRequest> out;
        for (const auto &r : backend.requests())
            if (r.method == method && FakeBackend::matches(pattern, r.path))
                out.append(r);
        return out;
    }

    static QCoro::Task<void> noWork() { co_return; }

    FakeBackend backend;
    std::shared_ptr<InMemoryKeyStore> keychain = std::make_shared<InMemoryKeyStore>();
    Preferences &prefs = preferencesIn(dir);
    ApiService api{{prefs, *keychain, quickApiTiming()}};
    NetworkConnectivity reachability;
    OnlineModeService onlineMode{prefs};
    ConnectivityService monitor;
    PatientConflictStore conflicts;
    std::unique_ptr<TabOrderService> tabOrder;
    std::unique_ptr<PatientService> patientRegister;
    // What the upload check runs for investigation results; none unless a test sets it.
    std::function<QCoro::Task<void>()> investigationUploads;

private:
    std::unique_ptr<ApiService> _slowerApi;
    std::unique_ptr<SyncService> _sync;
};

} // namespace orvanta::test

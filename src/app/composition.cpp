#include "app/composition.h"

#include "services/auth/sign_in_steps.h"
#include "services/api/api_service.h"
#include "services/api/network_connectivity.h"
#include "services/audit/access_audit_service.h"
#include "services/auth/auth_provider.h"
#include "services/clinical/tab_order_service.h"
#include "services/config/encryption_key_manager.h"
#include "services/config/preferences.h"
#include "services/config/user_data_isolation_service.h"
#include "services/database/database_links.h"
#include "services/print/clinical_list_marker_cache.h"
#include "services/print/section_settings_bus.h"
#include "services/session/doctor_session_holder.h"
#include "services/settings/small_settings_services.h"
#include "services/startup/heavy_boot_sequence.h"
#include "services/sync/connectivity_service.h"
#include "services/sync/online_mode_service.h"
#include "services/sync/patient_conflict_store.h"
#include "services/sync/sync_poke_service.h"
#include "services/sync/sync_service.h"

namespace orvanta {

Composition::Composition()
{
    Preferences &prefs = preferences();
    _doctor = std::make_unique<DoctorSessionHolder>();
    _isolation = std::make_unique<UserDataIsolationService>(UserDataIsolationService::Deps{prefs, *_doctor});
    _api = std::make_unique<ApiService>();
    _tabOrder = std::make_unique<TabOrderService>(TabOrderService::Deps{prefs, *_doctor});
    _sectionSettings = std::make_unique<SectionSettingsBus>();
    _clinicalListMarkers
        = std::make_unique<ClinicalListMarkerCache>(ClinicalListMarkerCache::Deps{prefs, *_doctor, *_sectionSettings});
    _sideRailDefault = std::make_unique<SideRailDefaultService>(DoctorSettingsDeps{prefs, *_doctor});
    _indoorPrescriptionSettings
        = std::make_unique<IndoorPrescriptionSettingsService>(DoctorSettingsDeps{prefs, *_doctor});
    _accessAudit = std::make_unique<AccessAuditService>(AccessAuditService::Deps{*_doctor});

    SyncService::Deps sync;
    sync.api = _api.get();
    sync.onlineMode = &OnlineModeService::instance();
    sync.monitor = &ConnectivityService::instance();
    sync.poke = &SyncPokeService::instance();
    sync.conflicts = &PatientConflictStore::instance();
    sync.tabOrder = _tabOrder.get();
    sync.probe = &NetworkConnectivity::hasInternetConnection;
    sync.doctorId = [doctor = _doctor.get()] { return doctor->userId(); };
    sync.clock = &QDateTime::currentDateTime;
    _sync = std::make_unique<SyncService>(std::move(sync));

    _signIn = std::make_unique<SignInSteps>(
        SignInSteps::Deps{prefs, *_doctor, *_isolation, *_sync, SyncPokeService::instance()});
    _auth = std::make_unique<AuthProvider>(_signIn->hooks(), *_doctor);
    linkStores();
}

Composition::~Composition()
{
    // The stores' links point into this object.
    DatabaseLinks::instance() = DatabaseLinks{};
}

Preferences &Composition::preferences() const { return Preferences::instance(); }

// The stores reach the master key and the signed-in doctor through these links.
void Composition::linkStores()
{
    DatabaseLinks &links = DatabaseLinks::instance();
    links.masterKey = []() -> QCoro::Task<QByteArray> {
        const QList<int> key = co_await EncryptionKeyManager::getOrCreateKey();
        co_return EncryptionKeyManager::keyBytes(key);
    };
    links.currentDoctor = [doctor = _doctor.get()]() {
        DoctorIdentity identity;
        identity.userId = doctor->userId();
        return identity;
    };
}

BootService::Sequence Composition::bootSequence()
{
    return [this](BootService &boot) {
        return heavyBootSequence(boot, HeavyBootDeps{*_doctor, *_sync, *_accessAudit});
    };
}

} // namespace orvanta

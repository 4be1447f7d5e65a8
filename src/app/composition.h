#pragma once
// The composition root: builds every process-wide service once, in dependency order, passing
// each what it needs, and owns them; they are destroyed in reverse order. It is the only place
// that knows the whole graph. Start-up and the application object take what they need from it.
//
// Event loop thread only; build it after the QApplication.

#include "services/startup/boot_service.h"

#include <memory>

namespace orvanta {

class AccessAuditService;
class ApiService;
class AuthProvider;
class ClinicalListMarkerCache;
class DoctorSessionHolder;
class IndoorPrescriptionSettingsService;
class Preferences;
class SectionSettingsBus;
class SideRailDefaultService;
class SignInSteps;
class SyncService;
class TabOrderService;
class UserDataIsolationService;

class Composition
{
public:
    Composition();
    ~Composition();
    Composition(const Composition &) = delete;
    Composition &operator=(const Composition &) = delete;

    Preferences &preferences() const;
    DoctorSessionHolder &doctor() const { return *_doctor; }
    UserDataIsolationService &isolation() const { return *_isolation; }
    ApiService &api() const { return *_api; }
    TabOrderService &tabOrder() const { return *_tabOrder; }
    SectionSettingsBus &sectionSettings() const { return *_sectionSettings; }
    ClinicalListMarkerCache &clinicalListMarkers() const { return *_clinicalListMarkers; }
    SideRailDefaultService &sideRailDefault() const { return *_sideRailDefault; }
    IndoorPrescriptionSettingsService &indoorPrescriptionSettings() const { return *_indoorPrescriptionSettings; }
    AccessAuditService &accessAudit() const { return *_accessAudit; }
    SyncService &sync() const { return *_sync; }
    AuthProvider &auth() const { return *_auth; }

    // The boot sequence over these services (see BootService::start); it calls into this
    // object, which must outlive its run.
    BootService::Sequence bootSequence();

private:
    void linkStores();

    std::unique_ptr<DoctorSessionHolder> _doctor;
    std::unique_ptr<UserDataIsolationService> _isolation;
    std::unique_ptr<ApiService> _api;
    std::unique_ptr<TabOrderService> _tabOrder;
    std::unique_ptr<SectionSettingsBus> _sectionSettings;
    std::unique_ptr<ClinicalListMarkerCache> _clinicalListMarkers;
    std::unique_ptr<SideRailDefaultService> _sideRailDefault;
    std::unique_ptr<IndoorPrescriptionSettingsService> _indoorPrescriptionSettings;
    std::unique_ptr<AccessAuditService> _accessAudit;
    std::unique_ptr<SyncService> _sync;
    std::unique_ptr<SignInSteps> _signIn;
    std::unique_ptr<AuthProvider> _auth;
};

} // namespace orvanta

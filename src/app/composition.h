#pragma once
// The composition root: builds every process-wide service once, in dependency order, passing
// each what it needs, and owns them; they are destroyed in reverse order. It is the only place
// that knows the whole graph. Start-up and the application object take what they need from it.
//
// Event loop thread only; build it after the QApplication.

#include "providers/prescription_ui_template_provider.h"
#include "services/startup/boot_service.h"
#include "services/sync/detached_runs.h"

#include <QString>

#include <memory>

namespace hoardex {
class HoardexImpl;
}

namespace orvanta {

class AccessAuditService;
class ActivePrescriptionProvider;
class AiJobProvider;
class ApiService;
class AppointmentDatabaseService;
class AuthProvider;
class AuthV2Service;
class BanglaInputProvider;
class ConnectivityService;
class NetworkConnectivity;
class DeepLinkService;
class OnlineModeService;
class PatientConflictStore;
class RxAttachmentService;
class SyncPokeService;
class ClinicalFieldMemory;
class ClinicalListMarkerCache;
class DatabaseClearService;
class DoctorDefaultReconstructionService;
class DraftService;
class DoctorSessionHolder;
class EncryptionKeyManager;
class FollowUpQueryService;
class IndoorPrescriptionSettingsService;
class LoginImageService;
class MedicineAdviceService;
class MedicineMemory;
class MedicineLineMemory;
class ProtocolStore;
class OptionMemoryService;
class VaccineHistoryService;
class AdviceTranslationService;
class MedicineDatabaseService;
class DrugEnrichmentOrchestrator;
class GeminiMedicineService;
class OrvantaAiClient;
class OrvantaAiService;
class NotificationService;
class OfflineAuthService;
class PatientDatabaseService;
class PatientFollowUpService;
class PatientService;
class Preferences;
class PrescriptionDatabaseService;
class PrescriptionPrinting;
class PrescriptionTemplateService;
class PrescriptionTypeService;
class PrescriptionVersionService;
class ReferenceManufacturerService;
class SafeHoardex;
class SectionSettingsBus;
class ClinicalSectionDisplayProvider;
class PrescriptionSectionStyleBus;
class PrescriptionSectionStyleService;
class SecureKeyStore;
class SessionAuditService;
class SideRailDefaultService;
class SignInSteps;
class SyncService;
class TabOrderService;
class UpdateService;
class UserDataIsolationService;

class Composition
{
public:
    struct Options
    {
        // Null: the system keychain.
        std::shared_ptr<SecureKeyStore> keychain;
        // Outlives the composition; null: the preferences file of this user.
        Preferences *preferences = nullptr;
    };
    Composition();
    explicit Composition(Options options);
    ~Composition();
    Composition(const Composition &) = delete;
    Composition &operator=(const Composition &) = delete;

    // The record-store folder (the application-support folder).
    const QString &storeFolder() const { return _storeFolder; }

    Preferences &preferences() const;
    SecureKeyStore &keychain() const;
    DoctorSessionHolder &doctor() const { return *_doctor; }
    BootService &boot() const { return *_boot; }
    DeepLinkService &deepLinks() const { return *_deepLinks; }
    BanglaInputProvider &banglaInput() const { return *_banglaInput; }
    OnlineModeService &onlineMode() const { return *_onlineMode; }
    ConnectivityService &connectivity() const { return *_connectivity; }
    // Whether the backend can be reached now (a shared, cached probe).
    NetworkConnectivity &reachability() const { return *_reachability; }
    SyncPokeService &poke() const { return *_poke; }
    PatientConflictStore &conflicts() const { return *_conflicts; }
    RxAttachmentService &attachments() const { return *_attachments; }
    hoardex::HoardexImpl &engine() const { return *_engine; }
    SafeHoardex &opener() const { return *_opener; }
    EncryptionKeyManager &keys() const { return *_keys; }
    UserDataIsolationService &isolation() const { return *_isolation; }
    ApiService &api() const { return *_api; }
    TabOrderService &tabOrder() const { return *_tabOrder; }
    SectionSettingsBus &sectionSettings() const { return *_sectionSettings; }
    ClinicalListMarkerCache &clinicalListMarkers() const { return *_clinicalListMarkers; }
    // Section titles and hints (all doctors), and each section's style (per doctor) with the
    // notifier its changes are announced on.
    ClinicalSectionDisplayProvider &sectionDisplay() const { return *_sectionDisplay; }
    PrescriptionSectionStyleBus &sectionStyleBus() const { return *_sectionStyleBus; }
    PrescriptionSectionStyleService &sectionStyles() const { return *_sectionStyles; }
    SideRailDefaultService &sideRailDefault() const { return *_sideRailDefault; }
    IndoorPrescriptionSettingsService &indoorPrescriptionSettings() const { return *_indoorPrescriptionSettings; }
    PrescriptionDatabaseService &prescriptions() const { return *_prescriptions; }
    PatientDatabaseService &patients() const { return *_patients; }
    AppointmentDatabaseService &appointments() const { return *_appointments; }
    MedicineAdviceService &medicineAdvice() const { return *_advice; }
    MedicineMemory &medicineMemory() const { return *_medicineMemory; }
    MedicineLineMemory &medicineLineMemory() const { return *_medicineLineMemory; }
    ProtocolStore &protocolStore() const { return *_protocols; }
    OptionMemoryService &optionMemory() const { return *_optionMemory; }
    VaccineHistoryService &vaccineHistory() const { return *_vaccineHistory; }
    AdviceTranslationService &adviceTranslation() const { return *_adviceTranslation; }
    PrescriptionTemplateService &templates() const { return *_templates; }
    PrescriptionVersionService &versions() const { return *_versions; }
    DraftService &drafts() const { return *_drafts; }
    PatientFollowUpService &patientFollowUps() const { return *_patientFollowUps; }
    PrescriptionTypeService &prescriptionType() const { return *_prescriptionType; }
    ClinicalFieldMemory &clinicalFieldMemory() const { return *_fieldMemory; }
    FollowUpQueryService &followUps() const { return *_followUps; }
    ReferenceManufacturerService &referenceManufacturers() const { return *_manufacturers; }
    MedicineDatabaseService &medicines() const { return *_medicines; }
    // Quick enrich of one drug from the drug source ("DRUG_SOURCE_URL"), and AI medicine
    // suggestions through the managed AI.
    DrugEnrichmentOrchestrator &drugEnrichment() const { return *_drugEnrichment; }
    GeminiMedicineService &aiMedicines() const { return *_aiMedicines; }
    // The managed AI backend's client (the doctor's credit balance).
    OrvantaAiService &managedAi() const;
    AccessAuditService &accessAudit() const { return *_accessAudit; }
    SessionAuditService &sessionAudit() const { return *_sessionAudit; }
    OfflineAuthService &offlineAuth() const { return *_offline; }
    PatientService &patientRegister() const { return *_patientRegister; }
    SyncService &sync() const { return *_sync; }
    DatabaseClearService &clearing() const { return *_clearing; }
    AuthProvider &auth() const { return *_auth; }
    UpdateService &updates() const { return *_updates; }
    LoginImageService &loginImage() const { return *_loginImage; }
    NotificationService &notifications() const { return *_notifications; }
    // The workspace template read at start-up, for the template holders.
    PreloadedUiTemplate &uiTemplate() { return _uiTemplate; }
    // Shared with the dialogs that end sessions: a request in flight keeps it.
    const std::shared_ptr<AuthV2Service> &sessions() const { return _sessions; }
    // The print pipeline of Save & Print and Send SMS.
    PrescriptionPrinting &printing() const { return *_printing; }
    // The prescription being written, mirrored for side panels and AI features; the open
    // workspace writes it and clears it when it closes.
    ActivePrescriptionProvider &activePrescription() const { return *_activeRx; }
    // The background AI jobs and the openers the open workspace registers for their results.
    AiJobProvider &aiJobs() const { return *_aiJobs; }

    // The boot sequence over these services (see BootService::start); it calls into this
    // object, which must outlive its run.
    BootService::Sequence bootSequence();

private:
    void buildStores();
    void buildSync();
    void buildSignIn();
    void buildMedicineMemory();

    QString _storeFolder;
    std::shared_ptr<SecureKeyStore> _keychain;
    std::unique_ptr<Preferences> _ownPreferences;
    Preferences *_preferences;
    std::unique_ptr<DoctorSessionHolder> _doctor;
    std::unique_ptr<ApiService> _api;
    std::unique_ptr<UpdateService> _updates;
    std::unique_ptr<LoginImageService> _loginImage;
    std::unique_ptr<NotificationService> _notifications;
    PreloadedUiTemplate _uiTemplate;
    std::unique_ptr<BootService> _boot;
    std::unique_ptr<DeepLinkService> _deepLinks;
    std::unique_ptr<BanglaInputProvider> _banglaInput;
    std::unique_ptr<OnlineModeService> _onlineMode;
    std::unique_ptr<ConnectivityService> _connectivity;
    std::unique_ptr<NetworkConnectivity> _reachability;
    std::unique_ptr<SyncPokeService> _poke;
    std::unique_ptr<PatientConflictStore> _conflicts;
    std::unique_ptr<RxAttachmentService> _attachments;
    std::unique_ptr<hoardex::HoardexImpl> _engine;
    std::unique_ptr<SafeHoardex> _opener;
    std::unique_ptr<EncryptionKeyManager> _keys;
    std::unique_ptr<UserDataIsolationService> _isolation;
    std::unique_ptr<TabOrderService> _tabOrder;
    std::unique_ptr<SectionSettingsBus> _sectionSettings;
    std::unique_ptr<ClinicalListMarkerCache> _clinicalListMarkers;
    std::unique_ptr<ClinicalSectionDisplayProvider> _sectionDisplay;
    std::unique_ptr<PrescriptionSectionStyleBus> _sectionStyleBus;
    std::unique_ptr<PrescriptionSectionStyleService> _sectionStyles;
    std::unique_ptr<SideRailDefaultService> _sideRailDefault;
    std::unique_ptr<IndoorPrescriptionSettingsService> _indoorPrescriptionSettings;
    std::unique_ptr<PrescriptionVersionService> _versions;
    std::unique_ptr<PrescriptionDatabaseService> _prescriptions;
    std::unique_ptr<PatientDatabaseService> _patients;
    std::unique_ptr<AppointmentDatabaseService> _appointments;
    std::unique_ptr<MedicineAdviceService> _advice;
    std::unique_ptr<MedicineMemory> _medicineMemory;
    std::unique_ptr<MedicineLineMemory> _medicineLineMemory;
    std::unique_ptr<ProtocolStore> _protocols;
    std::unique_ptr<OptionMemoryService> _optionMemory;
    std::unique_ptr<VaccineHistoryService> _vaccineHistory;
    std::unique_ptr<AdviceTranslationService> _adviceTranslation;
    // Fills the doctor's generic overrides from his stored prescriptions after each prescription sync.
    std::unique_ptr<DoctorDefaultReconstructionService> _reconstruction;
    DetachedRuns _reconstructionRuns;
    std::unique_ptr<PrescriptionTemplateService> _templates;
    std::unique_ptr<DraftService> _drafts;
    std::unique_ptr<PatientFollowUpService> _patientFollowUps;
    std::unique_ptr<PrescriptionTypeService> _prescriptionType;
    std::unique_ptr<ClinicalFieldMemory> _fieldMemory;
    std::unique_ptr<FollowUpQueryService> _followUps;
    std::unique_ptr<ReferenceManufacturerService> _manufacturers;
    std::unique_ptr<MedicineDatabaseService> _medicines;
    std::unique_ptr<DrugEnrichmentOrchestrator> _drugEnrichment;
    std::unique_ptr<GeminiMedicineService> _aiMedicines;
    std::unique_ptr<OrvantaAiClient> _managedAi;
    std::unique_ptr<AccessAuditService> _accessAudit;
    std::unique_ptr<SessionAuditService> _sessionAudit;
    std::unique_ptr<OfflineAuthService> _offline;
    std::unique_ptr<PatientService> _patientRegister;
    std::unique_ptr<SyncService> _sync;
    std::unique_ptr<DatabaseClearService> _clearing;
    std::unique_ptr<SignInSteps> _signIn;
    std::unique_ptr<AuthProvider> _auth;
    std::shared_ptr<AuthV2Service> _sessions;
    std::unique_ptr<PrescriptionPrinting> _printing;
    std::unique_ptr<ActivePrescriptionProvider> _activeRx;
    std::unique_ptr<AiJobProvider> _aiJobs;
};

} // namespace orvanta

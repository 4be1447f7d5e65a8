#include "app/composition.h"

#include "app/prescription_printing.h"

#include "hoardex/hoardex.h"
#include "providers/active_prescription_provider.h"
#include "providers/ai_job_provider.h"
#include "services/api/api_service.h"
#include "services/api/network_connectivity.h"
#include "services/audit/access_audit_service.h"
#include "services/auth/auth_provider.h"
#include "services/auth/auth_v2_service.h"
#include "services/auth/offline_auth_service.h"
#include "services/auth/session_audit_service.h"
#include "services/auth/sign_in_steps.h"
#include "services/clinical/clinical_field_memory.h"
#include "services/clinical/follow_up_query_service.h"
#include "services/clinical/tab_order_service.h"
#include "services/config/app_folders.h"
#include "services/config/encryption_key_manager.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"
#include "services/config/user_data_isolation_service.h"
#include "services/database/appointment_database_service.h"
#include "services/database/database_clear_service.h"
#include "services/database/medicine_database_service.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
#include "services/medicine/medicine_advice_service.h"
#include "services/notifications/notification_service.h"
#include "services/config/env_config.h"
#include "services/medicine/doctor_default_reconstruction_service.h"
#include "services/medicine/medicine_line_memory.h"
#include "services/medicine/medicine_memory.h"
#include "services/medicine/option_memory_service.h"
#include "services/medicine/protocol_store.h"
#include "utils/asset_bundle.h"
#include "services/patient/patient_service.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/patient_follow_up_service.h"
#include "services/prescription/prescription_template_service.h"
#include "services/prescription/prescription_type_service.h"
#include "services/prescription/prescription_version_service.h"
#include "services/ai/gemini_medicine_service.h"
#include "services/ai/orvanta_ai_client.h"
#include "services/api/http_client_factory.h"
#include "services/enrichment/drug_enrichment_orchestrator.h"
#include "services/print/clinical_list_marker_cache.h"
#include "services/print/section_settings_bus.h"
#include "services/session/doctor_session_holder.h"
#include "services/settings/reference_manufacturer_service.h"
#include "services/settings/small_settings_services.h"
#include "services/startup/heavy_boot_sequence.h"
#include "services/sync/connectivity_service.h"
#include "services/sync/online_mode_service.h"
#include "services/api/rx_attachment_service.h"
#include "services/deep_link/deep_link_service.h"
#include "services/text/bangla_input_provider.h"
#include "services/advice/advice_translation_service.h"
#include "services/safety/vaccine_history_service.h"
#include "services/prescription/prescription_section_style_service.h"
#include "providers/clinical_section_display_provider.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/update/update_service.h"
#include "services/sync/patient_conflict_store.h"
#include "services/sync/sync_poke_service.h"
#include "services/sync/sync_service.h"

namespace orvanta {

Composition::Composition() : Composition(Options{}) {}

Composition::Composition(Options options)
    : _storeFolder(AppFolders::applicationSupport()),
      _keychain(options.keychain ? std::move(options.keychain) : std::make_shared<QtKeychainKeyStore>()),
      _ownPreferences(options.preferences ? nullptr : std::make_unique<Preferences>(Preferences::defaultFilePath())),
      _preferences(options.preferences ? options.preferences : _ownPreferences.get())
{
    Preferences &prefs = preferences();
    _doctor = std::make_unique<DoctorSessionHolder>();
    _api = std::make_unique<ApiService>(ApiService::Deps{prefs, keychain()});
    _updates = std::make_unique<UpdateService>(UpdateService::Deps{prefs});
    _notifications = std::make_unique<NotificationService>();
    _loginImage = std::make_unique<LoginImageService>(LoginImageService::Deps{prefs});
    _boot = std::make_unique<BootService>();
    _deepLinks = std::make_unique<DeepLinkService>();
    _banglaInput = std::make_unique<BanglaInputProvider>();
    _onlineMode = std::make_unique<OnlineModeService>(prefs);
    _connectivity = std::make_unique<ConnectivityService>();
    _reachability = std::make_unique<NetworkConnectivity>();
    _poke = std::make_unique<SyncPokeService>(SyncPokeService::Deps{*_api});
    _conflicts = std::make_unique<PatientConflictStore>();
    _attachments = std::make_unique<RxAttachmentService>(RxAttachmentService::Deps{*_api});
    _engine = std::make_unique<hoardex::HoardexImpl>();
    _engine->init(_storeFolder);
    _opener = std::make_unique<SafeHoardex>(SafeHoardex::Deps{*_engine, _storeFolder});
    _keys = std::make_unique<EncryptionKeyManager>(EncryptionKeyManager::Deps{keychain(), *_opener, _storeFolder});
    _isolation = std::make_unique<UserDataIsolationService>(UserDataIsolationService::Deps{prefs, *_doctor});
    _tabOrder = std::make_unique<TabOrderService>(TabOrderService::Deps{prefs, *_doctor, *_api});
    _sectionSettings = std::make_unique<SectionSettingsBus>();
    _clinicalListMarkers
        = std::make_unique<ClinicalListMarkerCache>(ClinicalListMarkerCache::Deps{prefs, *_doctor, *_sectionSettings});
    _sectionDisplay = std::make_unique<ClinicalSectionDisplayProvider>(prefs);
    _sectionStyleBus = std::make_unique<PrescriptionSectionStyleBus>();
    _sectionStyles = std::make_unique<PrescriptionSectionStyleService>(PrescriptionSectionStyleService::Deps{
        prefs,
        [&prefs, doctor = _doctor.get()](const QString &bare) { return DoctorScopedPrefs(prefs, *doctor).key(bare); },
        *_sectionStyleBus});
    _sideRailDefault = std::make_unique<SideRailDefaultService>(DoctorSettingsDeps{prefs, *_doctor});
    _indoorPrescriptionSettings
        = std::make_unique<IndoorPrescriptionSettingsService>(DoctorSettingsDeps{prefs, *_doctor});
    buildStores();
    buildSync();
    buildSignIn();
    _printing = std::make_unique<PrescriptionPrinting>(PrescriptionPrinting::Deps{prefs, *_doctor, *_api, *_auth});
    _activeRx = std::make_unique<ActivePrescriptionProvider>();
    _aiJobs = std::make_unique<AiJobProvider>(prefs);
}

Composition::~Composition() = default;

OrvantaAiService &Composition::managedAi() const { return *_managedAi; }

Preferences &Composition::preferences() const { return *_preferences; }

SecureKeyStore &Composition::keychain() const { return *_keychain; }

namespace {
// A box of the signed-in doctor's over the catalogue, its records' adapter registered first.
template<typename T, typename Adapter = void>
DoctorBox<T> doctorBox(SafeHoardex &opener, const char *baseName, std::function<QCoro::Task<QByteArray>()> masterKey)
{
    DoctorBox<T> box = catalogueDoctorBox<T>(opener, QString::fromLatin1(baseName), std::move(masterKey));
    if constexpr (!std::is_void_v<Adapter>) {
        // An engine that has not seen the record type yet cannot read the box.
        box.open = [open = box.open, engine = &opener.engine()](QString doctorId) {
            registerAdapterOnce<Adapter>(*engine);
            return open(std::move(doctorId));
        };
    }
    return box;
}

// While no follow-up setting is wired in, a new prescription is pre-filled with the stock phrase.
const QString kStockFollowUpPhrase = QStringLiteral("টেস্ট রিপোর্ট নিয়ে আসবেন");
} // namespace

void Composition::buildStores()
{
    // The stores reach the master key through the key manager; the patient list and analytics
    // hooks stay empty until those areas exist.
    const auto masterKey = [keys = _keys.get()]() { return keys->masterKeyBytes(); };
    const auto doctorId = [doctor = _doctor.get()] { return doctor->userId(); };
    const StoreDeps store{*_opener, *_doctor, masterKey};
    _versions = std::make_unique<PrescriptionVersionService>(PrescriptionVersionService::Deps{
        .box = doctorBox<QString>(*_opener, box_names::kPrescriptionVersions, masterKey), .doctorId = doctorId});
    PrescriptionDatabaseService::Deps prescriptions{store};
    // Every store write of a prescription adds to its amendment history; a delete drops it.
    prescriptions.recordVersion = [versions = _versions.get()](QString id, QJsonObject snapshot, QString summary) {
        return versions->recordVersion(std::move(id), std::move(snapshot), std::move(summary));
    };
    prescriptions.clearVersionHistory = [versions = _versions.get()](QString id) {
        return versions->clearHistory(std::move(id));
    };
    // The doctor given the shared prescriptions of an earlier version is the one who may take
    // its other stores (medicine groups).
    prescriptions.preIsolationAdopted = [this](QString doctorId) {
        preferences().setString(PrescriptionDatabaseService::kPreIsolationOwnerKey, doctorId);
    };
    _prescriptions = std::make_unique<PrescriptionDatabaseService>(std::move(prescriptions));
    _patients = std::make_unique<PatientDatabaseService>(PatientDatabaseService::Deps{store, *_prescriptions});
    _appointments = std::make_unique<AppointmentDatabaseService>(store);
    _advice = std::make_unique<MedicineAdviceService>(store);
    _templates = std::make_unique<PrescriptionTemplateService>(
        PrescriptionTemplateService::Deps{.box = doctorBox<PrescriptionTemplate, PrescriptionTemplateAdapter>(
                                              *_opener, box_names::kPrescriptionTemplates, masterKey),
                                          .doctorId = doctorId});
    _drafts = std::make_unique<DraftService>(
        DraftService::Deps{.box = doctorBox<QString>(*_opener, box_names::kPrescriptionDrafts, masterKey),
                           .doctorId = doctorId,
                           .followUpPhraseToApply = [] { return std::optional<QString>(kStockFollowUpPhrase); },
                           .legacyPreferences = &preferences()});
    _patientFollowUps = std::make_unique<PatientFollowUpService>(PatientFollowUpService::Deps{
        .prescriptionsForPatient =
            [prescriptions = _prescriptions.get()](const QString &displayId, const QString &internalId) {
                return prescriptions->getPrescriptionsForPatient(displayId, internalId);
            },
        .normalizePatientMap
        = [patients = _patients.get()](const QJsonObject &map) { return patients->normalizePatientMap(map); }});
    _prescriptionType = std::make_unique<PrescriptionTypeService>(PrescriptionTypeService::Deps{preferences()});
    _fieldMemory = std::make_unique<ClinicalFieldMemory>(store);
    _followUps = std::make_unique<FollowUpQueryService>(FollowUpQueryService::Deps{*_prescriptions});
    _manufacturers = std::make_unique<ReferenceManufacturerService>(ReferenceManufacturerService::Deps{*_opener});
    _medicines = std::make_unique<MedicineDatabaseService>(
        MedicineDatabaseService::Deps{*_opener, [manufacturers = _manufacturers.get()](const QString &company) {
                                          return manufacturers->isReferenceManufacturer(company);
                                      }});
    _drugEnrichment = std::make_unique<DrugEnrichmentOrchestrator>(DrugEnrichmentOrchestrator::Deps{
        HttpClientFactory::shared(), *_opener, *_medicines,
        [] { return EnvConfig::_getEnv(QStringLiteral("DRUG_SOURCE_URL"), QString()); }});
    _aiMedicines = std::make_unique<GeminiMedicineService>(
        GeminiMedicineService::Deps{*_api, [] { return EnvConfig::apiBaseUrl(); }});
    _managedAi = std::make_unique<OrvantaAiClient>(OrvantaAiClient::Deps{*_api, {}, {}});
    _accessAudit = std::make_unique<AccessAuditService>(AccessAuditService::Deps{*_doctor, *_opener, *_keys});
    _sessionAudit = std::make_unique<SessionAuditService>(SessionAuditService::Deps{*_opener, *_keys});
    _offline = std::make_unique<OfflineAuthService>(OfflineAuthService::Deps{keychain(), *_opener});
    _patientRegister = std::make_unique<PatientService>(PatientService::Deps{*_patients, *_onlineMode, *_api});
}

void Composition::buildSync()
{
    SyncService::Deps sync;
    sync.api = _api.get();
    sync.onlineMode = _onlineMode.get();
    sync.monitor = _connectivity.get();
    sync.poke = _poke.get();
    sync.conflicts = _conflicts.get();
    sync.tabOrder = _tabOrder.get();
    sync.opener = _opener.get();
    sync.patients = _patients.get();
    sync.prescriptions = _prescriptions.get();
    sync.appointments = _appointments.get();
    sync.templates = _templates.get();
    sync.masterKey = [keys = _keys.get()]() { return keys->masterKeyBytes(); };
    sync.advice = _advice.get();
    sync.patientRegister = _patientRegister.get();
    sync.probe = [reachability = _reachability.get()] { return reachability->hasInternetConnection(); };
    sync.doctorId = [doctor = _doctor.get()] { return doctor->userId(); };
    sync.clock = &QDateTime::currentDateTime;
    _sync = std::make_unique<SyncService>(std::move(sync));
}

void Composition::buildSignIn()
{
    _clearing = std::make_unique<DatabaseClearService>(DatabaseClearService::Deps{
        *_opener, *_doctor, *_patients, *_prescriptions, *_appointments, preferences(), keychain(), *_api, *_poke});
    _signIn = std::make_unique<SignInSteps>(SignInSteps::Deps{preferences(), *_doctor, *_isolation, *_keys, *_opener,
                                                              *_patients, *_prescriptions, *_appointments, *_advice,
                                                              *_templates, *_clearing, *_sync, *_poke});
    _auth = std::make_unique<AuthProvider>(AuthProvider::Deps{*_doctor, *_offline, *_api, _signIn->hooks()});
    buildMedicineMemory();
    // Signing out everywhere records the event, blocks any restore of this session and clears
    // the doctor's data.
    _sessions = std::make_shared<AuthV2Service>(
        AuthV2Service::Deps{*_api,
                            AuthV2Service::LogoutAllHooks{
                                [audit = _sessionAudit.get()]() { return audit->_log(); },
                                [offline = _offline.get()]() { return offline->markSignedOut(); },
                                [steps = _signIn.get()]() { return steps->clearCurrentUser(); },
                                [steps = _signIn.get()]() { return steps->clearUserData(); },
                            }});
}

BootService::Sequence Composition::bootSequence()
{
    return [this](BootService &boot) {
        return heavyBootSequence(boot,
                                 HeavyBootDeps{*_doctor, *_medicines, *_prescriptions, *_appointments, *_advice,
                                               *_patients, *_templates, *_sync, *_accessAudit, *_sessionAudit,
                                               *_manufacturers, *_notifications});
    };
}

void Composition::buildMedicineMemory()
{
    MedicineMemory::Deps deps;
    deps.store.opener = _opener.get();
    deps.store.doctorId = [doctor = _doctor.get()] { return doctor->userId(); };
    deps.store.masterKey = [keys = _keys.get()]() { return keys->masterKeyBytes(); };
    deps.api = _api.get();
    deps.prefs = [this]() -> Preferences & { return preferences(); };
    deps.baseUrl = &EnvConfig::apiBaseUrl;
    deps.catalogue = [medicines = _medicines.get()] { return medicines->getAllMedicines(); };
    deps.loadGenericDefaults = [] {
        return AssetBundle::loadString(QString::fromLatin1(GenericDoseDefaultService::kDataFile));
    };
    deps.preIsolationOwner = [this] { return preferences().getString(PrescriptionDatabaseService::kPreIsolationOwnerKey); };
    _medicineMemory = std::make_unique<MedicineMemory>(std::move(deps));
    MedicineMemory *medicine = _medicineMemory.get();
    // The stores belong to the doctor: they open, and sync, after each sign-in.
    _auth->registerRefresh(QStringLiteral("Medicine memory"), AuthProvider::RefreshKind::EverySignIn,
                           [medicine] { return medicine->syncOnSignIn(); });
    _clearing->registerOperation(DatabaseClearService::kDoseMemory,
                                 [medicine] { return medicine->doseSync().clearAllOnLogout(); });
    _clearing->registerOperation(DatabaseClearService::kCustomMedicines,
                                 [medicine] { return medicine->customSync().clearAllOnLogout(); });
    _reconstruction = std::make_unique<DoctorDefaultReconstructionService>(DoctorDefaultReconstructionService::Deps{
        medicine->generics(), [prescriptions = _prescriptions.get()] { return prescriptions->getAllPrescriptions(); }});
    QObject::connect(_sync.get(), &SyncService::prescriptionsSynced, _sync.get(), [this] {
        _reconstructionRuns.start([](DoctorDefaultReconstructionService *r) -> QCoro::Task<void> {
            co_await r->reconstructFromLocalBox();
        }(_reconstruction.get()));
    });
    _clearing->registerOperation(DatabaseClearService::kMedicineGroupsForget, [medicine]() -> QCoro::Task<void> {
        medicine->groups().reset();
        co_return;
    });
    // What every medicine line editor shares: its memory rules and the doctor's protocols.
    _medicineLineMemory = std::make_unique<MedicineLineMemory>(MedicineLineMemory::Deps{
        medicine->doses(), medicine->derived(), medicine->generics(), medicine->resolver(), medicine->combinations(),
        *_advice});
    _protocols = std::make_unique<ProtocolStore>(ProtocolStore::Deps{preferences(), *_doctor});
    _optionMemory = std::make_unique<OptionMemoryService>(
        OptionMemoryService::Deps{[this]() -> Preferences & { return preferences(); }});
    // The medicine list's safety strip reads the vaccine history synchronously: it opens with
    // the doctor's stores.
    MedicineStoreDeps store;
    store.opener = _opener.get();
    store.doctorId = [doctor = _doctor.get()] { return doctor->userId(); };
    store.masterKey = [keys = _keys.get()]() { return keys->masterKeyBytes(); };
    _vaccineHistory = std::make_unique<VaccineHistoryService>(std::move(store));
    _auth->registerRefresh(QStringLiteral("Vaccine history"), AuthProvider::RefreshKind::EverySignIn,
                           [history = _vaccineHistory.get()]() -> QCoro::Task<void> { co_await history->open(); });
    // No translation route exists yet: translating says it could not.
    _adviceTranslation = std::make_unique<AdviceTranslationService>(AdviceTranslationService::Deps{preferences(), nullptr});
}

} // namespace orvanta

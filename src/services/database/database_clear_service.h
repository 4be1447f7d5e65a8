#pragma once
// Empties the local stores: clearUserDataOnly at sign-out (the next doctor on this machine
// starts without the previous doctor's patients, prescriptions, appointments and catalogue
// customisations), clearAllData for the full reset offered in the settings.
//
// Both run one ordered pass over the databases. Each step catches its own failure, logs it
// with the step's text and lets the pass go on. The pass touches nothing without a signed-in
// doctor: the per-user names would otherwise point at the shared base boxes. It ends by
// removing whatever of the doctor's patient, prescription, appointment and sync boxes is still
// on disk (files of boxes nobody opened, copies the safe opener set aside), so that no patient
// data of a signed-out doctor stays behind.
//
// Services of other areas clear their own data: each registers its operation under one of
// the names below at start-up, and the pass calls it in its place. An operation nobody
// registered has nothing to clear yet and is skipped.
//
// One per process, owned by the composition root; call on the event loop.

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace orvanta {

class ApiService;
class AppointmentDatabaseService;
class DoctorSessionHolder;
class PatientDatabaseService;
class Preferences;
class PrescriptionDatabaseService;
class SafeHoardex;
class SecureKeyStore;
class SyncPokeService;

class DatabaseClearService
{
public:
    using Operation = std::function<QCoro::Task<void>()>;

    struct Deps
    {
        SafeHoardex &opener;
        const DoctorSessionHolder &doctor;
        PatientDatabaseService &patients;
        PrescriptionDatabaseService &prescriptions;
        AppointmentDatabaseService &appointments;
        Preferences &prefs;
        SecureKeyStore &keychain;
        // The REST client, whose token goes.
        ApiService &api;
        // The change-notification socket, stopped first.
        SyncPokeService &poke;
    };
    explicit DatabaseClearService(Deps deps);

    // Operations of other services, in the order the pass runs them.
    static inline const QString kPrescriptionsClearAll = QStringLiteral("PrescriptionDatabaseService.clearAll");
    static inline const QString kMedicineGroupsForget = QStringLiteral("MedicineGroupService.reset");
    static inline const QString kReferralCustomDoctors = QStringLiteral("ReferralDatabaseService.clearCustomDoctors");
    static inline const QString kChiefComplaints = QStringLiteral("ChiefComplaintSyncService.clearAllOnLogout");
    static inline const QString kDiagnoses = QStringLiteral("DiagnosisSyncService.clearAllOnLogout");
    static inline const QString kInvestigations = QStringLiteral("InvestigationSyncService.clearAllOnLogout");
    static inline const QString kExaminations = QStringLiteral("ExaminationSyncService.clearAllOnLogout");
    static inline const QString kMedicalAdvice = QStringLiteral("MedicalAdviceSyncService.clearAllOnLogout");
    static inline const QString kComorbidities = QStringLiteral("ComorbiditySyncService.clearAllOnLogout");
    static inline const QString kTreatmentPlans = QStringLiteral("TreatmentPlanSyncService.clearAllOnLogout");
    static inline const QString kSurgicalPlans = QStringLiteral("SurgicalPlanSyncService.clearAllOnLogout");
    static inline const QString kOtNoteProcedures = QStringLiteral("OtNoteProcedureSyncService.clearAllOnLogout");
    static inline const QString kRiskFactors = QStringLiteral("RiskFactorSyncService.clearAllOnLogout");
    static inline const QString kHistory = QStringLiteral("HistorySyncService.clearAllOnLogout");
    static inline const QString kFollowUp = QStringLiteral("FollowUpSyncService.clearAllOnLogout");
    static inline const QString kReferTo = QStringLiteral("ReferToSyncService.clearAllOnLogout");
    static inline const QString kDoseMemory = QStringLiteral("DoseMemorySyncService.clearAllOnLogout");
    static inline const QString kCustomMedicines = QStringLiteral("CustomMedicineSyncService.clearAllOnLogout");
    static inline const QString kAnalytics = QStringLiteral("AnalyticsService.clearAll");
    static inline const QString kResearchPreload = QStringLiteral("ResearchDataService.forgetPreloaded");
    static inline const QString kMail = QStringLiteral("MailService.clearOnLogout");

    // The keychain entries the clearing deletes.
    static inline const QString kScrivetLastSyncKey = QStringLiteral("scrivet_last_sync_ts");
    static inline const QString kCachedCredentialsKey = QStringLiteral("cached_credentials_key");
    // The one preference a full reset keeps.
    static inline const QString kCustomLoginImageKey = QStringLiteral("custom_login_image_path");

    // Replaces any earlier registration of the name.
    void registerOperation(const QString &name, Operation operation);

    // Stops the change socket, runs the pass, then forgets the bearer token and removes the
    // preferences "user_data" and "last_sync_time". Only a failure of those last removals
    // reaches the caller (logged as "Error during user data clear: ").
    QCoro::Task<void> clearUserDataOnly();
    // Stops the change socket, runs the pass, clears every preference but the custom login
    // picture, deletes the offline sign-in key and the program's cache files. A failure that
    // escapes is logged as "Error during data clear: " and reaches the caller.
    QCoro::Task<void> clearAllData();

    // The program's own folder inside the system's temporary folder; the only temporary
    // files the reset deletes. Empty when the platform gives no temporary folder.
    static QString programTempFolder();

    QCoro::Task<void> _clearDatabases();
    QCoro::Task<void> _clearPreferences();
    static QCoro::Task<void> _clearCacheFiles();
    // Empties (open) or deletes (not open) the doctor's patient, prescription, appointment and
    // sync boxes and removes their set-aside copies.
    QCoro::Task<void> _removeLeftoverUserStores(QString userId);

private:
    QCoro::Task<void> _runOperation(QString name);
    QCoro::Task<void> _runInOrder(QStringList names);
    QCoro::Task<void> _clearPatients();
    QCoro::Task<void> _clearPrescriptions();
    QCoro::Task<void> _clearAppointments();
    QCoro::Task<void> _clearScrivet();

    Deps _deps;
    QHash<QString, Operation> _operations;
};

} // namespace orvanta

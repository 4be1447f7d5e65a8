#pragma once
// What signing a doctor in and out does beyond the sign-in state holder: obtain the master
// key, start his session, bring his preferences over, open his stores, bind the sync to him;
// stop the sync, count his unsent work, clear his data and the key when nothing else needs it
// when he leaves. The composition root gives these to the AuthProvider.

#include "services/auth/auth_provider.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace orvanta {

class AppointmentDatabaseService;
class DatabaseClearService;
class DoctorSessionHolder;
class EncryptionKeyManager;
class MedicineAdviceService;
class PatientDatabaseService;
class Preferences;
class PrescriptionDatabaseService;
class PrescriptionTemplateService;
class SafeHoardex;
class SyncPokeService;
class SyncService;
class UserDataIsolationService;

class SignInSteps
{
public:
    struct Deps
    {
        Preferences &prefs;
        DoctorSessionHolder &doctor;
        UserDataIsolationService &isolation;
        EncryptionKeyManager &keys;
        SafeHoardex &opener;
        PatientDatabaseService &patients;
        PrescriptionDatabaseService &prescriptions;
        AppointmentDatabaseService &appointments;
        MedicineAdviceService &advice;
        PrescriptionTemplateService &templates;
        DatabaseClearService &clearing;
        SyncService &sync;
        SyncPokeService &poke;
    };
    explicit SignInSteps(Deps deps);

    // The steps as the provider's hooks; they call into this object, which must outlive them.
    AuthProvider::Hooks hooks();

    // Obtains the master key; says what the doctor must be told.
    QCoro::Task<AuthProvider::KeyNotice> prepareMasterKey();
    // Per-user set-up for a doctor: his session, his preferences, his stores (the stores stay
    // closed while the master key is unavailable). A store that fails to open is logged and the
    // doctor still gets in.
    QCoro::Task<void> perUserSetup(QString userId);
    // The socket first: it must not start a delta sync while the timers wind down.
    QCoro::Task<void> stopSync();
    QCoro::Task<PendingUploads> countPendingUploads();
    QCoro::Task<void> clearCurrentUser();
    QCoro::Task<void> clearUserData();
    QCoro::Task<void> wipeMasterKey();
    // Per-user boxes of a doctor other than `userId` (of anyone when empty) are in the store
    // folder.
    bool otherDoctorsDataOnDisk(const QString &userId) const;
    static bool otherDoctorsDataIn(const std::optional<QString> &folder, const QString &userId);

private:
    Deps _deps;
};

} // namespace orvanta

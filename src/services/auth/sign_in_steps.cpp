#include "services/auth/sign_in_steps.h"

#include "models/investigation/investigation_result.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/config/encryption_key_manager.h"
#include "services/config/user_data_isolation_service.h"
#include "services/database/appointment_database_service.h"
#include "services/database/box_catalogue.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/medicine/medicine_advice_service.h"
#include "services/prescription/prescription_template_service.h"
#include "services/session/doctor_session_holder.h"
#include "services/sync/sync_poke_service.h"
#include "services/sync/sync_service.h"

#include <QDebug>

namespace orvanta {

SignInSteps::SignInSteps(Deps deps) : _deps(deps) {}

AuthProvider::Hooks SignInSteps::hooks()
{
    AuthProvider::Hooks hooks;
    hooks.perUserSetup = [this](QString userId) { return perUserSetup(std::move(userId)); };
    hooks.stopSync = [this]() { return stopSync(); };
    hooks.countPendingUploads = [this]() { return countPendingUploads(); };
    hooks.clearCurrentUser = [this]() { return clearCurrentUser(); };
    return hooks;
}

QCoro::Task<void> SignInSteps::perUserSetup(QString userId)
{
    co_await _deps.isolation.setCurrentUser(userId);
    const DoctorSessionPtr session = _deps.doctor.current();
    co_await DoctorScopedPrefs(_deps.prefs, session).migrateLegacy();
    // Without the master key the doctor's stores stay closed; AuthProvider::keyNotice tells him.
    if (EncryptionKeyManager::keyUnavailable())
        co_return;
    co_await PrescriptionDatabaseService::reopenForCurrentUser();
    co_await UserDataIsolationService::migrateOldDataToUserStorage(userId);
    try {
        co_await _deps.sync.adoptSignedInDoctor(userId);
    } catch (const std::exception &e) {
        qWarning().noquote() << "AuthProvider: sync positions not checked: " + QString::fromUtf8(e.what());
    }
    // The doctor's own stores: at start-up nobody was signed in yet, so they open now.
    const QList<QPair<const char *, QCoro::Task<void> (*)()>> stores{
        {"appointments", &AppointmentDatabaseService::init},
        {"medicine advice", &MedicineAdviceService::init},
        {"templates", &PrescriptionTemplateService::init},
        {"patients", &PatientDatabaseService::init},
    };
    for (const auto &[name, open] : stores) {
        try {
            co_await open();
        } catch (const std::exception &e) {
            qWarning().noquote() << QStringLiteral("AuthProvider: the %1 store did not open: ").arg(QLatin1String(name))
                    + QString::fromUtf8(e.what());
        }
    }
}

QCoro::Task<void> SignInSteps::stopSync()
{
    co_await _deps.poke.stop();
    co_await _deps.sync.stop();
}

QCoro::Task<PendingUploads> SignInSteps::countPendingUploads()
{
    const DoctorSessionPtr session = _deps.doctor.current();
    PendingUploads pending;
    try {
        pending.prescriptions = co_await _deps.sync.getPendingSyncCount();
    } catch (const std::exception &e) {
        qWarning().noquote() << "AuthProvider: pending prescriptions not counted: " + QString::fromUtf8(e.what());
        pending.unknown = true;
    }
    try {
        pending.patients = int(PatientDatabaseService::getUnsyncedPatients().size());
    } catch (const std::exception &e) {
        qWarning().noquote() << "AuthProvider: pending patients not counted: " + QString::fromUtf8(e.what());
        pending.unknown = true;
    }
    try {
        const QString name = BoxCatalogue::nameFor(QString::fromLatin1(box_names::kInvestigationResults),
                                                   session ? std::optional(session->userId()) : std::nullopt);
        hoardex::HoardexImpl &engine = SafeHoardex::engine();
        if (engine.isBoxOpen(name)) {
            for (const auto &result : engine.box<InvestigationResult>(name)->values()) {
                if (result
                    && (result->syncStatusWire == InvestigationResult::kPendingSync
                        || result->syncStatusWire == InvestigationResult::kSyncFailed))
                    ++pending.results;
            }
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "AuthProvider: pending results not counted: " + QString::fromUtf8(e.what());
        pending.unknown = true;
    }
    co_return pending;
}

QCoro::Task<void> SignInSteps::clearCurrentUser() { co_await _deps.isolation.setCurrentUser(std::nullopt); }

} // namespace orvanta

#include "services/auth/sign_in_steps.h"

#include "models/investigation/investigation_result.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/config/encryption_key_manager.h"
#include "services/config/user_data_isolation_service.h"
#include "services/database/appointment_database_service.h"
#include "services/database/box_catalogue.h"
#include "services/database/database_clear_service.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/medicine/medicine_advice_service.h"
#include "services/prescription/prescription_template_service.h"
#include "services/session/doctor_session_holder.h"
#include "services/sync/sync_poke_service.h"
#include "services/sync/sync_service.h"

#include <QDebug>
#include <QDir>

namespace orvanta {

namespace {

// A store that fails to open is logged and the doctor still gets in (its screens say it is
// empty). The opening is started by the caller; its failure is kept in the task.
QCoro::Task<void> openLogged(QString name, QCoro::Task<void> opening)
{
    try {
        co_await opening;
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("AuthProvider: the %1 store did not open: ").arg(name)
                + QString::fromUtf8(e.what());
    }
}

} // namespace

SignInSteps::SignInSteps(Deps deps) : _deps(deps) {}

AuthProvider::Hooks SignInSteps::hooks()
{
    AuthProvider::Hooks hooks;
    hooks.prepareMasterKey = [this]() { return prepareMasterKey(); };
    hooks.perUserSetup = [this](QString userId) { return perUserSetup(std::move(userId)); };
    hooks.stopSync = [this]() { return stopSync(); };
    hooks.countPendingUploads = [this]() { return countPendingUploads(); };
    hooks.clearUserData = [this]() { return clearUserData(); };
    hooks.clearCurrentUser = [this]() { return clearCurrentUser(); };
    hooks.wipeMasterKey = [this]() { return wipeMasterKey(); };
    hooks.otherDoctorsDataOnDisk = [this](QString userId) { return otherDoctorsDataOnDisk(userId); };
    return hooks;
}

QCoro::Task<AuthProvider::KeyNotice> SignInSteps::prepareMasterKey()
{
    co_await _deps.keys.getOrCreateKey();
    if (_deps.keys.keyUnavailable())
        co_return AuthProvider::KeyNotice::storesLocked;
    if (_deps.keys.keyReplacedOverData())
        co_return AuthProvider::KeyNotice::keyRegenerated;
    co_return AuthProvider::KeyNotice::none;
}

QCoro::Task<void> SignInSteps::perUserSetup(QString userId)
{
    co_await _deps.isolation.setCurrentUser(userId);
    const DoctorSessionPtr session = _deps.doctor.current();
    const DoctorScopedPrefs prefs(_deps.prefs, session);
    co_await prefs.migrateLegacy();
    // Without the master key the doctor's stores stay closed; AuthProvider::keyNotice tells him.
    if (_deps.keys.keyUnavailable())
        co_return;
    co_await _deps.prescriptions.reopenForCurrentUser();
    co_await UserDataIsolationService::migrateOldDataToUserStorage(userId);
    try {
        co_await _deps.sync.adoptSignedInDoctor(userId);
    } catch (const std::exception &e) {
        qWarning().noquote() << "AuthProvider: sync positions not checked: " + QString::fromUtf8(e.what());
    }
    // The doctor's own stores: at start-up nobody was signed in yet, so they open now.
    auto appointments = openLogged(QStringLiteral("appointments"), _deps.appointments.init());
    co_await appointments;
    auto advice = openLogged(QStringLiteral("medicine advice"), _deps.advice.init());
    co_await advice;
    auto templates = openLogged(QStringLiteral("templates"), _deps.templates.init());
    co_await templates;
    auto patients = openLogged(QStringLiteral("patients"), _deps.patients.init());
    co_await patients;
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
        pending.patients = int(_deps.patients.getUnsyncedPatients().size());
    } catch (const std::exception &e) {
        qWarning().noquote() << "AuthProvider: pending patients not counted: " + QString::fromUtf8(e.what());
        pending.unknown = true;
    }
    try {
        const QString name = BoxCatalogue::nameFor(QString::fromLatin1(box_names::kInvestigationResults),
                                                   session ? std::optional(session->userId()) : std::nullopt);
        hoardex::HoardexImpl &engine = _deps.opener.engine();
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

QCoro::Task<void> SignInSteps::clearUserData() { co_await _deps.clearing.clearUserDataOnly(); }

QCoro::Task<void> SignInSteps::wipeMasterKey() { co_await _deps.keys.wipeKeyFromKeychain(); }

bool SignInSteps::otherDoctorsDataOnDisk(const QString &userId) const
{
    return otherDoctorsDataIn(_deps.opener.homePath(), userId);
}

// Per-user boxes of a doctor other than `userId` (of anyone when empty) in the store folder.
bool SignInSteps::otherDoctorsDataIn(const std::optional<QString> &home, const QString &userId)
{
    if (!home)
        return false;
    // The per-user tail of this doctor's names ("_user_42"); pin boxes end in the id itself.
    const QString ownTail
        = userId.isEmpty() ? QString() : BoxCatalogue::perUserBoxName(QStringLiteral("x"), userId).mid(1);
    const QString ownPins
        = userId.isEmpty() ? QString() : BoxCatalogue::pinnedInvestigationsBoxName(userId).value_or(QString());
    const QStringList files = QDir(*home).entryList({QStringLiteral("*.hoardex")}, QDir::Files);
    for (const QString &file : files) {
        const QString stem = file.left(file.size() - int(qstrlen(".hoardex")));
        const bool perUser = stem.contains(QLatin1String("_user_"))
            || stem.startsWith(QLatin1String(box_names::kPinnedInvestigationsPrefix))
            || stem.startsWith(QLatin1String(box_names::kHiddenDefaultInvestigationsPrefix));
        if (!perUser)
            continue;
        if (!userId.isEmpty()) {
            const qsizetype cut = stem.indexOf(QLatin1String(".locked-")) >= 0 ? stem.indexOf(QLatin1String(".locked-"))
                : stem.indexOf(QLatin1String(".corrupt-")) >= 0 ? stem.indexOf(QLatin1String(".corrupt-"))
                                                                : stem.size();
            const QString name = stem.left(cut);
            const QString pinTail = ownPins.mid(int(qstrlen(box_names::kPinnedInvestigationsPrefix)));
            if (name.endsWith(ownTail) || (!pinTail.isEmpty() && name.endsWith(QLatin1Char('_') + pinTail)))
                continue;
        }
        return true;
    }
    return false;
}

} // namespace orvanta

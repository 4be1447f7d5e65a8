#include "services/database/database_clear_service.h"

#include "services/api/api_service.h"
#include "services/config/app_folders.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"
#include "services/database/appointment_database_service.h"
#include "services/database/box_catalogue.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
#include "services/session/doctor_session_holder.h"
#include "services/sync/sync_poke_service.h"
#include "utils/error_text.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <exception>

namespace orvanta {

namespace {

// One step of the pass, started by the caller (its failure, even one before its first wait,
// is kept in the task): the failure ends the step, is logged with the step's text, and the
// pass goes on.
QCoro::Task<void> guarded(QString failureText, QCoro::Task<void> step)
{
    std::exception_ptr failure;
    try {
        co_await step;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << failureText + errorText(failure);
}

// Removes one entry of a folder; a link is removed itself, never followed.
bool removeEntry(const QFileInfo &entry)
{
    if (entry.isSymLink() || !entry.isDir())
        return QFile::remove(entry.absoluteFilePath());
    return QDir(entry.absoluteFilePath()).removeRecursively();
}

// The doctor's boxes that hold patient records or copies of them (list rows, prescriptions
// with their versions and drafts, appointments, the sync boxes with both sides of patients
// under review); removed whatever state their services left them in.
const char *const kLeftoverBoxes[] = {
    box_names::kPatients,           box_names::kPatientListView,
    box_names::kPrescriptions,      box_names::kPrescriptionVersions,
    box_names::kPrescriptionDrafts, box_names::kAppointments,
    box_names::kAppointmentStats,   box_names::kSyncMetadata,
    box_names::kSyncSettings,
};

} // namespace

DatabaseClearService::DatabaseClearService(Deps deps) : _deps(deps) {}

void DatabaseClearService::registerOperation(const QString &name, Operation operation)
{
    _operations.insert(name, std::move(operation));
}

QCoro::Task<void> DatabaseClearService::_runOperation(QString name)
{
    const auto operation = _operations.value(name);
    if (operation)
        co_await operation();
}

QCoro::Task<void> DatabaseClearService::_runInOrder(QStringList names)
{
    for (const QString &name : names)
        co_await _runOperation(name);
}

QString DatabaseClearService::programTempFolder()
{
    const QString systemTemp = AppFolders::temporary();
    if (systemTemp.isEmpty())
        return QString();
    return QDir(systemTemp).filePath(QStringLiteral("orvanta_rx"));
}

QCoro::Task<void> DatabaseClearService::clearUserDataOnly()
{
    std::exception_ptr failure;
    try {
        // A change event during the pass would pull the doctor's patients straight back in.
        co_await _deps.poke.stop();
        co_await _clearDatabases();
        // The token lives in the keychain here; clearToken also removes the old preference.
        co_await _deps.api.clearToken();
        Preferences &prefs = _deps.prefs;
        for (const char *key : {"auth_token", "user_data", "last_sync_time"})
            if (prefs.containsKey(QString::fromLatin1(key)) && !prefs.remove(QString::fromLatin1(key)))
                throw std::runtime_error(std::string("could not remove the preference ") + key);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qWarning().noquote() << "Error during user data clear: " + errorText(failure);
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> DatabaseClearService::clearAllData()
{
    std::exception_ptr failure;
    try {
        co_await _deps.poke.stop();
        co_await _clearDatabases();
        co_await _clearPreferences();
        co_await _clearCacheFiles();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qWarning().noquote() << "Error during data clear: " + errorText(failure);
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> DatabaseClearService::_clearPatients()
{
    if (_deps.patients.isInitialized())
        co_await _deps.patients.clearAll();
}

QCoro::Task<void> DatabaseClearService::_clearPrescriptions()
{
    if (_operations.contains(kPrescriptionsClearAll)) {
        co_await _runOperation(kPrescriptionsClearAll);
        co_return;
    }
    // Fails with the store's not-initialised error when the box is not open; the
    // leftover step below still removes its file.
    auto box = _deps.prescriptions._box();
    co_await box->clear();
}

QCoro::Task<void> DatabaseClearService::_clearAppointments() { co_await _deps.appointments.clearCache(); }

QCoro::Task<void> DatabaseClearService::_clearScrivet()
{
    co_await _runOperation(kAnalytics);
    co_await _deps.keychain.remove(kScrivetLastSyncKey);
    co_await _runOperation(kResearchPreload);
}

QCoro::Task<void> DatabaseClearService::_clearDatabases()
{
    const auto user = _deps.doctor.userId();
    if (!user) {
        qWarning().noquote() << "DatabaseClearService._clearDatabases: no signed-in doctor; stores left untouched";
        co_return;
    }

    // Each step in its own statement: g++ 12 destroys temporaries inside a co_await twice.
    auto patients = guarded(QStringLiteral("Error clearing patients: "), _clearPatients());
    co_await patients;
    auto prescriptions = guarded(QStringLiteral("Error clearing prescriptions: "), _clearPrescriptions());
    co_await prescriptions;
    auto appointments = guarded(QStringLiteral("Error clearing appointments: "), _clearAppointments());
    co_await appointments;
    auto groups = guarded(QStringLiteral("Error clearing medicine groups: "), _runOperation(kMedicineGroupsForget));
    co_await groups;
    auto referrals = guarded(QStringLiteral("Error clearing referrals: "), _runOperation(kReferralCustomDoctors));
    co_await referrals;
    auto complaints
        = guarded(QStringLiteral("Error clearing chief complaint groups: "), _runOperation(kChiefComplaints));
    co_await complaints;
    auto diagnoses = guarded(QStringLiteral("Error clearing diagnosis sync: "), _runOperation(kDiagnoses));
    co_await diagnoses;
    auto investigations = guarded(QStringLiteral("Error clearing investigation sync: "),
                                  _runInOrder(QStringList{kInvestigations, kExaminations}));
    co_await investigations;
    auto advice = guarded(QStringLiteral("Error clearing medical advice sync: "), _runOperation(kMedicalAdvice));
    co_await advice;
    auto catalogs
        = guarded(QStringLiteral("Error clearing clinical catalog sync: "),
                  _runInOrder(QStringList{kComorbidities, kTreatmentPlans, kSurgicalPlans, kOtNoteProcedures,
                                          kRiskFactors, kHistory, kFollowUp, kReferTo, kDoseMemory, kCustomMedicines}));
    co_await catalogs;
    auto scrivet = guarded(QStringLiteral("Error clearing Scrivet data: "), _clearScrivet());
    co_await scrivet;
    auto mail = guarded(QStringLiteral("Error clearing mail service: "), _runOperation(kMail));
    co_await mail;
    auto leftovers
        = guarded(QStringLiteral("Error clearing leftover patient data: "), _removeLeftoverUserStores(*user));
    co_await leftovers;
}

QCoro::Task<void> DatabaseClearService::_removeLeftoverUserStores(QString userId)
{
    auto &engine = _deps.opener.engine();
    const auto home = _deps.opener.homePath();
    for (const char *base : kLeftoverBoxes) {
        const QString name = BoxCatalogue::perUserBoxName(QString::fromLatin1(base), userId).toLower();
        if (auto open = engine.getBoxWithoutCheckInternal(name); open && open->isOpen()) {
            // Open boxes stay open for their services. Cleared even when empty: removed
            // records stay in the append-only file until compaction, and clear truncates it.
            co_await open->clear();
        } else if (home) {
            co_await engine.deleteBoxFromDisk(name);
        }
        if (!home)
            continue;
        // Copies the safe opener set aside: "<box>.locked-<ms>.hoardex", "<box>.corrupt-<ms>...".
        QDir dir(*home);
        const auto entries = dir.entryInfoList({name + QStringLiteral(".locked-*"), name + QStringLiteral(".corrupt-*")},
                                               QDir::Files | QDir::System | QDir::Hidden);
        for (const QFileInfo &entry : entries)
            if (!QFile::remove(entry.absoluteFilePath()))
                qWarning().noquote() << "DatabaseClearService: could not remove" << entry.fileName();
    }
}

QCoro::Task<void> DatabaseClearService::_clearPreferences()
{
    std::exception_ptr failure;
    try {
        Preferences &prefs = _deps.prefs;
        const auto loginImage = prefs.getString(kCustomLoginImageKey);
        if (!prefs.clear())
            throw std::runtime_error("the preferences file could not be written");
        if (loginImage)
            prefs.setString(kCustomLoginImageKey, *loginImage);
        co_await _deps.keychain.remove(kCachedCredentialsKey);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << "Error clearing preferences: " + errorText(failure);
}

QCoro::Task<void> DatabaseClearService::_clearCacheFiles()
{
    try {
        const QString documents = AppFolders::documents();
        if (!documents.isEmpty()) {
            QDir cache(QDir(documents).filePath(QStringLiteral("Tarnwick")));
            if (cache.exists())
                cache.removeRecursively();
        }
        // Only our own folder: the system's temporary folder is shared with every program.
        const QString tempFolder = programTempFolder();
        int removed = 0;
        if (!tempFolder.isEmpty() && QFileInfo(tempFolder).isDir()) {
            const auto entries = QDir(tempFolder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System |
                                                                QDir::Hidden);
            for (const QFileInfo &entry : entries)
                if (removeEntry(entry))
                    ++removed;
        }
        if (removed > 0)
            qInfo().noquote() << QStringLiteral("Cleared %1 temp files/folders").arg(removed);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error clearing cache files: " + QString::fromUtf8(e.what());
    }
    co_return;
}

} // namespace orvanta

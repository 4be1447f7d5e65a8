#include "services/database/database_clear_service.h"

#include "services/api/api_service.h"
#include "services/config/app_folders.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"
#include "services/database/appointment_database_service.h"
#include "services/database/box_catalogue.h"
#include "services/database/database_links.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
#include "services/sync/sync_poke_service.h"
#include "utils/error_text.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <exception>

namespace orvanta {

namespace {

QHash<QString, DatabaseClearService::Operation> &operations()
{
    static QHash<QString, DatabaseClearService::Operation> registered;
    return registered;
}

QCoro::Task<void> runOperation(QString name)
{
    const auto operation = operations().value(name);
    if (operation)
        co_await operation();
}

// One step of the pass: its failure ends the step, is logged with the step's text, and the
// pass goes on.
QCoro::Task<void> guarded(QString failureText, std::function<QCoro::Task<void>()> step)
{
    std::exception_ptr failure;
    try {
        co_await step();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << failureText + errorText(failure);
}

QCoro::Task<void> runInOrder(QStringList names)
{
    for (const QString &name : names)
        co_await runOperation(name);
}

// Removes one entry of a folder; a link is removed itself, never followed.
bool removeEntry(const QFileInfo &entry)
{
    if (entry.isSymLink() || !entry.isDir())
        return QFile::remove(entry.absoluteFilePath());
    return QDir(entry.absoluteFilePath()).removeRecursively();
}

// The doctor's boxes that hold patient records or copies of them (list rows, prescriptions
// with their versions and drafts, appointments); removed whatever state their services left
// them in.
const char *const kLeftoverBoxes[] = {
    box_names::kPatients,           box_names::kPatientListView,
    box_names::kPrescriptions,      box_names::kPrescriptionVersions,
    box_names::kPrescriptionDrafts, box_names::kAppointments,
    box_names::kAppointmentStats,
};

} // namespace

void DatabaseClearService::registerOperation(const QString &name, Operation operation)
{
    operations().insert(name, std::move(operation));
}

void DatabaseClearService::resetForTesting()
{
    operations().clear();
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
        co_await SyncPokeService::instance().stop();
        co_await _clearDatabases();
        // The token lives in the keychain here; clearToken also removes the old preference.
        co_await ApiService().clearToken();
        auto &prefs = Preferences::instance();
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
        co_await SyncPokeService::instance().stop();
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

QCoro::Task<void> DatabaseClearService::_clearDatabases()
{
    const auto user = DatabaseLinks::userId();
    if (!user) {
        qWarning().noquote() << "DatabaseClearService._clearDatabases: no signed-in doctor; stores left untouched";
        co_return;
    }

    co_await guarded(QStringLiteral("Error clearing patients: "), []() -> QCoro::Task<void> {
        if (PatientDatabaseService::isInitialized())
            co_await PatientDatabaseService::clearAll();
    });
    co_await guarded(QStringLiteral("Error clearing prescriptions: "), []() -> QCoro::Task<void> {
        if (operations().contains(kPrescriptionsClearAll)) {
            co_await runOperation(kPrescriptionsClearAll);
            co_return;
        }
        // Fails with the store's not-initialised error when the box is not open; the
        // leftover step below still removes its file.
        auto box = PrescriptionDatabaseService::_box();
        co_await box->clear();
    });
    co_await guarded(QStringLiteral("Error clearing appointments: "),
                     []() -> QCoro::Task<void> { co_await AppointmentDatabaseService::clearCache(); });
    co_await guarded(QStringLiteral("Error clearing medicine groups: "),
                     []() -> QCoro::Task<void> { co_await runOperation(kMedicineGroupsForget); });
    co_await guarded(QStringLiteral("Error clearing referrals: "),
                     []() -> QCoro::Task<void> { co_await runOperation(kReferralCustomDoctors); });
    co_await guarded(QStringLiteral("Error clearing chief complaint groups: "),
                     []() -> QCoro::Task<void> { co_await runOperation(kChiefComplaints); });
    co_await guarded(QStringLiteral("Error clearing diagnosis sync: "),
                     []() -> QCoro::Task<void> { co_await runOperation(kDiagnoses); });
    co_await guarded(QStringLiteral("Error clearing investigation sync: "), []() -> QCoro::Task<void> {
        const QStringList names{kInvestigations, kExaminations};
        co_await runInOrder(names);
    });
    co_await guarded(QStringLiteral("Error clearing medical advice sync: "),
                     []() -> QCoro::Task<void> { co_await runOperation(kMedicalAdvice); });
    co_await guarded(QStringLiteral("Error clearing clinical catalog sync: "), []() -> QCoro::Task<void> {
        const QStringList names{kComorbidities, kTreatmentPlans, kSurgicalPlans, kOtNoteProcedures, kRiskFactors,
                                kHistory,       kFollowUp,       kReferTo,       kDoseMemory,       kCustomMedicines};
        co_await runInOrder(names);
    });
    co_await guarded(QStringLiteral("Error clearing Scrivet data: "), []() -> QCoro::Task<void> {
        co_await runOperation(kAnalytics);
        co_await SecureKeyStore::instance().remove(kScrivetLastSyncKey);
        co_await runOperation(kResearchPreload);
    });
    co_await guarded(QStringLiteral("Error clearing mail service: "),
                     []() -> QCoro::Task<void> { co_await runOperation(kMail); });
    const QString userId = *user;
    // Its own statement, and the step no coroutine of its own: g++ 12 destroys a capturing
    // temporary inside co_await twice, one reference of the doctor's id too many.
    auto leftovers = guarded(QStringLiteral("Error clearing leftover patient data: "),
                             [userId]() { return _removeLeftoverUserStores(userId); });
    co_await leftovers;
}

QCoro::Task<void> DatabaseClearService::_removeLeftoverUserStores(QString userId)
{
    auto &engine = SafeHoardex::engine();
    const auto home = SafeHoardex::homePath();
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
        auto &prefs = Preferences::instance();
        const auto loginImage = prefs.getString(kCustomLoginImageKey);
        if (!prefs.clear())
            throw std::runtime_error("the preferences file could not be written");
        if (loginImage)
            prefs.setString(kCustomLoginImageKey, *loginImage);
        co_await SecureKeyStore::instance().remove(kCachedCredentialsKey);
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

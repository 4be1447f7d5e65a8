#include "services/sync/sync_service.h"

#include "services/api/network_connectivity.h"
#include "services/database/box_catalogue.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
#include "services/patient/patient_service.h"
#include "services/sync/online_mode_service.h"

#include <QTimer>

namespace orvanta {

namespace {
const QString kCursorKey = QStringLiteral("sync_cursor_patients");
const QString kLastSyncPrefix = QStringLiteral("last_sync_");
} // namespace

SyncService &SyncService::instance()
{
    static SyncService *service = new SyncService();  // lives as long as the process
    return *service;
}

QCoro::Task<bool> SyncService::hasInternetConnection()
{
    if (!OnlineModeService::instance().isOnline())
        co_return false;
    co_return co_await NetworkConnectivity::hasInternetConnection();
}

bool SyncService::_isSyncing() const
{
    return _syncLock && !_syncLock->isCompleted();
}

bool SyncService::_acquireSyncLock()
{
    if (_isSyncing())
        return false;
    _syncLock = hoardex::Completion();
    return true;
}

void SyncService::_releaseSyncLock()
{
    if (_syncLock)
        _syncLock->complete();
}

QString SyncService::_rxBaseUrl()
{
    return PatientService::rxBaseUrl();
}

QCoro::Task<void> SyncService::_ensureBoxesOpen()
{
    auto open = _openSyncBoxes();
    co_await open;
    if (!PrescriptionDatabaseService::isReady())
        co_await PrescriptionDatabaseService::init();
}

QCoro::Task<void> SyncService::_openSyncBoxes()
{
    auto &engine = SafeHoardex::engine();
    const QString metadata = QString::fromLatin1(box_names::kSyncMetadata);
    const QString settings = QString::fromLatin1(box_names::kSyncSettings);
    if (!engine.isBoxOpen(metadata)) {
        if (!engine.isAdapterRegistered(record_type::kSyncMetadata))
            engine.registerAdapter(std::make_shared<SyncMetadataAdapter>());
        co_await SafeHoardex::open<SyncMetadata>(metadata);
    }
    if (!engine.isBoxOpen(settings))
        co_await SafeHoardex::open<hoardex::HoardexValue>(settings);
}

std::shared_ptr<hoardex::Box<hoardex::HoardexValue>> SyncService::_settingsBox() const
{
    return SafeHoardex::engine().box<hoardex::HoardexValue>(QString::fromLatin1(box_names::kSyncSettings));
}

std::shared_ptr<hoardex::Box<SyncMetadata>> SyncService::_metadataBox() const
{
    return SafeHoardex::engine().box<SyncMetadata>(QString::fromLatin1(box_names::kSyncMetadata));
}

QCoro::Task<void> SyncService::adoptSignedInDoctor(QString userId)
{
    static const hoardex::HoardexKey ownerKey(QStringLiteral("sync_owner"));
    auto open = _openSyncBoxes();
    co_await open;
    auto box = _settingsBox();
    const hoardex::HoardexValue owner = box->get(ownerKey);
    if (owner.kind() == hoardex::HoardexValue::Kind::String && owner.toString() == userId)
        co_return;
    std::vector<hoardex::HoardexKey> stale;
    for (const hoardex::HoardexKey &key : box->keyList()) {
        if (key.isString()
            && (key.toString().startsWith(QLatin1String("sync_cursor_")) || key.toString().startsWith(QLatin1String("last_sync_"))))
            stale.push_back(key);
    }
    if (!stale.empty()) {
        qInfo().noquote() << QStringLiteral("Sync: another doctor signed in; %1 sync position(s) start afresh").arg(stale.size());
        co_await box->deleteAll(std::move(stale));
    }
    co_await box->put(ownerKey, hoardex::HoardexValue(userId));
}

std::optional<QString> SyncService::_getSyncCursor() const
{
    const hoardex::HoardexValue v = _settingsBox()->get(hoardex::HoardexKey(kCursorKey));
    if (v.kind() != hoardex::HoardexValue::Kind::String || v.toString().isEmpty())
        return std::nullopt;
    return v.toString();
}

QCoro::Task<void> SyncService::_setSyncCursor(QString cursor)
{
    auto box = _settingsBox();
    auto put = box->put(hoardex::HoardexKey(kCursorKey), cursor);
    co_await put;
}

std::optional<QDateTime> SyncService::_getLastSyncTime(const QString &kind) const
{
    const hoardex::HoardexValue v = _settingsBox()->get(hoardex::HoardexKey(kLastSyncPrefix + kind));
    if (v.isNull())
        return std::nullopt;
    const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!t.isValid())
        throw std::runtime_error(QStringLiteral("unreadable last sync time for %1").arg(kind).toStdString());
    return t;
}

QCoro::Task<void> SyncService::_updateLastSyncTime(QString kind)
{
    auto box = _settingsBox();
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    auto put = box->put(hoardex::HoardexKey(kLastSyncPrefix + kind), now);
    co_await put;
}

void SyncService::resetForTesting()
{
    if (_soonDeltaTimer) {
        _soonDeltaTimer->stop();
        _soonDeltaTimer->deleteLater();
        _soonDeltaTimer = nullptr;
    }
    _deltaRetryStep = std::chrono::seconds(5);
    for (QTimer **timer : {&_uploadCheckTimer, &_idleTimer, &_idlePeriodTimer}) {
        if (*timer) {
            (*timer)->stop();
            (*timer)->deleteLater();
            *timer = nullptr;
        }
    }
    _timing = BackgroundTiming{};
    _idleRunning = false;
    _pendingCheckRunning = false;
    ++_generation;
    _prescriptionWork.reset();
    _investigationUploads = nullptr;
    _appointmentSweep = nullptr;
    _syncLock.reset();
    _patientRun.reset();
    _uploadsInFlight.clear();
    _serverPatientIds.clear();
    _lastPrescriptionSyncError.reset();
}

} // namespace orvanta

#include "providers/sync_provider.h"

#include "utils/error_text.h"

#include <QDebug>
#include <QTimer>

namespace orvanta {

QString toName(SyncStatus status)
{
    static const char *names[] = {"idle", "syncing", "success", "error", "offline"};
    return QString::fromLatin1(names[int(status)]);
}

SyncProvider::SyncProvider(SyncOperations operations, QObject *parent) : QObject(parent), _ops(std::move(operations)) {}

QCoro::Task<void> SyncProvider::initialize()
{
    if (_isInitialized)
        co_return;
    co_await checkPendingItems();
    co_await startupSync();
    _isInitialized = true;
}

QCoro::Task<void> SyncProvider::checkPendingItems()
{
    std::exception_ptr error;
    try {
        _pendingCount = co_await _ops.getPendingSyncCount();
        Q_EMIT changed();
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        qWarning().noquote() << "Error checking pending items: " + errorText(error);
}

QCoro::Task<void> SyncProvider::startupSync()
{
    if (_status == SyncStatus::syncing)
        co_return;
    std::exception_ptr error;
    try {
        if (!co_await _ops.hasInternetConnection()) {
            _status = SyncStatus::offline;
            Q_EMIT changed();
            co_return;
        }
        _status = SyncStatus::syncing;
        Q_EMIT changed();
        if (co_await _ops.getPendingSyncCount() > 0)
            co_await _ops.syncPrescriptions();
        co_await _ops.syncTabOrder();
        co_await _ops.syncTemplates();
        co_await _ops.syncMedicineAdvice();
        _lastSyncTime = QDateTime::currentDateTime();
        _status = SyncStatus::success;
        Q_EMIT changed();
        QTimer::singleShot(successHoldMs, this, [this]() {
            if (_status == SyncStatus::success) {
                _status = SyncStatus::idle;
                Q_EMIT changed();
            }
        });
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        qWarning().noquote() << "❌ Startup sync error: " + errorText(error);
        _status = SyncStatus::error;
        Q_EMIT changed();
    }
}

QCoro::Task<void> SyncProvider::onPatientsDirtyPoke(std::optional<QString> reason)
{
    qInfo().noquote() << QStringLiteral("📡 patients.dirty poke") + (reason ? QStringLiteral(" (") + *reason + QStringLiteral(")") : QString());
    co_await triggerDeltaSync();
}

QCoro::Task<void> SyncProvider::triggerDeltaSync()
{
    if (_isDeltaSyncing)
        co_return;
    _isDeltaSyncing = true;
    Q_EMIT changed();
    std::exception_ptr error;
    try {
        co_await _ops.syncPatients();
        co_await checkPendingItems();
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        qWarning().noquote() << "Error triggering patient delta sync: " + errorText(error);
    _isDeltaSyncing = false;
    Q_EMIT changed();
}

} // namespace orvanta

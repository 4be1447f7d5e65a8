// One prescription's upload: find the patient's server identity, send the prescription in
// the upload body, and store the server id, UUID and QR text the backend answers.
#include "services/sync/sync_service.h"

#include "services/sync/sync_boxes.h"

#include "services/database/prescription_database_service.h"
#include "services/sync/sync_patient_resolver.h"
#include "services/sync/wire/prescription_wire_mapping.h"
#include "services/sync/wire/upload_answer.h"
#include "services/sync/wire/wire_reading.h"
#include "utils/patient_id.h"

#include <QJsonArray>

namespace orvanta {

void SyncService::_setPrescriptionSyncError(const std::optional<QString> &text)
{
    if (text)
        _lastPrescriptionSyncError = UploadAnswer::humanizePrescriptionSyncError(*text);
    else
        _lastPrescriptionSyncError.reset();
}

// --- the upload ------------------------------------------------------------------------

QCoro::Task<bool> SyncService::syncSinglePrescription(std::shared_ptr<SavedPrescription> p)
{
    if (!p)
        co_return false;
    const QString id = p->id;
    if (auto running = _uploadsInFlight.value(id)) {
        qDebug().noquote() << "⏳ Sync already in flight for" << id << "— joining that upload";
        co_await running->done.done();
        co_return bool(running->result);
    }
    auto run = std::make_shared<UploadRun>();
    _uploadsInFlight.insert(id, run);
    try {
        run->result = co_await _syncSinglePrescriptionUnlocked(p);
    } catch (const std::exception &e) {
        _setPrescriptionSyncError(QString::fromUtf8(e.what()));
        run->result = false;
    }
    if (_uploadsInFlight.value(id) == run)
        _uploadsInFlight.remove(id);
    run->done.complete();
    co_return bool(run->result);
}

QCoro::Task<std::optional<QString>> SyncService::_ensurePatientOnServer(std::shared_ptr<SavedPrescription> p)
{
    const QString internal = p->internalPatientId.value_or(QString());
    if (PatientId::isTempPid(p->patientId) || PatientId::isTempPid(internal)) {
        qDebug().noquote() << "  ⏳ Patient still TMP (" + p->patientId + ") — defer Rx upload";
        co_return std::nullopt;
    }
    const QString pid = p->patientId.trimmed();
    if (const auto local = SyncPatientResolver::resolveLocalIds(p->internalPatientId, pid)) {
        qDebug().noquote() << "  ✓ Using local/internal patient id:" << *local;
        if (!pid.isEmpty())
            _serverPatientIds.insert(pid, *local);
        co_return std::optional<QString>(*local);
    }
    if (!pid.isEmpty() && _serverPatientIds.contains(pid))
        co_return std::optional<QString>(_serverPatientIds.value(pid));
    const QString token = SyncPatientResolver::displayPidSearchToken(pid);
    if (token.isEmpty()) {
        qDebug().noquote() << "  ⚠️ No trustworthy patient id for Rx upload (patientId=" + pid + ", internal=" + internal +
                                  ") — skip";
        co_return std::nullopt;
    }
    try {
        const QMap<QString, QString> query{{QStringLiteral("search"), token}};
        auto call = _api.get(_rxBaseUrl() + QStringLiteral("/patients"), query);
        const ApiResponse r = co_await call;
        if (r.statusCode == 401)
            co_await _api.clearToken();
        if (r.statusCode == 200 && r.data) {
            QJsonArray results;
            if (r.data->isArray())
                results = r.data->toArray();
            else if (r.payload().isArray())
                results = r.payload().toArray();
            if (const auto found = SyncPatientResolver::pickExactServerIdFromSearchResults(pid, results)) {
                _serverPatientIds.insert(pid, *found);
                qDebug().noquote() << "  ✓ Found patient by exact PID:" << *found;
                co_return found;
            }
        }
        qDebug().noquote() << "  ⚠️ Patient not found by PID on server:" << pid << "(" + p->patientName + ")"
                           << "— skip upload (no phone/name guess)";
    } catch (const std::exception &e) {
        qWarning().noquote() << "  ❌ Error finding patient on server:" << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> SyncService::_generateQrForPrescription(QString serverId)
{
    try {
        const auto token = co_await _api.getToken();
        if (!token || token->isEmpty())
            co_return std::nullopt;
        qDebug().noquote() << "  🔄 Generating QR for prescription:" << serverId;
        auto call = _api.post(_rxBaseUrl() + QStringLiteral("/qr/generate"), PrescriptionWireMapping::qrRequest(serverId));
        const ApiResponse r = co_await call;
        if (r.statusCode == 200 || r.statusCode == 201) {
            const QJsonObject data = r.payload().toObject();
            const QString q = wire::text(data.value(QStringLiteral("qr_string")));
            if (!q.isEmpty()) {
                qDebug().noquote() << "  ✓ QR generated for UUID:" << wire::text(data.value(QStringLiteral("prescription_uuid")));
                co_return q;
            }
        } else {
            // The body is not logged: an error page may echo the request.
            qDebug().noquote() << "  ⚠️ QR generation failed:" << r.statusCode << "-" << r.message().left(120);
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "  ❌ Error generating QR:" << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<bool> SyncService::_syncSinglePrescriptionUnlocked(std::shared_ptr<SavedPrescription> p)
{
    _setPrescriptionSyncError(std::nullopt);
    if (!co_await hasInternetConnection()) {
        _setPrescriptionSyncError(QStringLiteral("No internet connection"));
        co_return false;
    }
    const QString id = p->id;
    try {
        co_await _boxes->ensureBoxesOpen();
        auto metadataBox = _boxes->metadataBox();
        const QJsonObject device = PrescriptionWireMapping::getDeviceInfo();
        qDebug().noquote() << "📤 Syncing prescription:" << id;

        const std::optional<QString> patientId = co_await _ensurePatientOnServer(p);
        if (!patientId) {
            qDebug().noquote() << "  ❌ Cannot sync prescription — patient not on server:" << p->patientName;
            _setPrescriptionSyncError(QStringLiteral("Patient not found on server — create patient first"));
            co_return false;
        }
        const QJsonObject request = PrescriptionWireMapping::uploadRequest(
            device, QJsonArray{PrescriptionWireMapping::prescriptionToJsonWithPatientId(*p, *patientId)});

        // Sent once: the REST client does not repeat a POST that reached the server, so a
        // timeout or a dropped connection leaves the prescription pending for the next run.
        auto call = _api.post(_rxBaseUrl() + QStringLiteral("/sync/upload-enhanced"), request);
        const ApiResponse r = co_await call;
        qDebug().noquote() << "  📡 Prescription sync response:" << r.statusCode;
        if (r.statusCode != 200 && r.statusCode != 201) {
            co_await _refuseSingleUpload(r);
            co_return false;
        }
        const std::optional<QJsonObject> entry = _confirmedEntry(UploadAnswer::read(r), id);
        if (!entry)
            co_return false;
        auto store = _storeSingleConfirmation(p, *entry, metadataBox);
        co_return co_await store;
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        qWarning().noquote() << "❌ Failed to sync prescription:" << error;
        _setPrescriptionSyncError(error);
        co_return false;
    }
}

QCoro::Task<void> SyncService::_refuseSingleUpload(ApiResponse r)
{
    if (r.statusCode == 401) {
        // A dead token: drop it so the doctor is asked to sign in, not retried forever.
        qWarning().noquote() << "SyncService.syncSinglePrescription: 401 — signed-in token dropped";
        co_await _api.clearToken();
    }
    const std::optional<QString> refusal = r.statusCode >= 400 && r.statusCode < 500 ? UploadAnswer::refusalText(r) : std::nullopt;
    _setPrescriptionSyncError(refusal ? *refusal : QStringLiteral("Server returned %1").arg(r.statusCode));
}

std::optional<QJsonObject> SyncService::_confirmedEntry(const UploadAnswer &answer, const QString &id)
{
    if (answer.refused) {
        QString reason = answer.message;
        if (reason.isEmpty())
            reason = answer.error;
        if (reason.isEmpty())
            reason = QStringLiteral("Sync rejected by server");
        qDebug().noquote() << "  ❌ Sync body success=false:" << reason;
        _setPrescriptionSyncError(reason);
        return std::nullopt;
    }
    if (!answer.hasData)
        throw std::runtime_error("Unexpected sync response: no data object");
    for (const QJsonObject &entry : answer.synced)
        if (wire::text(entry.value(QStringLiteral("local_id"))) == id)
            return entry;
    for (const UploadAnswer::Failure &failure : answer.failed) {
        if (failure.localId != id)
            continue;
        qDebug().noquote() << "  ❌ Server rejected" << id << ":" << UploadAnswer::humanizePrescriptionSyncError(failure.error);
        if (!failure.error.isEmpty())
            _setPrescriptionSyncError(failure.error);
        break;
    }
    qDebug().noquote() << "  ⚠️ Prescription" << id << "NOT in synced[] — leaving unsynced";
    if (!_lastPrescriptionSyncError)
        _setPrescriptionSyncError(QStringLiteral("Server did not confirm upload"));
    return std::nullopt;
}

QCoro::Task<bool> SyncService::_storeSingleConfirmation(std::shared_ptr<SavedPrescription> p, QJsonObject entry,
                                                       std::shared_ptr<hoardex::Box<SyncMetadata>> metadataBox)
{
    const QString id = p->id;
    const QString serverId = UploadAnswer::serverIdOf(entry);
    if (serverId.isEmpty() || serverId == id) {
        qDebug().noquote() << "  ❌ Sync response missing real server_id for" << id;
        _setPrescriptionSyncError(QStringLiteral("Server response missing prescription id"));
        co_return false;
    }
    const std::optional<QString> uuid = wire::optText(entry.value(QStringLiteral("prescription_uuid")));
    std::optional<QString> qr = wire::optText(entry.value(QStringLiteral("qr_string")));
    if (!qr || qr->isEmpty())
        qr = co_await _generateQrForPrescription(serverId);

    p->serverId = serverId;
    if (uuid)
        p->prescriptionUuid = *uuid;
    if (qr && !qr->isEmpty())
        p->qrString = *qr;
    p->syncStatus = true;
    p->lastSyncedAt = QDateTime::currentDateTime();
    co_await p->save();

    auto meta = std::make_shared<SyncMetadata>(id, p->updatedAt.value_or(p->createdAt), QStringLiteral("prescription"));
    meta->markSynced(serverId);
    auto putMeta = metadataBox->put(hoardex::HoardexKey(id), meta);
    co_await putMeta;

    qDebug().noquote() << "✅ Prescription synced: local=" + id + ", server=" + serverId;
    _setPrescriptionSyncError(std::nullopt);
    co_return true;
}

} // namespace orvanta

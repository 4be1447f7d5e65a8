// The prescription channel, upload half: every prescription the backend has not confirmed
// goes up in chunks of 50; each confirmation writes the server id, number and QR text to the
// record and a synced entry to "sync_metadata". Also the repair of records that look synced
// without a server identity, the marking of a local change, and the pending and stuck counts.
//
// A prescription that keeps failing is never dropped: it stays pending (counted), shows as
// stuck after three recorded failures, and goes up again after a local change or when the
// connection comes back (retryStuckPrescriptions).
#include "services/sync/sync_service.h"

#include "services/sync/sync_boxes.h"

#include "services/api/api_request.h"
#include "services/database/box_catalogue.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
#include "services/sync/prescription_sync_state.h"
#include "services/sync/wire/prescription_wire_mapping.h"
#include "services/sync/wire/upload_answer.h"
#include "services/sync/wire/wire_reading.h"
#include "utils/patient_id.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimer>

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

using namespace prescription_sync;
using PrescriptionPtr = std::shared_ptr<SavedPrescription>;
using MetadataBox = hoardex::Box<SyncMetadata>;
using PrescriptionBox = hoardex::Box<SavedPrescription>;

constexpr int kChunkSize = 50;
constexpr int kAttemptsPerChunk = 3;
constexpr qint64 kMaxRetryWaitMs = 30000;

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

std::shared_ptr<MetadataBox> metadataBoxOrNull()
{
    const QString name = QString::fromLatin1(box_names::kSyncMetadata);
    auto &engine = SafeHoardex::engine();
    if (!engine.isBoxOpen(name))
        return nullptr;
    return engine.box<SyncMetadata>(name);
}

std::shared_ptr<SyncMetadata> metadataOf(const std::shared_ptr<MetadataBox> &box, const QString &id)
{
    return box ? box->get(hoardex::HoardexKey(id)) : nullptr;
}

QCoro::Task<void> waitFor(std::chrono::milliseconds ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// Before attempt n (1 or 2): min(2^n units, 30 s), plus or minus up to 20 %.
std::chrono::milliseconds retryWait(int attempt, std::chrono::milliseconds unit)
{
    const qint64 base = std::min<qint64>((qint64(1) << attempt) * unit.count(), kMaxRetryWaitMs);
    const double r = QRandomGenerator::global()->generateDouble();
    return std::chrono::milliseconds(base + qint64(double(base) * 0.2 * (2.0 * r - 1.0)));
}

bool mentionsDuplicate(const QString &error)
{
    return error.contains(QLatin1String("duplicate key")) || error.contains(QLatin1String("already exists"));
}

// One chunk as it goes up: the ids in body order and the edit time each body carries, so a
// confirmation stands for what was sent, not for an edit made while the request ran.
struct Chunk
{
    QStringList ids;
    QHash<QString, QDateTime> sentEditTimes;
    QJsonObject request;
};

struct ChunkOutcome
{
    int confirmed = 0;
    QStringList errors;
};

QCoro::Task<void> markFailed(std::shared_ptr<MetadataBox> metadata, std::shared_ptr<PrescriptionBox> box, QString id,
                             QString error)
{
    auto meta = metadataOf(metadata, id);
    if (!meta) {
        const PrescriptionPtr p = box->get(hoardex::HoardexKey(id));
        meta = std::make_shared<SyncMetadata>(id, p ? editTime(*p) : QDateTime::currentDateTime(), kEntityType);
    }
    meta->markSyncFailed(error);
    auto put = metadata->put(hoardex::HoardexKey(id), meta);
    co_await put;
}

// Writes a confirmation: server id, number and QR text (local ones kept when the backend
// gives none: the number may already be printed), synced flags, and a fresh metadata entry.
QCoro::Task<void> writeConfirmed(std::shared_ptr<MetadataBox> metadata, std::shared_ptr<PrescriptionBox> box,
                                 PrescriptionPtr p, QString serverId, std::optional<QString> number,
                                 std::optional<QString> qr, QDateTime sentEditTime)
{
    p->serverId = serverId;
    if (number)
        p->prescriptionUuid = number;
    if (qr)
        p->qrString = qr;
    p->syncStatus = true;
    p->lastSyncedAt = QDateTime::currentDateTime();
    auto put = box->put(hoardex::HoardexKey(p->id), p);
    co_await put;

    auto meta = std::make_shared<SyncMetadata>(p->id, sentEditTime, kEntityType);
    meta->isDeleted = false;
    meta->markSynced(serverId);
    auto putMeta = metadata->put(hoardex::HoardexKey(p->id), meta);
    co_await putMeta;
}

// The backend's copy is ours when it names our local id, or our patient under our number.
bool isOurRecord(const QJsonObject &found, const SavedPrescription &p)
{
    if (wire::text(found.value(QStringLiteral("local_id"))) == p.id)
        return true;
    if (wire::text(found.value(QStringLiteral("prescription_uuid"))) != p.prescriptionUuid.value_or(QString()).trimmed())
        return false;
    QStringList theirs{wire::text(found.value(QStringLiteral("patient_id")))};
    const QJsonObject patient = found.value(QStringLiteral("patient")).toObject();
    theirs << wire::text(patient.value(QStringLiteral("id"))) << wire::text(patient.value(QStringLiteral("patient_id")))
           << wire::text(patient.value(QStringLiteral("display_id")));
    theirs.removeAll(QString());
    const QString internal = p.internalPatientId.value_or(QString());
    return (!internal.isEmpty() && theirs.contains(internal)) || (!p.patientId.isEmpty() && theirs.contains(p.patientId));
}

} // namespace

// --- the channel -------------------------------------------------------------------------

QCoro::Task<SyncResult> SyncService::syncPrescriptions()
{
    try {
        co_await _boxes->ensureBoxesOpen();
        co_await repairFalseSyncedPrescriptions();
        const int up = co_await _uploadPrescriptions();
        const int down = co_await _downloadPrescriptions();
        SyncResult result;
        result.uploaded = up;
        result.downloaded = down;
        result.conflicts = _prescriptionDownloadConflicts;
        result.errors = _prescriptionUploadErrors + _prescriptionDownloadErrors;
        co_return result;
    } catch (const std::exception &e) {
        const QString error = errorText(e);
        qWarning().noquote() << "SyncService.syncPrescriptions failed:" << error;
        co_return SyncResult::error(QStringLiteral("Prescription sync failed: %1").arg(error));
    }
}

// --- upload ------------------------------------------------------------------------------

QCoro::Task<int> SyncService::_uploadPrescriptions()
{
    _prescriptionUploadErrors.clear();
    _setPrescriptionSyncError(std::nullopt);
    const bool letStuckThrough = std::exchange(_letStuckPrescriptionsThrough, false);

    auto box = PrescriptionDatabaseService::_boxOrNull();
    if (!box) {
        qDebug().noquote() << "SyncService._uploadPrescriptions: prescriptions box not open — nothing to upload";
        co_return 0;
    }
    co_await _boxes->ensureBoxesOpen();
    auto metadata = metadataBoxOrNull();
    if (!metadata)
        throw std::runtime_error("sync metadata box is not open");

    // Selection, in key order.
    const QDateTime now = QDateTime::currentDateTime();
    QList<PrescriptionPtr> pending;
    for (const auto &p : box->values()) {
        if (!p)
            continue;
        const auto meta = metadataOf(metadata, p->id);
        if (!isPending(*p, meta.get()))
            continue;
        if (meta && editedSinceAttempt(*p, *meta)) {
            // Changed by the doctor since it last failed: tried afresh.
            meta->markLocallyChanged(*p->updatedAt);
            auto put = metadata->put(hoardex::HoardexKey(p->id), meta);
            co_await put;
        } else if (meta && !meta->shouldRetryAt(now, letStuckThrough)) {
            continue;
        }
        pending.append(p);
    }
    if (pending.isEmpty()) {
        qDebug().noquote() << "📤 No pending prescriptions to upload";
        co_return 0;
    }

    // Bodies. A prescription goes up only after its patient: one still under a temporary id
    // waits for one patient run, then for the next upload when the patient is still not there.
    QJsonArray bodies;
    QStringList ids;
    QHash<QString, QDateTime> sentEditTimes;
    QList<PrescriptionPtr> waitingForPatient;
    int withoutPatient = 0;
    auto addBody = [&](const PrescriptionPtr &p, const QString &patientServerId) -> std::optional<QString> {
        try {
            bodies.append(PrescriptionWireMapping::prescriptionToJsonWithPatientId(*p, patientServerId));
            ids.append(p->id);
            sentEditTimes.insert(p->id, editTime(*p));
            return std::nullopt;
        } catch (const std::exception &e) {
            return errorText(e);
        }
    };
    QList<QPair<QString, QString>> unreadable;  // id, error
    for (const auto &p : pending) {
        auto resolve = _ensurePatientOnServer(p);
        const std::optional<QString> patientServerId = co_await resolve;
        if (!patientServerId) {
            const bool temporary = PatientId::isTempPid(p->patientId) || PatientId::isTempPid(p->internalPatientId.value_or(QString()));
            if (temporary)
                waitingForPatient.append(p);
            else
                ++withoutPatient;
            continue;
        }
        if (const auto error = addBody(p, *patientServerId))
            unreadable.append({p->id, *error});
    }
    if (!waitingForPatient.isEmpty()) {
        qDebug().noquote() << "📤" << waitingForPatient.size() << "prescription(s) wait for their patient — syncing patients first";
        const SyncResult patients = co_await syncPatients();
        if (!patients.errors.isEmpty())
            qWarning().noquote() << "⚠️ Patient sync before prescriptions:" << patients.errors.join(QStringLiteral("; "));
        for (const auto &p : waitingForPatient) {
            auto resolve = _ensurePatientOnServer(p);
            const std::optional<QString> patientServerId = co_await resolve;
            if (!patientServerId) {
                ++withoutPatient;
                continue;
            }
            if (const auto error = addBody(p, *patientServerId))
                unreadable.append({p->id, *error});
        }
    }
    // A record whose stored sections do not decode cannot be sent as it is; it is marked so
    // that it shows as failing instead of blocking the others.
    for (const auto &[id, error] : unreadable) {
        qWarning().noquote() << "❌ Prescription" << id << "cannot be uploaded:" << error;
        auto mark = markFailed(metadata, box, id, error);
        co_await mark;
        _prescriptionUploadErrors.append(QStringLiteral("Prescription %1 cannot be uploaded: %2").arg(id, error));
    }
    if (withoutPatient > 0)
        _prescriptionUploadErrors.append(
            QStringLiteral("%1 prescription(s) wait for their patient on the server").arg(withoutPatient));
    if (bodies.isEmpty()) {
        qDebug().noquote() << "📤 No prescription could be prepared for upload";
        co_return 0;
    }

    const QJsonObject device = PrescriptionWireMapping::getDeviceInfo();
    const std::optional<QDateTime> lastSync = _boxes->getLastSyncTime(QStringLiteral("prescriptions"));
    const int chunks = int((bodies.size() + kChunkSize - 1) / kChunkSize);
    const QString url = _rxBaseUrl() + QStringLiteral("/sync/upload-enhanced");
    qDebug().noquote() << QStringLiteral("📤 Uploading %1 prescriptions in %2 chunk(s) to %3").arg(bodies.size()).arg(chunks).arg(url);

    int total = 0;
    for (int i = 0; i < chunks; ++i) {
        Chunk chunk;
        chunk.ids = ids.mid(i * kChunkSize, kChunkSize);
        QJsonArray chunkBodies;
        for (int k = i * kChunkSize; k < std::min<int>(int(bodies.size()), (i + 1) * kChunkSize); ++k)
            chunkBodies.append(bodies.at(k));
        for (const QString &id : chunk.ids)
            chunk.sentEditTimes.insert(id, sentEditTimes.value(id));
        chunk.request = PrescriptionWireMapping::uploadRequest(device, chunkBodies);
        chunk.request.insert(QStringLiteral("last_sync"),
                             lastSync ? QJsonValue(lastSync->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null));
        chunk.request.insert(QStringLiteral("chunk_index"), i);
        chunk.request.insert(QStringLiteral("total_chunks"), chunks);
        auto upload = _uploadPrescriptionChunk(chunk.ids, chunk.sentEditTimes, chunk.request);
        total += co_await upload;
    }
    qDebug().noquote() << "📤 Prescription upload finished:" << total << "confirmed";
    co_return total;
}

QCoro::Task<int> SyncService::_uploadPrescriptionChunk(QStringList ids, QHash<QString, QDateTime> sentEditTimes,
                                                       QJsonObject request)
{
    auto box = PrescriptionDatabaseService::_boxOrNull();
    auto metadata = metadataBoxOrNull();
    if (!box || !metadata)
        co_return 0;
    const QString url = _rxBaseUrl() + QStringLiteral("/sync/upload-enhanced");
    const int index = request.value(QStringLiteral("chunk_index")).toInt();
    QString lastError;
    for (int attempt = 0; attempt < kAttemptsPerChunk; ++attempt) {
        const bool lastAttempt = attempt == kAttemptsPerChunk - 1;
        std::optional<QString> thrown;
        ApiResponse r;
        try {
            if (attempt > 0)
            {
                auto wait = waitFor(retryWait(attempt, _deps.timing.chunkRetryBase));
                co_await wait;
            }
            auto call = _api.post(url, request);
            r = co_await call;
        } catch (const std::exception &e) {
            thrown = errorText(e);
        }
        if (thrown) {
            lastError = *thrown;
            qWarning().noquote() << "❌ Chunk" << index << "attempt" << attempt + 1 << "failed:" << lastError;
            if (lastAttempt) {
                for (const QString &id : ids)
                {
                    auto mark = markFailed(metadata, box, id, lastError);
                    co_await mark;
                }
                _prescriptionUploadErrors.append(QStringLiteral("Prescription upload failed: %1").arg(lastError));
            }
            continue;
        }

        const int status = r.statusCode;
        qDebug().noquote() << "  📡 Chunk" << index << "attempt" << attempt + 1 << "answered" << status;
        if (status == 200 || status == 201) {
            std::optional<QString> confirmError;
            int confirmed = 0;
            try {
                const UploadAnswer answer = UploadAnswer::read(r);
                if (!answer.isObject)
                    throw std::runtime_error("upload answer is not a JSON object");
                auto confirm = _confirmPrescriptionChunk(ids, sentEditTimes, answer);
                confirmed = co_await confirm;
            } catch (const std::exception &e) {
                confirmError = errorText(e);
            }
            if (!confirmError)
                co_return confirmed;
            lastError = *confirmError;
            qWarning().noquote() << "❌ Chunk" << index << "answer unreadable:" << lastError;
            if (lastAttempt) {
                for (const QString &id : ids)
                {
                    auto mark = markFailed(metadata, box, id, lastError);
                    co_await mark;
                }
                _prescriptionUploadErrors.append(QStringLiteral("Prescription upload failed: %1").arg(lastError));
            }
            continue;
        }
        if (status == 401 || status == 403) {
            _prescriptionUploadErrors.append(QStringLiteral("Prescription upload refused (%1): sign in again").arg(status));
            co_return 0;
        }
        if (status == 404) {
            _prescriptionUploadErrors.append(QStringLiteral("Prescription upload endpoint not found (404)"));
            co_return 0;
        }
        if (status == 422) {
            const QString reason = UploadAnswer::refusalText(r).value_or(r.message());
            qWarning().noquote() << "❌ Chunk" << index << "rejected (422):" << reason.left(300);
            _setPrescriptionSyncError(reason);
            _prescriptionUploadErrors.append(QStringLiteral("Prescription upload rejected (422): %1").arg(UploadAnswer::humanizePrescriptionSyncError(reason)));
            co_return 0;
        }
        if (status == 500) {
            const QString error = UploadAnswer::read(r).error;
            if (mentionsDuplicate(error))
            {
                auto resolve = _resolveDuplicatePrescriptions(ids, sentEditTimes, error);
                co_return co_await resolve;
            }
            lastError = QStringLiteral("Server 500 after %1 attempts: %2").arg(kAttemptsPerChunk).arg(error);
            qWarning().noquote() << "❌ Chunk" << index << "server error:" << UploadAnswer::humanizePrescriptionSyncError(error);
            if (lastAttempt) {
                for (const QString &id : ids)
                {
                    auto mark = markFailed(metadata, box, id, lastError);
                    co_await mark;
                }
                _setPrescriptionSyncError(error);
                _prescriptionUploadErrors.append(UploadAnswer::humanizePrescriptionSyncError(lastError));
            }
            continue;
        }
        lastError = status == 0 ? r.error.value_or(QStringLiteral("no answer")) : QStringLiteral("status %1").arg(status);
        qWarning().noquote() << "⚠️ Chunk" << index << "attempt" << attempt + 1 << "failed:" << lastError;
        if (lastAttempt)
            _prescriptionUploadErrors.append(
                QStringLiteral("Prescription upload gave up after %1 attempts: %2").arg(kAttemptsPerChunk).arg(lastError));
    }
    co_return 0;
}

QCoro::Task<int> SyncService::_confirmPrescriptionChunk(QStringList ids, QHash<QString, QDateTime> sentEditTimes,
                                                        UploadAnswer answer)
{
    auto box = PrescriptionDatabaseService::_boxOrNull();
    auto metadata = metadataBoxOrNull();
    if (!box || !metadata)
        co_return 0;
    if (answer.refused) {
        const QString reason = answer.message;
        qWarning().noquote() << "❌ Upload answered success=false:" << reason.left(300);
        _prescriptionUploadErrors.append(
            QStringLiteral("Prescription upload refused by the server%1").arg(reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
        co_return 0;
    }
    QHash<QString, QJsonObject> synced;
    for (const QJsonObject &entry : answer.synced)
        synced.insert(wire::text(entry.value(QStringLiteral("local_id"))), entry);

    // A rejection is a real failure: recorded, so that it backs off and, when it persists,
    // shows as stuck instead of being sent every 30 s for ever.
    QHash<QString, QString> rejected;
    for (const UploadAnswer::Failure &failure : answer.failed) {
        if (!failure.error.isEmpty())
            _setPrescriptionSyncError(failure.error);
        qWarning().noquote() << "❌ Server rejected prescription" << failure.localId << ":"
                             << UploadAnswer::humanizePrescriptionSyncError(failure.error);
        if (ids.contains(failure.localId) && !synced.contains(failure.localId))
            rejected.insert(failure.localId, failure.error.isEmpty() ? QStringLiteral("Rejected by the server") : failure.error);
    }

    int confirmed = 0;
    QStringList unconfirmed;
    for (const QString &id : ids) {
        if (rejected.contains(id)) {
            auto mark = markFailed(metadata, box, id, UploadAnswer::humanizePrescriptionSyncError(rejected.value(id)));
            co_await mark;
            _prescriptionUploadErrors.append(
                QStringLiteral("Prescription %1 rejected: %2").arg(id, UploadAnswer::humanizePrescriptionSyncError(rejected.value(id))));
            continue;
        }
        const auto found = synced.constFind(id);
        if (found == synced.constEnd()) {
            qDebug().noquote() << "  ⚠️ Prescription" << id << "not confirmed — stays pending";
            unconfirmed.append(id);
            continue;
        }
        const QString serverId = UploadAnswer::serverIdOf(*found).trimmed();
        const PrescriptionPtr p = box->get(hoardex::HoardexKey(id));
        if (!p)
            continue;
        // An echo of the local id is no confirmation, unless the record came from the server
        // and its local id is the server's id.
        if (serverId.isEmpty() || (serverId == id && p->serverId.value_or(QString()) != serverId)) {
            qDebug().noquote() << "  ⚠️ Prescription" << id << "confirmed without a server id of its own — stays pending";
            unconfirmed.append(id);
            continue;
        }
        std::optional<QString> failure;
        try {
            const std::optional<QString> number = wire::nonEmptyText(found->value(QStringLiteral("prescription_uuid")));
            std::optional<QString> qr = wire::nonEmptyText(found->value(QStringLiteral("qr_string")));
            if (!qr)
            {
                auto generate = _generateQrForPrescription(serverId);
                qr = co_await generate;
            }
            auto write = writeConfirmed(metadata, box, p, serverId, number, qr, sentEditTimes.value(id, editTime(*p)));
            co_await write;
            ++confirmed;
        } catch (const std::exception &e) {
            failure = errorText(e);
        }
        if (failure) {
            qWarning().noquote() << "❌ Could not store the confirmation of" << id << ":" << *failure;
            _prescriptionUploadErrors.append(QStringLiteral("Prescription %1 confirmed but not stored: %2").arg(id, *failure));
        }
    }
    if (!unconfirmed.isEmpty())
        _prescriptionUploadErrors.append(
            QStringLiteral("%1 prescription(s) not confirmed by the server").arg(unconfirmed.size()));
    if (answer.claimed && *answer.claimed != confirmed)
        qDebug().noquote() << "  ⚠️ Server claims" << *answer.claimed << "synced; confirmed" << confirmed;
    co_return confirmed;
}

// A duplicate-key answer means the backend already holds one of these (an earlier attempt
// that went through unanswered, or a copy sent from another computer). Nothing is confirmed
// until the backend's record is found by its prescription number.
QCoro::Task<int> SyncService::_resolveDuplicatePrescriptions(QStringList ids, QHash<QString, QDateTime> sentEditTimes,
                                                             QString serverError)
{
    auto box = PrescriptionDatabaseService::_boxOrNull();
    auto metadata = metadataBoxOrNull();
    if (!box || !metadata)
        co_return 0;
    qWarning().noquote() << "⚠️ Upload answered a duplicate:" << UploadAnswer::humanizePrescriptionSyncError(serverError);
    int confirmed = 0;
    int unresolved = 0;
    for (const QString &id : ids) {
        const PrescriptionPtr p = box->get(hoardex::HoardexKey(id));
        if (!p)
            continue;
        const QString number = p->prescriptionUuid.value_or(QString()).trimmed();
        std::optional<QJsonObject> found;
        if (!number.isEmpty())
        {
            auto lookup = _findServerPrescriptionByNumber(number);
            found = co_await lookup;
        }
        if (found && isOurRecord(*found, *p)) {
            const QString serverId = UploadAnswer::serverIdOf(*found).trimmed();
            if (!serverId.isEmpty() && (serverId != id || p->serverId.value_or(QString()) == serverId)) {
                std::optional<QString> failure;
                try {
                    const std::optional<QString> qr = wire::nonEmptyText(found->value(QStringLiteral("qr_string")));
                    auto write = writeConfirmed(metadata, box, p, serverId, std::nullopt, qr,
                                                sentEditTimes.value(id, editTime(*p)));
                    co_await write;
                    qDebug().noquote() << "  ✓ Prescription" << id << "already on the server as" << serverId;
                    ++confirmed;
                    continue;
                } catch (const std::exception &e) {
                    failure = errorText(e);
                }
                qWarning().noquote() << "❌ Could not store the server record of" << id << ":" << *failure;
            }
        }
        ++unresolved;
        const QString reason = number.isEmpty()
            ? QStringLiteral("Server reported a duplicate; no prescription number to find it by")
            : found ? QStringLiteral("Prescription number %1 belongs to another record on the server").arg(number)
                    : QStringLiteral("Server reported a duplicate: %1").arg(UploadAnswer::humanizePrescriptionSyncError(serverError));
        auto mark = markFailed(metadata, box, id, reason);
        co_await mark;
    }
    if (unresolved > 0) {
        _setPrescriptionSyncError(serverError);
        _prescriptionUploadErrors.append(
            QStringLiteral("%1 prescription(s) reported as duplicates and not found on the server").arg(unresolved));
    }
    co_return confirmed;
}

QCoro::Task<std::optional<QJsonObject>> SyncService::_findServerPrescriptionByNumber(QString number)
{
    const std::optional<QString> segment = apiPathSegment(number);
    if (!segment)
        co_return std::nullopt;
    try {
        auto call = _api.get(_prescriptionsUrl() + QLatin1Char('/') + *segment);
        const ApiResponse r = co_await call;
        if (r.statusCode != 200)
            co_return std::nullopt;
        const QJsonValue payload = r.data && r.data->isObject() && r.data->toObject().contains(QStringLiteral("data"))
            ? r.payload()
            : r.data.value_or(QJsonValue());
        if (payload.isObject())
            co_return payload.toObject();
    } catch (const std::exception &e) {
        qWarning().noquote() << "⚠️ Lookup of prescription number failed:" << e.what();
    }
    co_return std::nullopt;
}

// --- repair, marks and counts --------------------------------------------------------------

QCoro::Task<int> SyncService::repairFalseSyncedPrescriptions()
{
    co_await _boxes->ensureBoxesOpen();
    auto box = PrescriptionDatabaseService::_boxOrNull();
    if (!box)
        co_return 0;
    auto metadata = metadataBoxOrNull();
    int repaired = 0;
    for (const auto &p : box->values()) {
        if (!p)
            continue;
        const QString uuid = p->prescriptionUuid.value_or(QString()).trimmed();
        const QString server = p->serverId.value_or(QString()).trimmed();
        if (!uuid.isEmpty() || (!server.isEmpty() && server != p->id))
            continue;
        const auto meta = metadataOf(metadata, p->id);
        if (!p->syncStatus && !(meta && meta->isSynced))
            continue;
        p->syncStatus = false;
        p->lastSyncedAt.reset();
        auto put = box->put(hoardex::HoardexKey(p->id), p);
        co_await put;
        auto mark = markPrescriptionForSync(p->id);
        co_await mark;
        qDebug().noquote() << "🩹 Cleared false sync flag for prescription " + p->id;
        ++repaired;
    }
    if (repaired > 0)
        qDebug().noquote() << QStringLiteral("🩹 repairFalseSyncedPrescriptions: queued %1 for re-upload").arg(repaired);
    co_return repaired;
}

QCoro::Task<void> SyncService::markPrescriptionForSync(QString id)
{
    try {
        co_await _boxes->ensureBoxesOpen();
        auto metadata = metadataBoxOrNull();
        if (!metadata)
            throw std::runtime_error("sync metadata box is not open");
        const QDateTime now = QDateTime::currentDateTime();
        auto meta = metadataOf(metadata, id);
        if (!meta) {
            meta = std::make_shared<SyncMetadata>(id, now, kEntityType);
            meta->isSynced = false;
        } else {
            // A local change is a new reason to try: the failure count starts afresh.
            meta->markLocallyChanged(now);
        }
        auto put = metadata->put(hoardex::HoardexKey(id), meta);
        co_await put;
        qDebug().noquote() << "📝 Prescription marked for sync: " + id;
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error marking prescription for sync: " + errorText(e);
    }
}

namespace {
// Stored prescriptions for which `test(record, its sync entry)` holds; 0 when the store is
// not open, and on a failure, which is logged with `what`.
template<typename Test>
QCoro::Task<int> countPrescriptions(SyncService &sync, const char *what, Test test)
{
    int count = 0;
    try {
        co_await sync.boxes().ensureBoxesOpen();
        auto box = PrescriptionDatabaseService::_boxOrNull();
        if (!box)
            co_return 0;
        auto metadata = metadataBoxOrNull();
        for (const auto &p : box->values())
            if (p && test(*p, metadataOf(metadata, p->id).get()))
                ++count;
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Error getting %1 sync count: ").arg(QLatin1String(what)) + errorText(e);
    }
    co_return count;
}
} // namespace

QCoro::Task<int> SyncService::getPendingSyncCount()
{
    auto counting = countPrescriptions(*this, "pending", [](const auto &p, const auto *m) { return isPending(p, m); });
    co_return co_await counting;
}

QCoro::Task<int> SyncService::getStuckSyncCount()
{
    auto counting = countPrescriptions(*this, "stuck", [](const auto &p, const auto *m) { return isStuck(p, m); });
    co_return co_await counting;
}

bool SyncService::isPrescriptionSyncStuck(const QString &id) const
{
    try {
        const auto box = PrescriptionDatabaseService::_boxOrNull();
        const PrescriptionPtr p = box ? box->get(hoardex::HoardexKey(id)) : nullptr;
        return p && isStuck(*p, metadataOf(metadataBoxOrNull(), id).get());
    } catch (const std::exception &) {
        return false;
    }
}

QCoro::Task<int> SyncService::retryStuckPrescriptions()
{
    int count = 0;
    try {
        co_await _boxes->ensureBoxesOpen();
        auto box = PrescriptionDatabaseService::_boxOrNull();
        auto metadata = metadataBoxOrNull();
        if (!box || !metadata)
            co_return 0;
        for (const auto &p : box->values()) {
            if (!p)
                continue;
            auto meta = metadataOf(metadata, p->id);
            if (!isStuck(*p, meta.get()))
                continue;
            // The count stays, so a further failure waits longer (16, 32, then 60 minutes).
            meta->nextRetryAfter.reset();
            auto put = metadata->put(hoardex::HoardexKey(p->id), meta);
            co_await put;
            ++count;
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error releasing stuck prescriptions: " + errorText(e);
    }
    if (count > 0) {
        _letStuckPrescriptionsThrough = true;
        qDebug().noquote() << "🔁" << count << "stuck prescription(s) released for the next upload";
    }
    co_return count;
}

} // namespace orvanta

#include "services/sync/prescription_upload.h"

#include "services/api/api_service.h"
#include "services/database/prescription_database_service.h"
#include "services/patient/patient_service.h"
#include "utils/error_text.h"
#include "services/sync/operation_key.h"
#include "services/sync/patient_sync.h"
#include "services/sync/prescription_confirmation.h"
#include "services/sync/prescription_sync_queue.h"
#include "services/sync/prescription_sync_state.h"
#include "services/sync/server_patient_ids.h"
#include "services/sync/sync_boxes.h"
#include "services/sync/sync_scope.h"
#include "services/sync/upload_report.h"
#include "services/sync/wire/prescription_wire_mapping.h"
#include "services/sync/wire/upload_answer.h"
#include "services/sync/wire/wire_reading.h"
#include "utils/patient_id.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>

namespace orvanta {

namespace {

using namespace prescription_sync;
using PrescriptionPtr = std::shared_ptr<SavedPrescription>;

constexpr int kChunkSize = 50;
constexpr int kAttemptsPerChunk = 3;
constexpr qint64 kMaxRetryWaitMs = 30000;

QString uploadUrl() { return PatientService::rxBaseUrl() + QStringLiteral("/sync/upload-enhanced"); }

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

bool isTemporary(const SavedPrescription &p)
{
    return PatientId::isTempPid(p.patientId) || PatientId::isTempPid(p.internalPatientId.value_or(QString()));
}

} // namespace

PrescriptionUpload::PrescriptionUpload(Deps deps)
    : _deps(std::move(deps)), _patientIds(std::make_unique<ServerPatientIds>(ServerPatientIds::Deps{.api = _deps.api})),
      _confirmation(std::make_unique<PrescriptionConfirmation>(
          PrescriptionConfirmation::Deps{.api = _deps.api, .queue = _deps.queue})),
      _report(std::make_shared<UploadReport>())
{
    Q_ASSERT_X(_deps.api && _deps.boxes && _deps.queue && _deps.patients, "PrescriptionUpload",
               "every dependency is required");
    Q_ASSERT_X(_deps.hasInternetConnection && _deps.clock, "PrescriptionUpload", "every dependency is required");
}

PrescriptionUpload::~PrescriptionUpload() = default;

std::optional<QString> PrescriptionUpload::lastPrescriptionSyncError() const { return _report->lastSyncError; }

QStringList PrescriptionUpload::lastPrescriptionUploadErrors() const { return _report->errors; }

// --- one prescription --------------------------------------------------------------------

QCoro::Task<bool> PrescriptionUpload::syncSinglePrescription(std::shared_ptr<SavedPrescription> p)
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
        run->result = co_await syncSinglePrescriptionUnlocked(p);
    } catch (const std::exception &e) {
        _report->setSyncError(errorText(e));
        run->result = false;
    }
    if (_uploadsInFlight.value(id) == run)
        _uploadsInFlight.remove(id);
    run->done.complete();
    co_return bool(run->result);
}

QCoro::Task<bool> PrescriptionUpload::syncSinglePrescriptionUnlocked(std::shared_ptr<SavedPrescription> p)
{
    _report->setSyncError(std::nullopt);
    if (!co_await _deps.hasInternetConnection()) {
        _report->setSyncError(QStringLiteral("No internet connection"));
        co_return false;
    }
    const QString id = p->id;
    try {
        const SyncScope scope = co_await _deps.boxes->ensureBoxesOpen();
        const QJsonObject device = PrescriptionWireMapping::getDeviceInfo();
        qDebug().noquote() << "📤 Syncing prescription:" << id;
        const QDateTime sentEditTime = editTime(*p);

        const std::optional<QString> patientId = co_await _patientIds->ensurePatientOnServer(p);
        if (!patientId) {
            qDebug().noquote() << "  ❌ Cannot sync prescription — patient not on server:" << id;
            _report->setSyncError(QStringLiteral("Patient not found on server — create patient first"));
            co_return false;
        }
        const QJsonObject request = PrescriptionWireMapping::uploadRequest(
            device, QJsonArray{PrescriptionWireMapping::prescriptionToJsonWithPatientId(*p, *patientId)});

        // Sent once: the REST client does not repeat a POST that reached the server, so a
        // timeout or a dropped connection leaves the prescription pending for the next run,
        // whose request carries the same key and is applied once.
        const QByteArray key = sync::prescriptionUploadKey(scope.doctorId(), {sync::versionOf(id, sentEditTime)});
        auto call = _deps.api->post(uploadUrl(), request, key);
        const ApiResponse r = co_await call;
        qDebug().noquote() << "  📡 Prescription sync response:" << r.statusCode;
        if (r.statusCode != 200 && r.statusCode != 201) {
            co_await refuseSingleUpload(r);
            co_return false;
        }
        const std::optional<QJsonObject> entry = confirmedEntry(UploadAnswer::read(r), id);
        if (!entry)
            co_return false;
        auto store = storeSingleConfirmation(scope, id, *entry, sentEditTime);
        co_return co_await store;
    } catch (const std::exception &e) {
        const QString error = errorText(e);
        qWarning().noquote() << "❌ Failed to sync prescription:" << error;
        _report->setSyncError(error);
        co_return false;
    }
}

QCoro::Task<void> PrescriptionUpload::refuseSingleUpload(ApiResponse r)
{
    if (r.statusCode == 401) {
        // A dead token: drop it so the doctor is asked to sign in, not retried forever.
        qWarning().noquote() << "SyncService.syncSinglePrescription: 401 — signed-in token dropped";
        co_await _deps.api->clearToken();
    }
    const std::optional<QString> refusal
        = r.statusCode >= 400 && r.statusCode < 500 ? UploadAnswer::refusalText(r) : std::nullopt;
    // Status 0: no readable answer; the client's text says why.
    const QString failure
        = r.statusCode == 0 && r.error ? *r.error : QStringLiteral("Server returned %1").arg(r.statusCode);
    _report->setSyncError(refusal ? *refusal : failure);
}

std::optional<QJsonObject> PrescriptionUpload::confirmedEntry(const UploadAnswer &answer, const QString &id)
{
    if (answer.refused) {
        QString reason = answer.message;
        if (reason.isEmpty())
            reason = answer.error;
        if (reason.isEmpty())
            reason = QStringLiteral("Sync rejected by server");
        qDebug().noquote() << "  ❌ Sync body success=false:" << reason;
        _report->setSyncError(reason);
        return std::nullopt;
    }
    if (!answer.hasData)
        throw std::runtime_error("Unexpected sync response: no data object");
    for (const QJsonObject &entry : answer.synced)
        if (lenient::textOrEmpty(entry.value(QStringLiteral("local_id"))) == id)
            return entry;
    for (const UploadAnswer::Failure &failure : answer.failed) {
        if (failure.localId != id)
            continue;
        qDebug().noquote() << "  ❌ Server rejected" << id << ":"
                           << UploadAnswer::humanizePrescriptionSyncError(failure.error);
        if (!failure.error.isEmpty())
            _report->setSyncError(failure.error);
        break;
    }
    qDebug().noquote() << "  ⚠️ Prescription" << id << "NOT in synced[] — leaving unsynced";
    if (!_report->lastSyncError)
        _report->setSyncError(QStringLiteral("Server did not confirm upload"));
    return std::nullopt;
}

QCoro::Task<bool> PrescriptionUpload::storeSingleConfirmation(SyncScope scope, QString id, QJsonObject entry,
                                                              QDateTime sentEditTime)
{
    const QString serverId = UploadAnswer::serverIdOf(entry);
    if (serverId.isEmpty() || serverId == id) {
        qDebug().noquote() << "  ❌ Sync response missing real server_id for" << id;
        _report->setSyncError(QStringLiteral("Server response missing prescription id"));
        co_return false;
    }
    const std::optional<QString> uuid = lenient::textForm(entry.value(QStringLiteral("prescription_uuid")));
    std::optional<QString> qr = lenient::textForm(entry.value(QStringLiteral("qr_string")));
    if (!qr || qr->isEmpty())
        qr = co_await _confirmation->generateQrForPrescription(serverId);
    if (qr && qr->isEmpty())
        qr.reset();

    auto write = _deps.queue->writeConfirmed(scope, id, serverId, uuid, qr, sentEditTime);
    co_await write;
    qDebug().noquote() << "✅ Prescription synced: local=" + id + ", server=" + serverId;
    _report->setSyncError(std::nullopt);
    co_return true;
}

// --- every pending prescription ------------------------------------------------------------

QCoro::Task<int> PrescriptionUpload::uploadPrescriptions()
{
    _report->errors.clear();
    _report->setSyncError(std::nullopt);
    const bool letStuckThrough = _deps.queue->takeStuckRelease();
    const SyncScope scope = co_await _deps.boxes->ensureBoxesOpen();
    auto box = scope.prescriptions();
    if (!box) {
        qDebug().noquote() << "SyncService._uploadPrescriptions: prescriptions box not open — nothing to upload";
        co_return 0;
    }
    auto select = selectPending(scope, letStuckThrough);
    const QList<PrescriptionPtr> pending = co_await select;
    if (pending.isEmpty())
        co_return 0;
    auto prepare = prepareBodies(pending);
    Prepared prepared = co_await prepare;

    // A record whose stored sections do not decode cannot be sent as it is; it is marked so
    // that it shows as failing instead of blocking the others.
    for (const auto &[id, error] : prepared.unreadable) {
        qWarning().noquote() << "❌ Prescription" << id << "cannot be uploaded:" << error;
        auto mark = _deps.queue->markFailed(scope, id, error);
        co_await mark;
        _report->errors.append(QStringLiteral("Prescription %1 cannot be uploaded: %2").arg(id, error));
    }
    if (prepared.withoutPatient > 0)
        _report->errors.append(
            QStringLiteral("%1 prescription(s) wait for their patient on the server").arg(prepared.withoutPatient));
    if (prepared.bodies.isEmpty()) {
        qDebug().noquote() << "📤 No prescription could be prepared for upload";
        co_return 0;
    }
    auto upload = uploadChunks(scope, std::move(prepared));
    co_return co_await upload;
}

// The pending prescriptions whose retry wait is over, in key order; those changed by the
// doctor since they last failed are tried afresh.
QCoro::Task<QList<std::shared_ptr<SavedPrescription>>> PrescriptionUpload::selectPending(SyncScope scope,
                                                                                         bool letStuckThrough)
{
    auto box = scope.prescriptions();
    auto metadata = scope.metadata();

    const QDateTime now = _deps.clock();
    QList<PrescriptionPtr> pending;
    for (const auto &p : box->values()) {
        if (!p)
            continue;
        const auto meta = metadata->get(hoardex::HoardexKey(p->id));
        if (!isPending(*p, meta.get()))
            continue;
        if (meta && editedSinceAttempt(*p, *meta)) {
            meta->markLocallyChanged(*p->updatedAt);
            scope.requireCurrent();
            auto put = metadata->put(hoardex::HoardexKey(p->id), meta);
            co_await put;
        } else if (meta && !meta->shouldRetryAt(now, letStuckThrough)) {
            continue;
        }
        pending.append(p);
    }
    if (pending.isEmpty())
        qDebug().noquote() << "📤 No pending prescriptions to upload";
    co_return pending;
}

// A prescription goes up only after its patient: one still under a temporary id waits for one
// patient run, then for the next upload when the patient is still not there.
QCoro::Task<PrescriptionUpload::Prepared> PrescriptionUpload::prepareBodies(
    QList<std::shared_ptr<SavedPrescription>> pending)
{
    Prepared prepared;
    QList<PrescriptionPtr> waitingForPatient;
    for (const auto &p : pending) {
        auto resolve = _patientIds->ensurePatientOnServer(p);
        const std::optional<QString> patientServerId = co_await resolve;
        if (patientServerId)
            addBody(prepared, *p, *patientServerId);
        else if (isTemporary(*p))
            waitingForPatient.append(p);
        else
            ++prepared.withoutPatient;
    }
    if (waitingForPatient.isEmpty())
        co_return prepared;
    qDebug().noquote() << "📤" << waitingForPatient.size()
                       << "prescription(s) wait for their patient — syncing patients first";
    const SyncResult patients = co_await _deps.patients->syncPatients();
    if (!patients.errors.isEmpty())
        qWarning().noquote() << "⚠️ Patient sync before prescriptions:"
                             << patients.errors.join(QStringLiteral("; "));
    for (const auto &p : waitingForPatient) {
        auto resolve = _patientIds->ensurePatientOnServer(p);
        const std::optional<QString> patientServerId = co_await resolve;
        if (patientServerId)
            addBody(prepared, *p, *patientServerId);
        else
            ++prepared.withoutPatient;
    }
    co_return prepared;
}

void PrescriptionUpload::addBody(Prepared &prepared, const SavedPrescription &p, const QString &patientServerId)
{
    try {
        prepared.bodies.append(PrescriptionWireMapping::prescriptionToJsonWithPatientId(p, patientServerId));
        prepared.ids.append(p.id);
        prepared.sentEditTimes.insert(p.id, editTime(p));
    } catch (const std::exception &e) {
        prepared.unreadable.append({p.id, errorText(e)});
    }
}

QCoro::Task<int> PrescriptionUpload::uploadChunks(SyncScope scope, Prepared prepared)
{
    const QJsonObject device = PrescriptionWireMapping::getDeviceInfo();
    const std::optional<QDateTime> lastSync = scope.getLastSyncTime(QStringLiteral("prescriptions"));
    const int chunks = int((prepared.bodies.size() + kChunkSize - 1) / kChunkSize);
    qDebug().noquote() << QStringLiteral("📤 Uploading %1 prescriptions in %2 chunk(s) to %3")
                              .arg(prepared.bodies.size())
                              .arg(chunks)
                              .arg(uploadUrl());
    int total = 0;
    for (int i = 0; i < chunks; ++i) {
        Chunk chunk;
        chunk.index = i;
        chunk.ids = prepared.ids.mid(i * kChunkSize, kChunkSize);
        QJsonArray bodies;
        for (int k = i * kChunkSize; k < std::min<int>(int(prepared.bodies.size()), (i + 1) * kChunkSize); ++k)
            bodies.append(prepared.bodies.at(k));
        QStringList versions;
        for (const QString &id : chunk.ids) {
            chunk.sentEditTimes.insert(id, prepared.sentEditTimes.value(id));
            versions.append(sync::versionOf(id, prepared.sentEditTimes.value(id)));
        }
        // One key for every attempt of these versions, in this run or a later one.
        chunk.idempotencyKey = sync::prescriptionUploadKey(scope.doctorId(), versions);
        chunk.request = PrescriptionWireMapping::uploadRequest(device, bodies);
        chunk.request.insert(QStringLiteral("last_sync"),
                             lastSync ? QJsonValue(lastSync->toString(Qt::ISODateWithMs))
                                      : QJsonValue(QJsonValue::Null));
        chunk.request.insert(QStringLiteral("chunk_index"), i);
        chunk.request.insert(QStringLiteral("total_chunks"), chunks);
        auto upload = uploadPrescriptionChunk(scope, std::move(chunk));
        total += co_await upload;
    }
    qDebug().noquote() << "📤 Prescription upload finished:" << total << "confirmed";
    co_return total;
}

QCoro::Task<int> PrescriptionUpload::uploadPrescriptionChunk(SyncScope scope, Chunk chunk)
{
    if (!scope.prescriptions())
        co_return 0;
    QString lastError;
    for (int attempt = 0; attempt < kAttemptsPerChunk; ++attempt) {
        const bool lastAttempt = attempt == kAttemptsPerChunk - 1;
        auto send = attemptChunk(scope, chunk, attempt);
        const Attempt sent = co_await send;
        if (sent.confirmed)
            co_return *sent.confirmed;
        if (sent.failure) {
            lastError = *sent.failure;
            if (lastAttempt) {
                co_await markAllFailed(scope, chunk.ids, lastError);
                _report->errors.append(QStringLiteral("Prescription upload failed: %1").arg(lastError));
            }
            continue;
        }
        const ApiResponse &r = sent.response;
        if (refusedChunk(r, chunk.index))
            co_return 0;
        if (r.statusCode == 500) {
            const QString error = UploadAnswer::read(r).error;
            if (mentionsDuplicate(error)) {
                auto resolve = _confirmation->resolveDuplicatePrescriptions(scope, chunk.ids, chunk.sentEditTimes,
                                                                            error, _report);
                co_return co_await resolve;
            }
            lastError = QStringLiteral("Server 500 after %1 attempts: %2").arg(kAttemptsPerChunk).arg(error);
            qWarning().noquote() << "❌ Chunk" << chunk.index
                                 << "server error:" << UploadAnswer::humanizePrescriptionSyncError(error);
            if (lastAttempt) {
                co_await markAllFailed(scope, chunk.ids, lastError);
                _report->setSyncError(error);
                _report->errors.append(UploadAnswer::humanizePrescriptionSyncError(lastError));
            }
            continue;
        }
        lastError = r.statusCode == 0 ? r.error.value_or(QStringLiteral("no answer"))
                                      : QStringLiteral("status %1").arg(r.statusCode);
        qWarning().noquote() << "⚠️ Chunk" << chunk.index << "attempt" << attempt + 1 << "failed:" << lastError;
        if (lastAttempt)
            _report->errors.append(QStringLiteral("Prescription upload gave up after %1 attempts: %2")
                                       .arg(kAttemptsPerChunk)
                                       .arg(lastError));
    }
    co_return 0;
}

// One attempt: the wait before it, the request, and the confirmation of a 200 or 201 answer.
QCoro::Task<PrescriptionUpload::Attempt> PrescriptionUpload::attemptChunk(SyncScope scope, Chunk chunk, int attempt)
{
    Attempt sent;
    try {
        if (attempt > 0) {
            auto wait = waitFor(retryWait(attempt, _deps.chunkRetryBase));
            co_await wait;
        }
        scope.requireCurrent();
        auto call = _deps.api->post(uploadUrl(), chunk.request, chunk.idempotencyKey);
        sent.response = co_await call;
    } catch (const std::exception &e) {
        sent.failure = errorText(e);
        qWarning().noquote() << "❌ Chunk" << chunk.index << "attempt" << attempt + 1 << "failed:" << *sent.failure;
        co_return sent;
    }
    const int status = sent.response.statusCode;
    qDebug().noquote() << "  📡 Chunk" << chunk.index << "attempt" << attempt + 1 << "answered" << status;
    if (status != 200 && status != 201)
        co_return sent;
    try {
        const UploadAnswer answer = UploadAnswer::read(sent.response);
        if (!answer.isObject)
            throw std::runtime_error("upload answer is not a JSON object");
        auto confirm = _confirmation->confirmChunk(scope, chunk.ids, chunk.sentEditTimes, answer, _report);
        sent.confirmed = co_await confirm;
    } catch (const std::exception &e) {
        sent.failure = errorText(e);
        qWarning().noquote() << "❌ Chunk" << chunk.index << "answer unreadable:" << *sent.failure;
    }
    co_return sent;
}

bool PrescriptionUpload::refusedChunk(const ApiResponse &r, int index)
{
    const int status = r.statusCode;
    if (status == 401 || status == 403) {
        _report->errors.append(QStringLiteral("Prescription upload refused (%1): sign in again").arg(status));
        return true;
    }
    if (status == 404) {
        _report->errors.append(QStringLiteral("Prescription upload endpoint not found (404)"));
        return true;
    }
    if (status == 422) {
        const QString reason = UploadAnswer::refusalText(r).value_or(r.message());
        qWarning().noquote() << "❌ Chunk" << index << "rejected (422):" << reason.left(300);
        _report->setSyncError(reason);
        _report->errors.append(QStringLiteral("Prescription upload rejected (422): %1")
                                   .arg(UploadAnswer::humanizePrescriptionSyncError(reason)));
        return true;
    }
    return false;
}

QCoro::Task<void> PrescriptionUpload::markAllFailed(SyncScope scope, QStringList ids, QString error)
{
    for (const QString &id : ids) {
        auto mark = _deps.queue->markFailed(scope, id, error);
        co_await mark;
    }
}

} // namespace orvanta

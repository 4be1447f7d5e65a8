#include "services/sync/patient_sync.h"

#include "services/api/api_service.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/patient/patient_service.h"
#include "services/sync/detached_runs.h"
#include "utils/error_text.h"
#include "services/sync/operation_key.h"
#include "services/sync/patient_conflict_store.h"
#include "services/sync/patient_reconciliation.h"
#include "services/sync/sync_boxes.h"
#include "services/sync/sync_scope.h"
#include "services/sync/wire/patient_wire_mapping.h"
#include "services/sync/wire/wire_reading.h"
#include "utils/patient_age_parser.h"

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QTimer>

namespace orvanta {

namespace {

using namespace std::chrono_literals;

constexpr int kBatchSize = 50;
const QString kPatientsKind = QStringLiteral("patients");
constexpr auto kBatchPause = 100ms;

QCoro::Task<void> pause(std::chrono::milliseconds ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

int intOf(const QJsonObject &m, const char *key)
{
    return m.value(QLatin1String(key)).toInt(0);
}

QStringList errorsOf(const QJsonObject &m)
{
    QStringList out;
    for (const QJsonValue &v : m.value(QStringLiteral("errors")).toArray())
        out.append(v.toString());
    return out;
}

QJsonObject counts(const char *countKey, int count, int conflicts, const QStringList &errors)
{
    return QJsonObject{{QLatin1String(countKey), count},
                       {QStringLiteral("conflicts"), conflicts},
                       {QStringLiteral("errors"), QJsonArray::fromStringList(errors)}};
}

QJsonObject failure(const QString &error)
{
    return QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), error}};
}

} // namespace

PatientSync::~PatientSync() = default;

PatientSync::PatientSync(Deps deps, QObject *parent)
    : QObject(parent), _deps(std::move(deps)), _reconciliation(std::make_unique<PatientReconciliation>(
                                                   PatientReconciliation::Deps{.conflicts = _deps.conflicts,
                                                                               .store = _deps.store,
                                                                               .prescriptions = _deps.prescriptions,
                                                                               .clock = _deps.clock}))
{
    Q_ASSERT_X(_deps.api && _deps.boxes && _deps.conflicts && _deps.runs && _deps.store && _deps.prescriptions
                   && _deps.client,
               "PatientSync", "every dependency is required");
    Q_ASSERT_X(_deps.hasInternetConnection && _deps.fullSyncRunning && _deps.clock, "PatientSync", "every dependency is required");
}

// --- the run ----------------------------------------------------------------------------

QCoro::Task<SyncResult> PatientSync::syncPatients()
{
    // Two runs at once would upload the same patients twice and interleave their store
    // writes; a second caller waits for the running one and shares its report.
    if (auto running = _patientRun) {
        qDebug().noquote() << "SyncService.syncPatients: a run is going — joining it";
        co_await running->done.done();
        co_return SyncResult(running->result);
    }
    auto run = std::make_shared<PatientRun>();
    _patientRun = run;
    try {
        run->result = co_await runSyncPatients();
    } catch (const std::exception &e) {
        run->result = SyncResult::error(QStringLiteral("Patient sync failed: %1").arg(errorText(e)));
    }
    if (_patientRun == run)
        _patientRun.reset();
    run->done.complete();
    co_return SyncResult(run->result);
}

// The conflict list is the doctor's the run is for: his pending reviews hold his uploads.
void PatientSync::bindConflicts(const SyncScope &scope)
{
    if (_deps.conflicts->doctorId() != scope.doctorId())
        _deps.conflicts->attach(scope);
}

QCoro::Task<SyncResult> PatientSync::runSyncPatients()
{
    if (!co_await _deps.hasInternetConnection())
        co_return SyncResult::offline();
    try {
        const SyncScope scope = co_await _deps.boxes->open();
        bindConflicts(scope);
        SyncResult result;
        const QJsonObject up = co_await uploadPatientsBatch(scope);
        result.uploaded = intOf(up, "uploaded");
        result.conflicts = intOf(up, "conflicts");
        result.errors += errorsOf(up);

        const QJsonObject down = co_await downloadPatientsBatch(scope);
        result.downloaded = intOf(down, "downloaded");
        result.conflicts += intOf(down, "conflicts");
        result.errors += errorsOf(down);

        if (result.errors.isEmpty())
            co_await scope.updateLastSyncTime(kPatientsKind);
        co_return result;
    } catch (const std::exception &e) {
        const QString error = errorText(e);
        qWarning().noquote() << "SyncService.syncPatients failed:" << error;
        co_return SyncResult::error(QStringLiteral("Patient sync failed: %1").arg(error));
    }
}

void PatientSync::scheduleSoonPatientDelta(std::chrono::milliseconds delay)
{
    if (!_soonDeltaTimer) {
        _soonDeltaTimer = new QTimer(this);
        _soonDeltaTimer->setSingleShot(true);
        connect(_soonDeltaTimer, &QTimer::timeout, this, [this] {
            if (_deps.fullSyncRunning()) {
                scheduleSoonPatientDelta(_deps.deltaRetryStep);
                return;
            }
            _deps.runs->start(runSoonPatientDelta());
        });
    }
    _soonDeltaTimer->start(delay);
}

void PatientSync::cancelSoonPatientDelta()
{
    if (_soonDeltaTimer)
        _soonDeltaTimer->stop();
}

QCoro::Task<void> PatientSync::runSoonPatientDelta()
{
    try {
        if (!co_await _deps.hasInternetConnection())
            co_return;
        const SyncResult result = co_await syncPatients();
        if (!result.errors.isEmpty())
            qWarning().noquote() << "⚠️ Soon patient delta failed:" << result.errors.join(QStringLiteral("; "));
        Q_EMIT soonPatientDeltaFinished(result);
    } catch (const std::exception &e) {
        qWarning().noquote() << "⚠️ Soon patient delta failed:" << e.what();
    }
}

// --- upload -----------------------------------------------------------------------------

QCoro::Task<QJsonObject> PatientSync::uploadPatientsBatch(SyncScope scope)
{
    int uploaded = 0;
    int conflicts = 0;
    QStringList errors;
    try {
        const QList<std::shared_ptr<SavedPatient>> all = _deps.store->getUnsyncedPatients();
        if (all.isEmpty())
            co_return counts("uploaded", 0, 0, {});
        qDebug().noquote() << QStringLiteral("📤 Uploading %1 patients...").arg(all.size());
        for (qsizetype i = 0; i < all.size(); i += kBatchSize) {
            try {
                auto batch = uploadPatientBatch(scope, all.mid(i, kBatchSize));
                const QJsonObject r = co_await batch;
                uploaded += intOf(r, "uploaded");
                conflicts += intOf(r, "conflicts");
                errors += errorsOf(r);
            } catch (const DoctorLeftError &) {
                throw;
            } catch (const std::exception &e) {
                errors.append(QStringLiteral("Batch upload failed: %1").arg(errorText(e)));
                qWarning().noquote() << "Batch upload error:" << e.what();
            }
            if (i + kBatchSize < all.size())
                co_await pause(kBatchPause);
        }
        qDebug().noquote() << QStringLiteral("✅ Patient upload complete: %1 uploaded, %2 conflicts").arg(uploaded).arg(conflicts);
    } catch (const DoctorLeftError &) {
        throw;
    } catch (const std::exception &e) {
        errors.append(QStringLiteral("Upload failed: %1").arg(errorText(e)));
        qWarning().noquote() << "❌ Patient upload error:" << e.what();
    }
    co_return counts("uploaded", uploaded, conflicts, errors);
}

QCoro::Task<QJsonObject> PatientSync::uploadPatientBatch(SyncScope scope, QList<std::shared_ptr<SavedPatient>> patients)
{
    int uploaded = 0;
    int conflicts = 0;
    QStringList errors;
    for (const auto &patient : patients) {
        const QString oldId = patient->id;
        try {
            const bool temporary = PatientWireMapping::isTemporary(*patient);
            const QJsonObject r = co_await uploadSinglePatient(scope, patient);
            const QJsonObject sent = r.value(QStringLiteral("sent")).toObject();
            if (r.value(QStringLiteral("success")).toBool(false)) {
                ++uploaded;
                const QJsonValue data = r.value(QStringLiteral("data"));
                if (temporary && data.isObject())
                    co_await _reconciliation->settleCreate(scope, oldId, data, sent);
                else
                    co_await _reconciliation->settleUpdate(scope, oldId, sent);
            } else if (r.value(QStringLiteral("conflict")).toBool(false)) {
                ++conflicts;
                if (!r.value(QStringLiteral("pending")).toBool(false))
                    co_await handlePatientConflict(scope, patient, r);
            } else {
                errors.append(QStringLiteral("Failed to upload %1: %2").arg(oldId, r.value(QStringLiteral("error")).toString()));
            }
        } catch (const DoctorLeftError &) {
            throw;
        } catch (const std::exception &e) {
            errors.append(QStringLiteral("Error uploading %1: %2").arg(oldId, errorText(e)));
        }
    }
    co_return counts("uploaded", uploaded, conflicts, errors);
}

QCoro::Task<QJsonObject> PatientSync::uploadSinglePatient(std::shared_ptr<SavedPatient> s)
{
    try {
        const SyncScope scope = co_await _deps.boxes->open();
        bindConflicts(scope);
        co_return co_await uploadSinglePatient(scope, std::move(s));
    } catch (const std::exception &e) {
        co_return failure(errorText(e));
    }
}

QCoro::Task<QJsonObject> PatientSync::uploadSinglePatient(SyncScope scope, std::shared_ptr<SavedPatient> s)
{
    try {
        // The token is whoever is signed in now: another doctor's must not carry this one's patients.
        scope.requireCurrent();
        const auto token = co_await _deps.api->getToken();
        if (!token || token->isEmpty())
            co_return failure(QStringLiteral("No auth token"));

        // Only a temporary patient is created; one with a server key is always an update, so
        // a failed lookup can never make a second copy on the backend.
        if (PatientWireMapping::isTemporary(*s) || s->id.isEmpty()) {
            auto create = createOnServer(scope, s);
            co_return co_await create;
        }
        // Both sides edited fields of the record: it waits for the doctor's review.
        if (_deps.conflicts->doctorId() == scope.doctorId() && _deps.conflicts->isPending(s->id))
            co_return QJsonObject{{QStringLiteral("success"), false},
                                  {QStringLiteral("conflict"), true},
                                  {QStringLiteral("pending"), true},
                                  {QStringLiteral("error"), QStringLiteral("Waiting for the doctor's review")}};

        PatientService &client = *_deps.client;
        // The copy compared is the backend's own: a local record would hide the server's
        // newer edits.
        auto lookupCall = client.getPatient(s->id, s->patientId.value_or(QString()));
        const PatientLookup lookup = co_await lookupCall;
        if (lookup.outcome == PatientLookup::Outcome::failed)
            co_return failure(QStringLiteral("Lookup failed: %1").arg(lookup.error));
        if (lookup.outcome == PatientLookup::Outcome::found) {
            auto conflict = checkBeforeUpdate(scope, s, lookup.patient);
            const std::optional<QJsonObject> refused = co_await conflict;
            if (refused)
                co_return *refused;
        }

        // What goes is what the record holds now; the settling compares against it.
        const QJsonObject sent = s->toMap();
        scope.requireCurrent();
        auto update = client.updatePatient(s->id, PatientWireMapping::updateInputFor(*s));
        const bool ok = co_await update;
        QJsonObject out{{QStringLiteral("success"), ok}, {QStringLiteral("sent"), sent}};
        if (!ok)
            out.insert(QStringLiteral("error"), QStringLiteral("Update failed"));
        co_return out;
    } catch (const DoctorLeftError &) {
        throw;
    } catch (const std::exception &e) {
        co_return failure(errorText(e));
    }
}

// One key for every attempt to create this patient, whatever the run: a lost answer must not
// make a second copy on the backend.
QCoro::Task<QJsonObject> PatientSync::createOnServer(SyncScope scope, std::shared_ptr<SavedPatient> s)
{
    PatientService::CreateInput input = PatientWireMapping::createInputFor(*s);
    input.idempotencyKey
        = sync::operationKey(scope.doctorId(), QStringLiteral("patient\n") + sync::versionOf(s->id, s->createdAt));
    const QJsonObject sent = s->toMap();
    PatientService &client = *_deps.client;
    auto create = client.createPatient(std::move(input));
    const std::optional<QJsonObject> answer = co_await create;
    const bool ok = answer && answer->value(QStringLiteral("success")).toBool(false);
    QJsonObject out{{QStringLiteral("success"), ok}, {QStringLiteral("sent"), sent}};
    if (answer)
        out.insert(QStringLiteral("data"), answer->value(QStringLiteral("data")));
    if (!ok)
        out.insert(QStringLiteral("error"), QStringLiteral("Create failed"));
    co_return out;
}

// The backend's copy before an update: fields it alone changed are taken into the record, so
// the update does not send their old values back; fields changed on both sides stop it.
QCoro::Task<std::optional<QJsonObject>> PatientSync::checkBeforeUpdate(SyncScope scope, std::shared_ptr<SavedPatient> s,
                                                                       QJsonObject server)
{
    QStringList fields;
    if (PatientReconciliation::hasBase(scope, s->id)) {
        auto merge = _reconciliation->mergeBeforeUpload(scope, s, server);
        fields = co_await merge;
        if (fields.isEmpty())
            co_return std::nullopt;
    } else {
        const std::optional<QDateTime> serverTime = PatientWireMapping::updatedAtOf(server);
        if (!serverTime || !s->updatedAt || *serverTime <= *s->updatedAt)
            co_return std::nullopt;
    }
    QJsonObject refused{{QStringLiteral("success"), false},
                        {QStringLiteral("conflict"), true},
                        {QStringLiteral("serverData"), server},
                        {QStringLiteral("localData"), s->toMap()},
                        {QStringLiteral("error"), QStringLiteral("Server has newer data")}};
    if (!fields.isEmpty())
        refused.insert(QStringLiteral("fields"), QJsonArray::fromStringList(fields));
    co_return refused;
}

QCoro::Task<void> PatientSync::handlePatientConflict(SyncScope scope, std::shared_ptr<SavedPatient> s,
                                                     QJsonObject result)
{
    try {
        const QJsonObject server = result.value(QStringLiteral("serverData")).toObject();
        const QJsonObject local = s->toMap();
        QStringList fields;
        for (const QJsonValue &f : result.value(QStringLiteral("fields")).toArray())
            fields.append(f.toString());
        if (fields.isEmpty())
            fields = differingFields(local, server);
        if (fields.isEmpty()) {
            // Same content on both sides: take the backend's copy, nothing is lost.
            scope.requireCurrent();
            co_await _deps.store->savePatient(server);
            co_await _deps.store->markAsSynced(s->id);
            qDebug().noquote() << "✅ Resolved conflict for patient" << s->id;
            co_return;
        }
        // The local edits stay unsynced and the backend's values wait beside them: the
        // doctor picks a side, and nothing is overwritten before that.
        co_await _reconciliation->keepForReview(scope, s->id, local, server, fields);
    } catch (const DoctorLeftError &) {
        throw;
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ Error resolving patient conflict:" << e.what();
    }
}

// --- download ---------------------------------------------------------------------------

QCoro::Task<PatientSync::Changes> PatientSync::fetchChangedPatients(SyncScope scope)
{
    const std::optional<QString> cursor = scope.getSyncCursor();
    const std::optional<QDateTime> lastSync = scope.getLastSyncTime(kPatientsKind);
    PatientService &client = *_deps.client;
    Changes changes;
    if (!cursor && !lastSync) {
        // Not saved by the client: each map goes through processDownloadedPatient, which
        // keeps unsynced local edits.
        changes.patients = co_await client.getLatest100Patients(false);
        co_return changes;
    }
    QDateTime since;
    if (cursor) {
        since = QDateTime::fromString(*cursor, Qt::ISODateWithMs);
        if (!since.isValid())
            throw std::runtime_error(QStringLiteral("unreadable sync cursor: %1").arg(*cursor).toStdString());
        since = since.toUTC();
        qDebug().noquote() << "📥 Patient delta sync via sync_cursor=" + *cursor;
    } else {
        since = lastSync->addSecs(-300);
        qDebug().noquote() << "📥 Patient delta sync (legacy) since" << since.toString(Qt::ISODate);
    }
    const PatientDeltaResult delta = co_await client.getPatientsSince(since, cursor);
    changes.patients = delta.patients;
    changes.cursor = delta.cursor;
    if (changes.patients.isEmpty()) {
        if (changes.cursor) {
            co_await scope.setSyncCursor(*changes.cursor);
            co_await scope.updateLastSyncTime(kPatientsKind);
        }
        changes.done = true;
        co_return changes;
    }
    qDebug().noquote() << QStringLiteral("📥 Patient delta sync: %1 new/updated records").arg(changes.patients.size());
    co_return changes;
}

QCoro::Task<QJsonObject> PatientSync::downloadPatientsBatch(SyncScope scope)
{
    int downloaded = 0;
    int conflicts = 0;
    QStringList errors;
    try {
        const Changes changes = co_await fetchChangedPatients(scope);
        const QList<QJsonObject> &list = changes.patients;
        if (changes.done || list.isEmpty())
            co_return counts("downloaded", 0, 0, {});

        for (qsizetype i = 0; i < list.size(); i += kBatchSize) {
            try {
                auto batch = processDownloadedPatientBatch(scope, list.mid(i, kBatchSize));
                const QJsonObject r = co_await batch;
                downloaded += intOf(r, "downloaded");
                conflicts += intOf(r, "conflicts");
                errors += errorsOf(r);
            } catch (const DoctorLeftError &) {
                throw;
            } catch (const std::exception &e) {
                errors.append(QStringLiteral("Batch download failed: %1").arg(errorText(e)));
                qWarning().noquote() << "❌ Batch download error:" << e.what();
            }
            if (i + kBatchSize < list.size())
                co_await pause(kBatchPause);
        }
        if (errors.isEmpty()) {
            if (changes.cursor) {
                co_await scope.setSyncCursor(*changes.cursor);
                qDebug().noquote() << "💾 Patient sync_cursor updated:" << *changes.cursor;
            }
            co_await scope.updateLastSyncTime(kPatientsKind);
        }
        qDebug().noquote() << QStringLiteral("✅ Patient download complete: %1 downloaded, %2 conflicts").arg(downloaded).arg(conflicts);
    } catch (const DoctorLeftError &) {
        throw;
    } catch (const std::exception &e) {
        errors.append(QStringLiteral("Download failed: %1").arg(errorText(e)));
        qWarning().noquote() << "❌ Patient download error:" << e.what();
    }
    co_return counts("downloaded", downloaded, conflicts, errors);
}

QCoro::Task<QJsonObject> PatientSync::processDownloadedPatientBatch(SyncScope scope, QList<QJsonObject> maps)
{
    int downloaded = 0;
    int conflicts = 0;
    QStringList errors;
    for (const QJsonObject &m : maps) {
        const QString id = PatientWireMapping::internalIdOf(m);
        try {
            const QJsonObject r = co_await processDownloadedPatient(scope, m);
            // A conflict counts as a conflict even where the map was handled: it was not
            // taken into the local store.
            if (r.value(QStringLiteral("conflict")).toBool(false))
                ++conflicts;
            else if (r.value(QStringLiteral("success")).toBool(false))
                ++downloaded;
            else
                errors.append(QStringLiteral("Failed to process %1: %2").arg(id, r.value(QStringLiteral("error")).toString()));
        } catch (const DoctorLeftError &) {
            throw;
        } catch (const std::exception &e) {
            errors.append(QStringLiteral("Error processing %1: %2").arg(id, errorText(e)));
        }
    }
    co_return counts("downloaded", downloaded, conflicts, errors);
}

QCoro::Task<QJsonObject> PatientSync::processDownloadedPatient(SyncScope scope, QJsonObject m)
{
    const QJsonObject ok{{QStringLiteral("success"), true}};
    try {
        const QString internalId = PatientWireMapping::internalIdOf(m);
        if (internalId.isEmpty())
            co_return failure(QStringLiteral("Invalid patient ID"));
        m = PatientWireMapping::asStoredMap(std::move(m), internalId);

        auto reconcile = _reconciliation->reconcile(scope, m);
        if (co_await reconcile == PatientReconciliation::Outcome::conflict)
            co_return QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("conflict"), true}};
        co_return ok;
    } catch (const DoctorLeftError &) {
        throw;
    } catch (const std::exception &e) {
        co_return failure(errorText(e));
    }
}

QStringList PatientSync::detectConflictFields(const QJsonObject &a, const QJsonObject &b)
{
    QStringList out;
    for (const char *key : {"name", "phone", "address"}) {
        const QString x = lenient::textOrEmpty(a.value(QLatin1String(key))).trimmed();
        const QString y = lenient::textOrEmpty(b.value(QLatin1String(key))).trimmed();
        if (!x.isEmpty() && !y.isEmpty() && x != y)
            out.append(QLatin1String(key));
    }
    if (!PatientAgeParser::agesSemanticallyEqual(a, b) && !PatientAgeParser::displayFromMap(a).isEmpty() &&
        !PatientAgeParser::displayFromMap(b).isEmpty())
        out.append(QStringLiteral("age"));
    return out;
}

QStringList PatientSync::differingFields(const QJsonObject &a, const QJsonObject &b)
{
    QStringList out = detectConflictFields(a, b);
    for (const char *key : {"name", "phone", "address", "gender", "blood_group", "email", "occupation", "referred_by",
                            "height", "weight"}) {
        const QString k = QLatin1String(key);
        if (out.contains(k))
            continue;
        if (lenient::textOrEmpty(a.value(k)).trimmed() != lenient::textOrEmpty(b.value(k)).trimmed())
            out.append(k);
    }
    if (!out.contains(QStringLiteral("age")) && !PatientAgeParser::agesSemanticallyEqual(a, b))
        out.append(QStringLiteral("age"));
    return out;
}

} // namespace orvanta

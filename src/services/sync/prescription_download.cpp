#include "services/sync/prescription_download.h"

#include "services/api/api_service.h"
#include "services/database/prescription_database_service.h"
#include "services/patient/patient_service.h"
#include "utils/error_text.h"
#include "services/sync/patient_sync.h"
#include "services/sync/prescription_sync_state.h"
#include "services/sync/sync_boxes.h"
#include "services/sync/sync_scope.h"
#include "services/sync/wire/medicine_wire_mapping.h"
#include "services/sync/wire/prescription_wire_mapping.h"
#include "services/sync/wire/wire_reading.h"

#include <QDebug>

#include <algorithm>

namespace orvanta {

namespace {

using namespace prescription_sync;
using PrescriptionPtr = std::shared_ptr<SavedPrescription>;

constexpr int kPerPage = 100;
// A backend that keeps answering more pages is not followed for ever.
constexpr int kMaxPages = 200;
const QString kPrescriptionsKind = QStringLiteral("prescriptions");

// The local line a downloaded line stands for: same id, else same place and name.
std::shared_ptr<SavedMedicine> localLineFor(const SavedPrescription &local, const SavedMedicine &server,
                                            qsizetype index)
{
    for (const auto &m : local.medicines)
        if (m && !m->id.isEmpty() && m->id == server.id)
            return m;
    if (index < local.medicines.size() && local.medicines.at(index) && local.medicines.at(index)->name == server.name)
        return local.medicines.at(index);
    return nullptr;
}

// The server copy with what the server does not carry taken from the local record.
void mergeServerCopy(SavedPrescription &local, const SavedPrescription &server, const QDateTime &now)
{
    SavedPrescription merged = server;
    merged.id = local.id;
    merged.qrString = local.qrString;
    merged.referralSelectionsJson = local.referralSelectionsJson;
    merged.schemaVersion = local.schemaVersion;
    merged.lastSyncedAt = now;
    if (!merged.prescriptionUuid || merged.prescriptionUuid->trimmed().isEmpty())
        merged.prescriptionUuid = local.prescriptionUuid;
    if (!merged.serverId)
        merged.serverId = local.serverId;
    for (qsizetype i = 0; i < merged.medicines.size(); ++i) {
        const auto &m = merged.medicines.at(i);
        const auto l = m ? localLineFor(local, *m, i) : nullptr;
        if (!l)
            continue;
        using W = MedicineWireMapping;
        m->type = W::keepFullMedicineText(l->type, m->type);
        m->quantity = W::keepFullMedicineText(l->quantity, m->quantity);
        m->frequency = W::keepFullMedicineText(l->frequency, m->frequency);
        m->route = W::keepFullMedicineText(l->route, m->route);
        m->specialInstructions = W::keepFullMedicineText(l->specialInstructions, m->specialInstructions);
        m->interval = W::keepFullMedicineText(l->interval, m->interval);
        m->tillNumber = W::keepFullMedicineText(l->tillNumber, m->tillNumber);
        m->tillUnit = W::keepFullMedicineText(l->tillUnit, m->tillUnit);
        m->combinedMedicines = l->combinedMedicines;
    }
    local = merged; // assignment keeps the record where it is stored
}

// The stored record a server object stands for: by its sync entry's server id, its own ids,
// or its prescription number; with that entry.
std::pair<PrescriptionPtr, std::shared_ptr<SyncMetadata>> localCopyOf(const hoardex::Box<SavedPrescription> &box,
                                                                      const hoardex::Box<SyncMetadata> &metadata,
                                                                      const QJsonObject &entry,
                                                                      const QString &serverKey)
{
    const QString serverIdField = lenient::textOrEmpty(entry.value(QStringLiteral("id")));
    const QString localId = lenient::textOrEmpty(entry.value(QStringLiteral("local_id")));
    const QString number = lenient::textOrEmpty(entry.value(QStringLiteral("prescription_uuid"))).trimmed();
    for (const auto &p : box.values()) {
        if (!p)
            continue;
        const auto meta = metadata.get(hoardex::HoardexKey(p->id));
        const bool byMeta = meta && meta->serverId && *meta->serverId == serverKey;
        const bool byId = p->id == serverKey || (!localId.isEmpty() && p->id == localId)
            || (!serverIdField.isEmpty() && p->id == serverIdField);
        const bool byServerId = p->serverId && *p->serverId == serverKey;
        const bool byNumber = !number.isEmpty() && p->prescriptionUuid && p->prescriptionUuid->trimmed() == number;
        if (byMeta || byId || byServerId || byNumber)
            return {p, meta};
    }
    return {};
}

} // namespace

PrescriptionDownload::PrescriptionDownload(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.api && _deps.boxes && _deps.patients && _deps.clock, "PrescriptionDownload",
               "every dependency is required");
}

QCoro::Task<int> PrescriptionDownload::downloadPrescriptions()
{
    _errors.clear();
    _conflicts = 0;
    int stored = 0;
    try {
        const SyncScope scope = co_await _deps.boxes->ensureBoxesOpen();
        auto fetch = fetchChanged(scope);
        const std::optional<Fetched> fetched = co_await fetch;
        if (!fetched)
            co_return 0;
        const DownloadPage &all = fetched->all;
        co_await mergePatients(scope, all.patients);

        if (!scope.prescriptions()) {
            qDebug().noquote() << "📥 Prescriptions box not open — downloaded prescriptions not stored";
            _errors.append(QStringLiteral("Prescription download not stored: the prescriptions box is not open"));
            co_return 0;
        }
        co_await applyDeletions(scope, all.deletedIds);

        for (const QJsonObject &entry : all.prescriptions) {
            std::optional<QString> failure;
            try {
                auto store = storeDownloadedPrescription(scope, entry);
                const int outcome = co_await store;
                if (outcome > 0)
                    ++stored;
                else if (outcome < 0)
                    ++_conflicts;
            } catch (const DoctorLeftError &) {
                throw;
            } catch (const std::exception &e) {
                failure = errorText(e);
            }
            if (failure) {
                qWarning().noquote() << "⚠️ Downloaded prescription skipped:" << *failure;
                _errors.append(QStringLiteral("Downloaded prescription skipped: %1").arg(*failure));
            }
        }

        // The last download time moves only when every server copy found its place: one held
        // back by local changes must come again after the next upload.
        if (_conflicts > 0) {
            qDebug().noquote() << "📥" << _conflicts
                               << "prescription(s) changed on both sides — last download time kept";
        } else if (fetched->complete && all.serverTime.isString() && !all.serverTime.toString().isEmpty()) {
            auto stamp = scope.setLastSyncText(kPrescriptionsKind, all.serverTime.toString());
            co_await stamp;
            qDebug().noquote() << "📥 Last prescription download time:" << all.serverTime.toString();
        }
        qDebug().noquote() << "📥 Prescription download stored" << stored;
        co_return stored;
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ Prescription download failed:" << e.what();
        _errors.append(QStringLiteral("Prescription download failed: %1").arg(errorText(e)));
    }
    co_return stored;
}

QCoro::Task<std::optional<PrescriptionDownload::Fetched>> PrescriptionDownload::fetchChanged(SyncScope scope)
{
    auto tokenCall = _deps.api->getToken();
    const std::optional<QString> token = co_await tokenCall;
    if (!token || token->isEmpty()) {
        qDebug().noquote() << "📥 Prescription download skipped: no bearer token";
        _errors.append(QStringLiteral("Prescription download skipped: not signed in"));
        co_return std::nullopt;
    }
    auto first = firstPage(scope.getLastSyncTime(kPrescriptionsKind));
    const auto answered = co_await first;
    if (!answered)
        co_return std::nullopt;
    auto [response, request] = *answered;

    Fetched fetched{DownloadPage::read(response), false};
    DownloadPage &all = fetched.all;
    fetched.complete = all.lastPage <= kMaxPages;
    // The server time of the first page bounds the run: what changes while the later pages
    // come is fetched again next time.
    for (int page = 2; page <= std::min(all.lastPage, kMaxPages); ++page) {
        request.query.insert(QStringLiteral("page"), QString::number(page));
        auto next = _deps.api->get(request.url, request.query);
        const ApiResponse more = co_await next;
        if (more.statusCode != 200) {
            fetched.complete = false;
            _errors.append(
                QStringLiteral("Prescription download stopped at page %1: status %2").arg(page).arg(more.statusCode));
            break;
        }
        const DownloadPage p = DownloadPage::read(more);
        all.prescriptions += p.prescriptions;
        all.patients += p.patients;
        all.deletedIds += p.deletedIds;
    }
    qDebug().noquote() << QStringLiteral("📥 %1 prescriptions, %2 patients, %3 deletions")
                              .arg(all.prescriptions.size())
                              .arg(all.patients.size())
                              .arg(all.deletedIds.size());
    co_return fetched;
}

QCoro::Task<std::optional<std::pair<ApiResponse, PrescriptionDownload::Request>>> PrescriptionDownload::firstPage(
    std::optional<QDateTime> last)
{
    const QString lastText = last ? last->toString(Qt::ISODateWithMs) : QString();
    Request request{PatientService::rxBaseUrl() + QStringLiteral("/prescriptions"),
                    {{QStringLiteral("per_page"), QString::number(kPerPage)},
                     {QStringLiteral("order_by"), QStringLiteral("updated_at")},
                     {QStringLiteral("order"), QStringLiteral("desc")}}};
    if (last)
        request.query.insert(QStringLiteral("updated_after"), lastText);
    qDebug().noquote() << "📥 Downloading prescriptions from" << request.url;
    auto call = _deps.api->get(request.url, request.query);
    ApiResponse r = co_await call;
    qDebug().noquote() << "  📡 Prescription download answered" << r.statusCode;
    if (r.statusCode == 401) {
        request = Request{PatientService::rxBaseUrl() + QStringLiteral("/sync/download"), {}};
        if (last)
            request.query.insert(QStringLiteral("last_sync"), lastText);
        qDebug().noquote() << "  ↪ 401 — trying" << request.url;
        auto fallback = _deps.api->get(request.url, request.query);
        r = co_await fallback;
        if (r.statusCode == 401) {
            _errors.append(QStringLiteral("Prescription download refused (401): sign in again"));
            co_return std::nullopt;
        }
    }
    if (r.statusCode != 200) {
        qWarning().noquote() << "❌ Prescription download failed:" << r.statusCode << r.error.value_or(QString())
                             << r.message().left(200);
        _errors.append(QStringLiteral("Prescription download failed: %1")
                           .arg(r.statusCode == 0 ? r.error.value_or(QStringLiteral("no answer"))
                                                  : QStringLiteral("status %1").arg(r.statusCode)));
        co_return std::nullopt;
    }
    co_return std::make_pair(r, request);
}

QCoro::Task<void> PrescriptionDownload::mergePatients(SyncScope scope, QList<QJsonObject> patients)
{
    for (const QJsonObject &patient : patients) {
        try {
            auto merge = _deps.patients->processDownloadedPatient(scope, patient);
            co_await merge;
        } catch (const DoctorLeftError &) {
            throw;
        } catch (const std::exception &e) {
            qWarning().noquote() << "⚠️ Downloaded patient not merged:" << e.what();
        }
    }
}

QCoro::Task<void> PrescriptionDownload::applyDeletions(SyncScope scope, QStringList deletedIds)
{
    auto box = scope.prescriptions();
    auto metadata = scope.metadata();
    for (const QString &deletedId : deletedIds) {
        PrescriptionPtr victim;
        std::shared_ptr<SyncMetadata> victimMeta;
        for (const auto &p : box->values()) {
            if (!p)
                continue;
            const auto meta = metadata->get(hoardex::HoardexKey(p->id));
            if ((meta && meta->serverId && *meta->serverId == deletedId) || p->id == deletedId) {
                victim = p;
                victimMeta = meta;
                break;
            }
        }
        if (!victim)
            continue;
        // Edited here since the backend last saw it: the doctor's edit is kept and goes up.
        if (hasUnsyncedChanges(*victim, victimMeta.get())) {
            qDebug().noquote() << "⚠️ Prescription" << victim->id
                               << "deleted on the server but changed here — kept";
            ++_conflicts;
            continue;
        }
        const QString id = victim->id;
        scope.requireCurrent();
        auto removeRecord = box->remove(hoardex::HoardexKey(id));
        co_await removeRecord;
        auto removeMeta = metadata->remove(hoardex::HoardexKey(id));
        co_await removeMeta;
        qDebug().noquote() << "🗑️ Prescription deleted on the server removed here:" << id;
    }
}

QCoro::Task<int> PrescriptionDownload::storeDownloadedPrescription(SyncScope scope, QJsonObject entry)
{
    auto box = scope.prescriptions();
    auto metadata = scope.metadata();
    const QString serverKey = PrescriptionWireMapping::serverKeyOf(entry);
    if (serverKey.isEmpty())
        co_return 0;
    const auto [match, matchMeta] = localCopyOf(*box, *metadata, entry, serverKey);

    const QDateTime serverTime = PrescriptionWireMapping::serverEditTime(entry).value_or(_deps.clock());
    const PrescriptionPtr fresh = PrescriptionWireMapping::jsonToPrescription(entry);

    scope.requireCurrent();
    if (!match) {
        auto put = box->put(hoardex::HoardexKey(fresh->id), fresh);
        co_await put;
        auto meta = std::make_shared<SyncMetadata>(fresh->id, serverTime, kEntityType);
        meta->serverId = serverKey;
        meta->isSynced = true;
        meta->isDeleted = false;
        meta->syncRetryCount = 0;
        auto putMeta = metadata->put(hoardex::HoardexKey(fresh->id), meta);
        co_await putMeta;
        qDebug().noquote() << "📥 New prescription from the server:" << fresh->id;
        co_return 1;
    }

    const QDateTime localTime = editTime(*match);
    if (serverTime <= localTime)
        co_return 0;
    if (hasUnsyncedChanges(*match, matchMeta.get())) {
        qDebug().noquote() << "⚠️ Prescription" << match->id
                           << "changed here and on the server — local edit goes up first";
        co_return -1;
    }

    mergeServerCopy(*match, *fresh, _deps.clock());
    auto put = box->put(hoardex::HoardexKey(match->id), match);
    co_await put;
    // A record that had no entry gets one: without it the upload would send the server's own
    // copy back as new.
    auto meta = matchMeta ? matchMeta : std::make_shared<SyncMetadata>(match->id, serverTime, kEntityType);
    if (!matchMeta)
        meta->serverId = serverKey;
    meta->lastModified = serverTime;
    meta->isSynced = true;
    auto putMeta = metadata->put(hoardex::HoardexKey(match->id), meta);
    co_await putMeta;
    qDebug().noquote() << "📥 Prescription" << match->id << "updated from the server";
    co_return 1;
}

} // namespace orvanta

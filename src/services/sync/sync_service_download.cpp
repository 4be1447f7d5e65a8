// The prescription channel, download half: prescriptions changed on the backend since the
// last download come down page by page with their patients and deletions, and are stored in
// the signed-in doctor's box.
//
// A server copy never overwrites a record holding local changes the backend has not seen:
// the record is left for the next upload, the clash is counted as a conflict, and the last
// download time stays where it was so that the server copy comes again once the upload has
// settled which edit is newer. A newer server copy of a settled record is merged into it:
// what the server does not carry (QR text, referral selections, full medicine texts cut by
// its 20-character columns) stays as it was.
#include "services/sync/sync_service.h"

#include "services/sync/sync_boxes.h"

#include "services/database/box_catalogue.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
#include "services/sync/patient_sync.h"
#include "services/sync/prescription_sync_state.h"
#include "services/sync/wire/download_page.h"
#include "services/sync/wire/medicine_wire_mapping.h"
#include "services/sync/wire/prescription_wire_mapping.h"
#include "services/sync/wire/wire_reading.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvanta {

namespace {

using namespace prescription_sync;
using PrescriptionPtr = std::shared_ptr<SavedPrescription>;

// A backend that keeps answering more pages is not followed for ever.
constexpr int kPerPage = 100;
constexpr int kMaxPages = 200;
const QString kPrescriptionsKind = QStringLiteral("prescriptions");

// The local line a downloaded line stands for: same id, else same place and name.
std::shared_ptr<SavedMedicine> localLineFor(const SavedPrescription &local, const SavedMedicine &server, qsizetype index)
{
    for (const auto &m : local.medicines)
        if (m && !m->id.isEmpty() && m->id == server.id)
            return m;
    if (index < local.medicines.size() && local.medicines.at(index) && local.medicines.at(index)->name == server.name)
        return local.medicines.at(index);
    return nullptr;
}

// The server copy with what the server does not carry taken from the local record.
void mergeServerCopy(SavedPrescription &local, const SavedPrescription &server)
{
    SavedPrescription merged = server;
    merged.id = local.id;
    merged.qrString = local.qrString;
    merged.referralSelectionsJson = local.referralSelectionsJson;
    merged.schemaVersion = local.schemaVersion;
    merged.lastSyncedAt = QDateTime::currentDateTime();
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
    local = merged;  // assignment keeps the record where it is stored
}

std::shared_ptr<hoardex::Box<SyncMetadata>> metadataBox()
{
    return SafeHoardex::engine().box<SyncMetadata>(QString::fromLatin1(box_names::kSyncMetadata));
}

} // namespace

QString SyncService::_prescriptionsUrl()
{
    return _rxBaseUrl() + QStringLiteral("/prescriptions");
}

QString SyncService::_syncDownloadUrl()
{
    return _rxBaseUrl() + QStringLiteral("/sync/download");
}

// --- the download ----------------------------------------------------------------------------

QCoro::Task<int> SyncService::_downloadPrescriptions()
{
    _prescriptionDownloadErrors.clear();
    _prescriptionDownloadConflicts = 0;
    int stored = 0;
    try {
        auto tokenCall = _api.getToken();
        const std::optional<QString> token = co_await tokenCall;
        if (!token || token->isEmpty()) {
            qDebug().noquote() << "📥 Prescription download skipped: no bearer token";
            _prescriptionDownloadErrors.append(QStringLiteral("Prescription download skipped: not signed in"));
            co_return 0;
        }
        const std::optional<QDateTime> last = _boxes->getLastSyncTime(kPrescriptionsKind);
        const QString lastText = last ? last->toString(Qt::ISODateWithMs) : QString();

        QMap<QString, QString> query{{QStringLiteral("per_page"), QString::number(kPerPage)},
                                     {QStringLiteral("order_by"), QStringLiteral("updated_at")},
                                     {QStringLiteral("order"), QStringLiteral("desc")}};
        if (last)
            query.insert(QStringLiteral("updated_after"), lastText);
        QString url = _prescriptionsUrl();
        qDebug().noquote() << "📥 Downloading prescriptions from" << url;
        auto first = _api.get(url, query);
        ApiResponse r = co_await first;
        qDebug().noquote() << "  📡 Prescription download answered" << r.statusCode;
        if (r.statusCode == 401) {
            url = _syncDownloadUrl();
            query.clear();
            if (last)
                query.insert(QStringLiteral("last_sync"), lastText);
            qDebug().noquote() << "  ↪ 401 — trying" << url;
            auto fallback = _api.get(url, query);
            r = co_await fallback;
            if (r.statusCode == 401) {
                _prescriptionDownloadErrors.append(QStringLiteral("Prescription download refused (401): sign in again"));
                co_return 0;
            }
        }
        if (r.statusCode != 200) {
            qWarning().noquote() << "❌ Prescription download failed:" << r.statusCode << r.error.value_or(QString()) << r.message().left(200);
            _prescriptionDownloadErrors.append(QStringLiteral("Prescription download failed: %1")
                                                   .arg(r.statusCode == 0 ? r.error.value_or(QStringLiteral("no answer"))
                                                                          : QStringLiteral("status %1").arg(r.statusCode)));
            co_return 0;
        }

        DownloadPage all = DownloadPage::read(r);
        bool complete = all.lastPage <= kMaxPages;
        // The server time of the first page bounds the run: what changes while the later
        // pages come is fetched again next time.
        for (int page = 2; page <= std::min(all.lastPage, kMaxPages); ++page) {
            query.insert(QStringLiteral("page"), QString::number(page));
            auto next = _api.get(url, query);
            const ApiResponse more = co_await next;
            if (more.statusCode != 200) {
                complete = false;
                _prescriptionDownloadErrors.append(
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

        for (const QJsonObject &patient : all.patients) {
            try {
                auto merge = _patients->processDownloadedPatient(patient);
                co_await merge;
            } catch (const std::exception &e) {
                qWarning().noquote() << "⚠️ Downloaded patient not merged:" << e.what();
            }
        }

        auto box = PrescriptionDatabaseService::_boxOrNull();
        if (!box) {
            qDebug().noquote() << "📥 Prescriptions box not open — downloaded prescriptions not stored";
            _prescriptionDownloadErrors.append(QStringLiteral("Prescription download not stored: the prescriptions box is not open"));
            co_return 0;
        }
        auto metadata = metadataBox();

        for (const QString &deletedId : all.deletedIds) {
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
                qDebug().noquote() << "⚠️ Prescription" << victim->id << "deleted on the server but changed here — kept";
                ++_prescriptionDownloadConflicts;
                continue;
            }
            const QString id = victim->id;
            auto removeRecord = box->remove(hoardex::HoardexKey(id));
            co_await removeRecord;
            auto removeMeta = metadata->remove(hoardex::HoardexKey(id));
            co_await removeMeta;
            qDebug().noquote() << "🗑️ Prescription deleted on the server removed here:" << id;
        }

        for (const QJsonObject &entry : all.prescriptions) {
            std::optional<QString> failure;
            try {
                auto store = _storeDownloadedPrescription(entry);
                const int outcome = co_await store;
                if (outcome > 0)
                    ++stored;
                else if (outcome < 0)
                    ++_prescriptionDownloadConflicts;
            } catch (const std::exception &e) {
                failure = QString::fromUtf8(e.what());
            }
            if (failure) {
                qWarning().noquote() << "⚠️ Downloaded prescription skipped:" << *failure;
                _prescriptionDownloadErrors.append(QStringLiteral("Downloaded prescription skipped: %1").arg(*failure));
            }
        }

        // The last download time moves only when every server copy found its place: one held
        // back by local changes must come again after the next upload.
        if (_prescriptionDownloadConflicts > 0) {
            qDebug().noquote() << "📥" << _prescriptionDownloadConflicts
                               << "prescription(s) changed on both sides — last download time kept";
        } else if (complete && all.serverTime.isString() && !all.serverTime.toString().isEmpty()) {
            auto settings = _boxes->settingsBox();
            auto put = settings->put(hoardex::HoardexKey(QStringLiteral("last_sync_prescriptions")), all.serverTime.toString());
            co_await put;
            qDebug().noquote() << "📥 Last prescription download time:" << all.serverTime.toString();
        }
        qDebug().noquote() << "📥 Prescription download stored" << stored;
        co_return stored;
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ Prescription download failed:" << e.what();
        _prescriptionDownloadErrors.append(QStringLiteral("Prescription download failed: %1").arg(QString::fromUtf8(e.what())));
    }
    co_return stored;
}

// 1 when stored (new or newer), 0 when the local copy stays, -1 when the server copy is newer
// but the local record holds changes not yet uploaded.
QCoro::Task<int> SyncService::_storeDownloadedPrescription(QJsonObject entry)
{
    auto box = PrescriptionDatabaseService::_boxOrNull();
    auto metadata = metadataBox();
    const QString serverKey = PrescriptionWireMapping::serverKeyOf(entry);
    if (serverKey.isEmpty())
        co_return 0;
    const QString serverIdField = wire::text(entry.value(QStringLiteral("id")));
    const QString localId = wire::text(entry.value(QStringLiteral("local_id")));
    const QString number = wire::text(entry.value(QStringLiteral("prescription_uuid"))).trimmed();

    PrescriptionPtr match;
    std::shared_ptr<SyncMetadata> matchMeta;
    for (const auto &p : box->values()) {
        if (!p)
            continue;
        const auto meta = metadata->get(hoardex::HoardexKey(p->id));
        const bool byMeta = meta && meta->serverId && *meta->serverId == serverKey;
        const bool byId = p->id == serverKey || (!localId.isEmpty() && p->id == localId)
                          || (!serverIdField.isEmpty() && p->id == serverIdField);
        const bool byServerId = p->serverId && *p->serverId == serverKey;
        const bool byNumber = !number.isEmpty() && p->prescriptionUuid && p->prescriptionUuid->trimmed() == number;
        if (byMeta || byId || byServerId || byNumber) {
            match = p;
            matchMeta = meta;
            break;
        }
    }

    const QDateTime serverTime = PrescriptionWireMapping::serverEditTime(entry).value_or(QDateTime::currentDateTime());
    const PrescriptionPtr fresh = PrescriptionWireMapping::jsonToPrescription(entry);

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
        qDebug().noquote() << "📥 New prescription from the server for" << fresh->patientName;
        co_return 1;
    }

    const QDateTime localTime = editTime(*match);
    if (serverTime <= localTime)
        co_return 0;
    if (hasUnsyncedChanges(*match, matchMeta.get())) {
        qDebug().noquote() << "⚠️ Prescription" << match->id << "changed here and on the server — local edit goes up first";
        co_return -1;
    }

    mergeServerCopy(*match, *fresh);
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

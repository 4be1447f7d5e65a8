#include "services/sync/prescription_confirmation.h"

#include "services/api/api_request.h"
#include "services/api/api_service.h"
#include "services/database/prescription_database_service.h"
#include "services/patient/patient_service.h"
#include "utils/error_text.h"
#include "services/sync/prescription_sync_queue.h"
#include "services/sync/prescription_sync_state.h"
#include "services/sync/sync_scope.h"
#include "services/sync/upload_report.h"
#include "services/sync/wire/prescription_wire_mapping.h"
#include "services/sync/wire/wire_reading.h"

#include <QDebug>

namespace orvanta {

namespace {

using prescription_sync::editTime;
using PrescriptionPtr = std::shared_ptr<SavedPrescription>;

// The backend's copy is ours when it names our local id, or our patient under our number.
bool isOurRecord(const QJsonObject &found, const SavedPrescription &p)
{
    if (lenient::textOrEmpty(found.value(QStringLiteral("local_id"))) == p.id)
        return true;
    if (lenient::textOrEmpty(found.value(QStringLiteral("prescription_uuid")))
        != p.prescriptionUuid.value_or(QString()).trimmed())
        return false;
    QStringList theirs{lenient::textOrEmpty(found.value(QStringLiteral("patient_id")))};
    const QJsonObject patient = found.value(QStringLiteral("patient")).toObject();
    theirs << lenient::textOrEmpty(patient.value(QStringLiteral("id")))
           << lenient::textOrEmpty(patient.value(QStringLiteral("patient_id")))
           << lenient::textOrEmpty(patient.value(QStringLiteral("display_id")));
    theirs.removeAll(QString());
    const QString internal = p.internalPatientId.value_or(QString());
    return (!internal.isEmpty() && theirs.contains(internal))
        || (!p.patientId.isEmpty() && theirs.contains(p.patientId));
}

// The rejections of the answer that concern these ids and were not also confirmed, with
// their reasons; every reason becomes the latest sync error.
QHash<QString, QString> rejectionsOf(const UploadAnswer &answer, const QStringList &ids,
                                     const QHash<QString, QJsonObject> &synced, UploadReport &report)
{
    QHash<QString, QString> rejected;
    for (const UploadAnswer::Failure &failure : answer.failed) {
        if (!failure.error.isEmpty())
            report.setSyncError(failure.error);
        qWarning().noquote() << "❌ Server rejected prescription" << failure.localId << ":"
                             << UploadAnswer::humanizePrescriptionSyncError(failure.error);
        if (ids.contains(failure.localId) && !synced.contains(failure.localId))
            rejected.insert(failure.localId,
                            failure.error.isEmpty() ? QStringLiteral("Rejected by the server") : failure.error);
    }
    return rejected;
}

} // namespace

PrescriptionConfirmation::PrescriptionConfirmation(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.api && _deps.queue, "PrescriptionConfirmation", "every dependency is required");
}

QCoro::Task<int> PrescriptionConfirmation::confirmChunk(SyncScope scope, QStringList ids,
                                                        QHash<QString, QDateTime> sentEditTimes, UploadAnswer answer,
                                                        std::shared_ptr<UploadReport> report)
{
    auto box = scope.prescriptions();
    if (!box)
        co_return 0;
    if (answer.refused) {
        const QString reason = answer.message;
        qWarning().noquote() << "❌ Upload answered success=false:" << reason.left(300);
        report->errors.append(QStringLiteral("Prescription upload refused by the server%1")
                                  .arg(reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
        co_return 0;
    }
    QHash<QString, QJsonObject> synced;
    for (const QJsonObject &entry : answer.synced)
        synced.insert(lenient::textOrEmpty(entry.value(QStringLiteral("local_id"))), entry);
    // A rejection is a real failure: recorded, so that it backs off and, when it persists,
    // shows as stuck instead of being sent every 30 s for ever.
    const QHash<QString, QString> rejected = rejectionsOf(answer, ids, synced, *report);

    int confirmed = 0;
    int unconfirmed = 0;
    for (const QString &id : ids) {
        if (rejected.contains(id)) {
            const QString reason = UploadAnswer::humanizePrescriptionSyncError(rejected.value(id));
            auto mark = _deps.queue->markFailed(scope, id, reason);
            co_await mark;
            report->errors.append(QStringLiteral("Prescription %1 rejected: %2").arg(id, reason));
            continue;
        }
        const auto found = synced.constFind(id);
        if (found == synced.constEnd()) {
            qDebug().noquote() << "  ⚠️ Prescription" << id << "not confirmed — stays pending";
            ++unconfirmed;
            continue;
        }
        const QString serverId = UploadAnswer::serverIdOf(*found).trimmed();
        const PrescriptionPtr p = box->get(hoardex::HoardexKey(id));
        if (!p)
            continue;
        // An echo of the local id is no confirmation, unless the record came from the server
        // and its local id is the server's id.
        if (serverId.isEmpty() || (serverId == id && p->serverId.value_or(QString()) != serverId)) {
            qDebug().noquote() << "  ⚠️ Prescription" << id
                               << "confirmed without a server id of its own — stays pending";
            ++unconfirmed;
            continue;
        }
        std::optional<QString> failure;
        try {
            const std::optional<QString> number = wire::nonEmptyText(found->value(QStringLiteral("prescription_uuid")));
            std::optional<QString> qr = wire::nonEmptyText(found->value(QStringLiteral("qr_string")));
            if (!qr) {
                auto generate = generateQrForPrescription(serverId);
                qr = co_await generate;
            }
            auto write
                = _deps.queue->writeConfirmed(scope, id, serverId, number, qr, sentEditTimes.value(id, editTime(*p)));
            co_await write;
            ++confirmed;
        } catch (const std::exception &e) {
            failure = errorText(e);
        }
        if (failure) {
            qWarning().noquote() << "❌ Could not store the confirmation of" << id << ":" << *failure;
            report->errors.append(QStringLiteral("Prescription %1 confirmed but not stored: %2").arg(id, *failure));
        }
    }
    if (unconfirmed > 0)
        report->errors.append(QStringLiteral("%1 prescription(s) not confirmed by the server").arg(unconfirmed));
    if (answer.claimed && *answer.claimed != confirmed)
        qDebug().noquote() << "  ⚠️ Server claims" << *answer.claimed << "synced; confirmed" << confirmed;
    co_return confirmed;
}

QCoro::Task<int> PrescriptionConfirmation::resolveDuplicatePrescriptions(SyncScope scope, QStringList ids,
                                                                         QHash<QString, QDateTime> sentEditTimes,
                                                                         QString serverError,
                                                                         std::shared_ptr<UploadReport> report)
{
    auto box = scope.prescriptions();
    if (!box)
        co_return 0;
    qWarning().noquote() << "⚠️ Upload answered a duplicate:"
                         << UploadAnswer::humanizePrescriptionSyncError(serverError);
    int confirmed = 0;
    int unresolved = 0;
    for (const QString &id : ids) {
        const PrescriptionPtr p = box->get(hoardex::HoardexKey(id));
        if (!p)
            continue;
        const QString number = p->prescriptionUuid.value_or(QString()).trimmed();
        std::optional<QJsonObject> found;
        if (!number.isEmpty()) {
            auto lookup = findServerPrescriptionByNumber(number);
            found = co_await lookup;
        }
        if (found && isOurRecord(*found, *p)) {
            const QString serverId = UploadAnswer::serverIdOf(*found).trimmed();
            if (!serverId.isEmpty() && (serverId != id || p->serverId.value_or(QString()) == serverId)) {
                std::optional<QString> failure;
                try {
                    const std::optional<QString> qr = wire::nonEmptyText(found->value(QStringLiteral("qr_string")));
                    auto write = _deps.queue->writeConfirmed(scope, id, serverId, std::nullopt, qr,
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
                    : QStringLiteral("Server reported a duplicate: %1")
                          .arg(UploadAnswer::humanizePrescriptionSyncError(serverError));
        auto mark = _deps.queue->markFailed(scope, id, reason);
        co_await mark;
    }
    if (unresolved > 0) {
        report->setSyncError(serverError);
        report->errors.append(
            QStringLiteral("%1 prescription(s) reported as duplicates and not found on the server").arg(unresolved));
    }
    co_return confirmed;
}

QCoro::Task<std::optional<QJsonObject>> PrescriptionConfirmation::findServerPrescriptionByNumber(QString number)
{
    const std::optional<QString> segment = apiPathSegment(number);
    if (!segment)
        co_return std::nullopt;
    try {
        auto call = _deps.api->get(PatientService::rxBaseUrl() + QStringLiteral("/prescriptions/") + *segment);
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

QCoro::Task<std::optional<QString>> PrescriptionConfirmation::generateQrForPrescription(QString serverId)
{
    try {
        const auto token = co_await _deps.api->getToken();
        if (!token || token->isEmpty())
            co_return std::nullopt;
        qDebug().noquote() << "  🔄 Generating QR for prescription:" << serverId;
        auto call = _deps.api->post(PatientService::rxBaseUrl() + QStringLiteral("/qr/generate"),
                                    PrescriptionWireMapping::qrRequest(serverId));
        const ApiResponse r = co_await call;
        if (r.statusCode == 200 || r.statusCode == 201) {
            const QJsonObject data = r.payload().toObject();
            const QString q = lenient::textOrEmpty(data.value(QStringLiteral("qr_string")));
            if (!q.isEmpty()) {
                qDebug().noquote() << "  ✓ QR generated for UUID:"
                                   << lenient::textOrEmpty(data.value(QStringLiteral("prescription_uuid")));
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

} // namespace orvanta

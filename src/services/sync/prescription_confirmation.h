#pragma once
// What the backend's answer to a prescription chunk means for the stored records: each
// confirmed prescription gets its server id, number and QR text, each rejection a failed
// attempt; a duplicate-key refusal is settled by finding the backend's own copy by its
// prescription number. Texts for the sync report go to the UploadReport passed in.
// Event loop thread only.

#include "services/sync/wire/upload_answer.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvanta {

class ApiService;
class PrescriptionSyncQueue;
class SyncScope;
struct UploadReport;

class PrescriptionConfirmation
{
public:
    struct Deps
    {
        ApiService *api = nullptr;
        PrescriptionSyncQueue *queue = nullptr;
    };

    explicit PrescriptionConfirmation(Deps deps);

    // Stores what `answer` confirms of the prescriptions `ids` (sent with `sentEditTimes`);
    // how many were confirmed. A refusal of the whole chunk confirms none. Fails only when a
    // failed attempt cannot be recorded.
    QCoro::Task<int> confirmChunk(SyncScope scope, QStringList ids, QHash<QString, QDateTime> sentEditTimes,
                                  UploadAnswer answer, std::shared_ptr<UploadReport> report);
    // A duplicate-key answer means the backend already holds one of these (an earlier attempt
    // that went through unanswered, or a copy sent from another computer). Nothing is
    // confirmed until the backend's record is found by its prescription number and names this
    // record; every other one is recorded as failed.
    QCoro::Task<int> resolveDuplicatePrescriptions(SyncScope scope, QStringList ids,
                                                   QHash<QString, QDateTime> sentEditTimes, QString serverError,
                                                   std::shared_ptr<UploadReport> report);
    // The backend's prescription with this number; nothing when absent or unreachable.
    QCoro::Task<std::optional<QJsonObject>> findServerPrescriptionByNumber(QString number);
    // A QR text the backend generates for a server id; nothing without a token or on failure.
    QCoro::Task<std::optional<QString>> generateQrForPrescription(QString serverId);

private:
    Deps _deps;
};

} // namespace orvanta

#pragma once
// Prescriptions up to the backend: one at a time when the doctor saves (syncSinglePrescription)
// and every pending one in chunks of 50 for the sync runs (uploadPrescriptions). A
// prescription goes up only after its patient has a server identity. Each confirmation
// writes the server id, number and QR text to the record and a synced entry to
// "sync_metadata"; each failure is recorded there, so the record backs off and is never lost.
//
// Nothing here throws to its caller except uploadPrescriptions before its first request: the
// single upload answers a flag plus lastPrescriptionSyncError(), the batch the number
// confirmed plus lastPrescriptionUploadErrors(). Event loop thread only.

#include "hoardex/box/box.h"
#include "hoardex/util/completion.h"
#include "models/prescription/saved_prescription.h"
#include "services/api/api_response.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class ApiService;
class PatientSync;
class PrescriptionConfirmation;
class PrescriptionSyncQueue;
class ServerPatientIds;
class SyncBoxes;
class SyncScope;
struct UploadAnswer;
struct UploadReport;

class PrescriptionUpload
{
public:
    struct Deps
    {
        ApiService *api = nullptr;
        SyncBoxes *boxes = nullptr;
        PrescriptionSyncQueue *queue = nullptr;
        // Runs the patients first when prescriptions wait for a patient still under a
        // temporary id.
        PatientSync *patients = nullptr;
        // False in offline mode or when the backend does not answer.
        std::function<QCoro::Task<bool>()> hasInternetConnection;
        std::function<QDateTime()> clock;
        // The unit of the waits between a chunk's attempts (2 and 4 units, give or take 20 %).
        std::chrono::milliseconds chunkRetryBase = std::chrono::seconds(1);
    };

    explicit PrescriptionUpload(Deps deps);
    ~PrescriptionUpload();

    // Uploads one stored prescription; true when the backend confirmed it and the local record
    // got its server id. A second call for the same local id joins the first.
    QCoro::Task<bool> syncSinglePrescription(std::shared_ptr<SavedPrescription> prescription);
    // The reason of the latest failed upload, shortened for display; empty when none.
    std::optional<QString> lastPrescriptionSyncError() const;

    // Uploads every pending prescription in chunks of 50; the number the backend confirmed.
    // Fails only before its first request (selection, patient lookups); failures of the
    // requests are marks on the prescriptions and texts in lastPrescriptionUploadErrors.
    QCoro::Task<int> uploadPrescriptions();
    // What the latest uploadPrescriptions met (given-up chunks, rejections, prescriptions
    // waiting for their patient), one text each; empty after a clean run.
    QStringList lastPrescriptionUploadErrors() const;

private:
    struct UploadRun
    {
        hoardex::Completion done;
        bool result = false;
    };
    // The bodies of one batch, in upload order, and what could not be sent.
    struct Prepared
    {
        QJsonArray bodies;
        QStringList ids;
        // The edit time each body carries: a confirmation stands for what was sent, not for an
        // edit made while the request ran.
        QHash<QString, QDateTime> sentEditTimes;
        QList<QPair<QString, QString>> unreadable; // id, error
        int withoutPatient = 0;
    };
    struct Chunk
    {
        int index = 0;
        QStringList ids;
        QHash<QString, QDateTime> sentEditTimes;
        QJsonObject request;
        QByteArray idempotencyKey;
    };

    QCoro::Task<bool> syncSinglePrescriptionUnlocked(std::shared_ptr<SavedPrescription> p);
    QCoro::Task<void> refuseSingleUpload(ApiResponse response);
    std::optional<QJsonObject> confirmedEntry(const UploadAnswer &answer, const QString &id);
    QCoro::Task<bool> storeSingleConfirmation(SyncScope scope, QString id, QJsonObject entry, QDateTime sentEditTime);

    QCoro::Task<QList<std::shared_ptr<SavedPrescription>>> selectPending(SyncScope scope, bool letStuckThrough);
    QCoro::Task<Prepared> prepareBodies(QList<std::shared_ptr<SavedPrescription>> pending);
    static void addBody(Prepared &prepared, const SavedPrescription &p, const QString &patientServerId);
    QCoro::Task<int> uploadChunks(SyncScope scope, Prepared prepared);
    // What one attempt of a chunk came to: confirmed (a count), failed before or while
    // reading a 2xx answer, or another answer to look at.
    struct Attempt
    {
        ApiResponse response;
        std::optional<QString> failure;
        std::optional<int> confirmed;
    };

    QCoro::Task<int> uploadPrescriptionChunk(SyncScope scope, Chunk chunk);
    QCoro::Task<Attempt> attemptChunk(SyncScope scope, Chunk chunk, int attempt);
    // Texts of a refusal that ends a chunk at once (401, 403, 404, 422); false for others.
    bool refusedChunk(const ApiResponse &r, int index);
    QCoro::Task<void> markAllFailed(SyncScope scope, QStringList ids, QString error);

    Deps _deps;
    std::unique_ptr<ServerPatientIds> _patientIds;
    std::unique_ptr<PrescriptionConfirmation> _confirmation;
    std::shared_ptr<UploadReport> _report;
    QHash<QString, std::shared_ptr<UploadRun>> _uploadsInFlight;
};

} // namespace orvanta

#pragma once
// Prescriptions changed on the backend since the last download come down page by page with
// their patients and deletions, and are stored in the signed-in doctor's box.
//
// A server copy never overwrites a record holding local changes the backend has not seen:
// the record is left for the next upload, the clash is counted as a conflict, and the last
// download time stays where it was so that the server copy comes again once the upload has
// settled which edit is newer. A newer server copy of a settled record is merged into it:
// what the server does not carry (QR text, referral selections, full medicine texts cut by
// its 20-character columns) stays as it was. Never throws to its caller. Event loop thread
// only.

#include "models/prescription/saved_prescription.h"
#include "services/sync/wire/download_page.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvanta {

class ApiService;
class PatientSync;
class SyncBoxes;
class SyncScope;

class PrescriptionDownload
{
public:
    struct Deps
    {
        ApiService *api = nullptr;
        SyncBoxes *boxes = nullptr;
        // Takes the patients that come with the prescriptions.
        PatientSync *patients = nullptr;
        std::function<QDateTime()> clock;
    };

    explicit PrescriptionDownload(Deps deps);

    // Downloads and stores the prescriptions changed on the backend; how many were stored.
    QCoro::Task<int> downloadPrescriptions();
    // What the latest download met, one text each; empty after a clean run.
    QStringList lastDownloadErrors() const { return _errors; }
    // Server copies the latest download held back because the local record had changes of
    // its own (deletions included).
    int lastDownloadConflicts() const { return _conflicts; }

private:
    // Every page of the answer (at most 200), and whether all of them came.
    struct Fetched
    {
        DownloadPage all;
        bool complete = false;
    };

    struct Request
    {
        QString url;
        QMap<QString, QString> query;
    };

    QCoro::Task<std::optional<Fetched>> fetchChanged(SyncScope scope);
    // The first page: the prescriptions endpoint, or the sync download after a 401; nothing
    // (and a text in the errors) when neither answers 200.
    QCoro::Task<std::optional<std::pair<ApiResponse, Request>>> firstPage(std::optional<QDateTime> last);
    QCoro::Task<void> mergePatients(SyncScope scope, QList<QJsonObject> patients);
    QCoro::Task<void> applyDeletions(SyncScope scope, QStringList deletedIds);
    // 1 when stored (new or newer), 0 when the local copy stays, -1 when the server copy is
    // newer but the local record holds changes not yet uploaded.
    QCoro::Task<int> storeDownloadedPrescription(SyncScope scope, QJsonObject entry);

    Deps _deps;
    QStringList _errors;
    int _conflicts = 0;
};

} // namespace orvanta

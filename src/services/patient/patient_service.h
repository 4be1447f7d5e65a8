#pragma once
// The backend's patient register as the sync service uses it: create, update, look up one
// patient, and download changed patients page by page. Everything goes to the prescription
// API base (API_BASE_URL + "/api/rx") with the bearer token through the REST client.
//
// Nothing here throws: a failure is an empty answer (see each member). A 401 answer drops the
// stored token, so the doctor signs in again instead of retrying with a dead one. Event loop
// thread only.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

struct PatientDeltaResult
{
    QList<QJsonObject> patients;
    std::optional<QString> cursor;  // the last non-empty "meta"."sync_cursor" seen
};

// The backend's copy of one patient: found, known to be absent (404), or not learnt.
struct PatientLookup
{
    enum class Outcome { found, notFound, failed };
    Outcome outcome = Outcome::failed;
    QJsonObject patient;
    QString error;
};

class ApiService;
class OnlineModeService;
class PatientDatabaseService;

class PatientService
{
public:
    struct Deps
    {
        // Where offline patients are made and answers are stored.
        PatientDatabaseService &patients;
        // The doctor's forced-offline switch.
        const OnlineModeService &onlineMode;
        ApiService &api;
    };
    explicit PatientService(Deps deps) : _deps(deps) {}

    struct CreateInput
    {
        QString name;
        std::optional<QString> phone;
        std::optional<int> age;
        std::optional<int> ageYears;
        std::optional<int> ageMonths;
        std::optional<int> ageDays;
        std::optional<QString> gender;
        std::optional<QString> address;
        std::optional<QString> bloodGroup;
        std::optional<QString> email;
        std::optional<QString> occupation;
        std::optional<QString> referredBy;
        bool forceNew = false;
        // The client's own key of the patient (its temporary id), sent as "local_id".
        std::optional<QString> localId;
        // One key for every attempt of this creation; empty for a new key per call.
        QByteArray idempotencyKey;
        // Offline mode, no token, status 0 or >= 500, or a failed request then store a local
        // offline patient instead. The sync turns it off: an upload must never make one.
        bool allowOfflineFallback = true;
    };

    struct UpdateInput
    {
        QString name;
        std::optional<QString> phone;
        std::optional<QString> gender;
        std::optional<QString> bloodGroup;
        std::optional<QString> address;
        std::optional<QString> email;
        std::optional<QString> occupation;
        std::optional<QString> referredBy;
        std::optional<double> height;
        std::optional<double> weight;
        std::optional<qint64> ageYears;
        std::optional<qint64> ageMonths;
        std::optional<qint64> ageDays;
        std::optional<QString> age;
    };

    // "<API_BASE_URL without trailing slashes>/api/rx".
    static QString rxBaseUrl();

    // POST rx/patients. The decoded answer ({"success", "data"}) for 200/201; otherwise
    // nothing (or the offline patient's result, see CreateInput).
    QCoro::Task<std::optional<QJsonObject>> createPatient(CreateInput input);
    // PUT rx/patients/<id> with every field of the input; a text that is absent or empty goes
    // as null (the record holds none). True for 200 with "success" true; false otherwise.
    // The answer is not stored: the caller decides what of it the local record takes.
    QCoro::Task<bool> updatePatient(QString id, UpdateInput input);
    // The backend's own copy of the patient under record key `id`, found by searching its
    // display id's digits (GET rx/patients?search=) and matching the id exactly; notFound when
    // the display id is not PID-like or no result carries that id.
    QCoro::Task<PatientLookup> getPatient(QString id, QString displayId);
    // GET rx/patients with "updated_after" (UTC) and the cursor, pages of 100, at most 20.
    // 400/422 fall back to the latest 100 without a cursor; another status stops paging;
    // no token or an error give an empty result.
    QCoro::Task<PatientDeltaResult> getPatientsSince(QDateTime since, std::optional<QString> cursor);
    // GET the 100 latest patients. With saveLocally, a good answer is also stored (not
    // awaited). A failed call gives the first 100 local patients as maps.
    QCoro::Task<QList<QJsonObject>> getLatest100Patients(bool saveLocally = true);

private:
    QCoro::Task<std::optional<QJsonObject>> offlineFallback(CreateInput input);

    Deps _deps;
};

} // namespace orvanta

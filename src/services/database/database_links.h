#pragma once
// What the local stores need from other areas: the signed-in doctor, the master key, and
// the services a write must tell (patient list rows, prescription versions, analytics).
// Start-up fills these in once with the real services; tests fill in their own. A link
// that is not set does nothing (and without a master key encrypted boxes refuse to open).
//
// Calls run on the event loop; the links are read at every use, so a new sign-in is seen
// by the next operation.

#include <QByteArray>
#include <QDateTime>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class SavedPatient;
class SavedPrescription;

// The signed-in doctor as the prescriptions he writes name him.
struct DoctorIdentity
{
    std::optional<QString> userId;
    std::optional<QString> name;
    std::optional<QString> registration;
};

struct DatabaseLinks
{
    using PatientPtr = std::shared_ptr<SavedPatient>;

    // The signed-in doctor; an absent user id means nobody is signed in.
    std::function<DoctorIdentity()> currentDoctor;
    // The 32-byte master key of the encrypted boxes.
    std::function<QCoro::Task<QByteArray>()> masterKey;

    // Patient list rows (each contains its own failures).
    std::function<QCoro::Task<void>(PatientPtr)> patientListUpsert;
    std::function<QCoro::Task<void>(QList<PatientPtr>)> patientListUpsertMany;
    std::function<QCoro::Task<void>(QString key)> patientListRemove;
    std::function<QCoro::Task<void>(QString internalPatientId, QString patientId)> prescriptionChanged;

    // Prescription version history and analytics.
    std::function<QCoro::Task<void>(QString localId, QJsonObject snapshot, QString summary)> recordVersion;
    std::function<QCoro::Task<void>(QString localId)> clearVersionHistory;
    std::function<QCoro::Task<void>(std::shared_ptr<SavedPrescription>)> writeAnalytics;

    // The local clock; tests set another to move "now" and "today".
    std::function<QDateTime()> clock;

    // The process-wide links.
    static DatabaseLinks &instance();

    // Helpers that tolerate unset links.
    static std::optional<QString> userId();
    static QCoro::Task<QByteArray> key();
    static QDateTime now();
};

namespace database_detail {
// Starts a task without waiting for it; a failure is logged with the label, never lost.
void startLogged(QCoro::Task<void> task, QString label);
} // namespace database_detail

} // namespace orvanta

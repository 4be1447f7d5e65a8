#pragma once
// A patient's prescriptions on the backend, and the links between prescriptions and an
// appointment (by nine-digit prescription number).
//
// Each call is one request (no retry, no time limit) carrying the bearer token from
// ApiService::getToken. Nothing throws:
// - history, linked lists and the patient lookup give an empty list or nothing on any
//   failure (a caller cannot tell an empty answer from a failure);
// - link, unlink and validate give an RxLinkResult: invalidFormat (not 9 digits after
//   trimming) and unauthorised (no token) without a request, network when no answer came,
//   otherwise the error named by the answer.
// A patient id that cannot be a path segment (empty, ".", "..", control characters) sends
// nothing. Holds no state of its own.

#include "models/appointment/linked_rx.h"
#include "services/api/rx_link_result.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class ApiService;

class PrescriptionLinkApi
{
public:
    struct Deps
    {
        // Gives the bearer token; outlives this.
        ApiService &api;
    };
    explicit PrescriptionLinkApi(Deps deps) : _deps(deps) {}

    // GET {rx}/patients/{id}: "data"."prescriptions".
    QCoro::Task<QList<QJsonObject>> getPrescriptionHistory(QString patientId);
    // GET {v1}/appointments/{id}/prescriptions: "data".
    QCoro::Task<QList<QJsonObject>> getAppointmentLinkedPrescriptions(int appointmentId);
    // Search the patients by the number (sent untrimmed), then read the first hit in full;
    // the search row when the full read gives nothing usable.
    QCoro::Task<std::optional<QJsonObject>> getPatientByPrescriptionUuid(QString rxNumber);

    QCoro::Task<RxLinkResult<LinkedRx>> validatePrescriptionForAppointment(int appointmentId, QString rxNumber);
    // The appointment's linked numbers after the change, trimmed, empties left out.
    QCoro::Task<RxLinkResult<QStringList>> linkPrescriptionToAppointment(int appointmentId, QString rxNumber);
    QCoro::Task<RxLinkResult<QStringList>> unlinkPrescriptionFromAppointment(int appointmentId, QString rxNumber);

    // {v1}/appointments/{id}/prescriptions
    static QString linkBaseUrl(int appointmentId);

private:
    Deps _deps;
};

} // namespace orvanta

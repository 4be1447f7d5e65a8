#pragma once
// The patient of an appointment that has no patient id yet: created on the backend once (the
// pair of ids it gets is remembered under "appointment_patient_ids_<appointment id>", so that
// reopening the appointment does not create the patient twice) and written into the workspace
// still bound to that appointment whose patient still has no id.
//
// A save waits for a creation under way, at most as long as the wait limit (15 s unless given);
// a creation that outlasts the wait goes on and applies its ids when it ends. At most one
// creation runs per appointment. Creations hold no reference to this object and check the
// workspace still lives before they touch it. Event loop only.

#include "services/patient/patient_service.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

struct Appointment;
class PrescriptionWorkspaceState;

class AppointmentPatientBinder
{
public:
    struct Deps
    {
        // PatientService::createPatient (with its offline fallback).
        std::function<QCoro::Task<std::optional<QJsonObject>>(PatientService::CreateInput)> createPatient;
        // The remembered pair of ids under a key, and remembering one.
        std::function<std::optional<QStringList>(QString key)> readIds;
        std::function<void(QString key, QStringList ids)> writeIds;
        // Keeps the backend's patient in the local register; may be empty.
        std::function<QCoro::Task<void>(QJsonObject patient)> savePatient;
        // Starts the limit on a save's wait: `expire` ends the wait. Empty: 15 s.
        std::function<void(std::function<void()> expire)> startWaitLimit;
        // Called once the ids are in the workspace (to resolve its display id and refresh the
        // patient from the backend); may be empty.
        std::function<void(QPointer<PrescriptionWorkspaceState>)> idsApplied;
    };

    // The patient block's fields the backend creation is made from.
    struct Fields
    {
        QString name;
        QString age;
        QString gender;
        std::optional<QString> phone;
        std::optional<QString> address;
    };

    explicit AppointmentPatientBinder(Deps deps);
    ~AppointmentPatientBinder();
    AppointmentPatientBinder(const AppointmentPatientBinder &) = delete;
    AppointmentPatientBinder &operator=(const AppointmentPatientBinder &) = delete;

    static QString prefKey(const Appointment &appointment);

    // Starts the creation for `appointment`, unless one for it is under way.
    void start(QPointer<PrescriptionWorkspaceState> state, std::shared_ptr<const Appointment> appointment,
               Fields fields);
    // For a workspace bound to an appointment whose patient has no id: starts the creation from
    // its patient block (unless one for that appointment is under way). Otherwise nothing.
    void startFor(QPointer<PrescriptionWorkspaceState> state);
    // Before a save: for a workspace bound to an appointment whose patient has no id, starts
    // the creation when none for it is under way and waits for it within the limit. True when
    // the patient has an id afterwards (or was never waited for); false when it is still
    // missing or the workspace went.
    QCoro::Task<bool> awaitPatientId(QPointer<PrescriptionWorkspaceState> state);

    // The dependencies and the creation under way, shared with creations that outlive the
    // binder.
    struct Shared;

private:
    std::shared_ptr<Shared> _shared;
};

} // namespace orvanta

#pragma once
// Marks the appointment a prescription was written for as completed once that prescription
// is stored. The appointment rules (whose patient, which statuses may complete) live behind
// this interface.

#include "models/prescription/prescription_patient_info.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace orvanta {

struct Appointment;

enum class AppointmentCompletionOutcome {
    noAppointment,
    patientMismatch,
    alreadyCompleted,
    cancelled,
    completed,
    notFoundLocally,
    failed
};

class AppointmentCompletionService
{
public:
    virtual ~AppointmentCompletionService() = default;
    // `appointment` may be null (noAppointment). Never throws: an error is `failed`.
    virtual QCoro::Task<AppointmentCompletionOutcome> completeForSavedPrescription(
        std::shared_ptr<const Appointment> appointment, PrescriptionPatientInfo patient)
        = 0;
};

} // namespace orvanta

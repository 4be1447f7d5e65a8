#pragma once
// The stored copy of an appointment in the encrypted box "appointments", under its id. The
// vitals examination and chief complaint ids are kept as JSON texts.

#include "models/appointment/appointment.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

namespace orvanta {

class SavedAppointment : public hoardex::HoardexObject
{
public:
    qint64 id = 0;
    qint64 serialNumber = 0;
    QString appointmentDate;
    QString appointmentTime;
    QString patientName;
    QString phone;
    QString patientType;
    QString gender;
    qint64 age = 0;
    QString status;
    QString paymentStatus;
    qint64 paymentAmount = 0;
    std::optional<QString> location;
    std::optional<qint64> patientId;
    std::optional<QString> patientPid;
    bool hasPatientRecord = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    QDateTime cachedAt;
    // True while a local change (such as completing the appointment) is not yet sent; the
    // appointment database service does not overwrite such a copy from the backend.
    bool pendingSync = false;
    std::optional<QString> vitalsExaminationJson;
    std::optional<QString> chiefComplaintJson;

    // A copy made now, not pending.
    static std::shared_ptr<SavedAppointment> fromAppointment(const Appointment &appointment);
    // Back to an appointment: its flat vitals come from the stored examination only; no
    // emergency flag, label or patient block.
    Appointment toAppointment() const;

private:
    // Damaged JSON gives none; these never throw.
    std::optional<QJsonObject> _decodedVitalsExamination() const;
    std::optional<QStringList> _decodedChiefComplaint() const;
};

class SavedAppointmentAdapter final : public RecordAdapter<SavedAppointment, record_type::kSavedAppointment>
{
public:
    std::shared_ptr<SavedAppointment> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const SavedAppointment &value) const override;
};

} // namespace orvanta

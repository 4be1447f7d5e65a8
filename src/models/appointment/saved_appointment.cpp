#include "models/appointment/saved_appointment.h"

#include "models/json_reading.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvanta {

using hoardex::HoardexValue;

std::shared_ptr<SavedAppointment> SavedAppointment::fromAppointment(const Appointment &a)
{
    auto s = std::make_shared<SavedAppointment>();
    s->id = a.id;
    s->serialNumber = a.serialNumber;
    s->appointmentDate = a.appointmentDate;
    s->appointmentTime = a.appointmentTime;
    s->patientName = a.patientName;
    s->phone = a.phone;
    s->patientType = a.patientType;
    s->gender = a.gender;
    s->age = a.age;
    s->status = a.status;
    s->paymentStatus = a.paymentStatus;
    s->paymentAmount = a.paymentAmount;
    s->location = a.location;
    s->patientId = a.patientId;
    s->patientPid = a.patientPid;
    s->hasPatientRecord = a.hasPatientRecord;
    s->createdAt = a.createdAt;
    s->updatedAt = a.updatedAt;
    s->cachedAt = QDateTime::currentDateTime();
    s->pendingSync = false;
    if (a.vitalsExamination)
        s->vitalsExaminationJson = QString::fromUtf8(QJsonDocument(*a.vitalsExamination).toJson(QJsonDocument::Compact));
    if (a.chiefComplaint)
        s->chiefComplaintJson = QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(toRawValues(*a.chiefComplaint))).toJson(QJsonDocument::Compact));
    return s;
}

std::optional<QJsonObject> SavedAppointment::_decodedVitalsExamination() const
{
    if (!vitalsExaminationJson || vitalsExaminationJson->isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(vitalsExaminationJson->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

std::optional<QStringList> SavedAppointment::_decodedChiefComplaint() const
{
    if (!chiefComplaintJson || chiefComplaintJson->isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(chiefComplaintJson->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    const auto ids = ChiefComplaintId::parseList(doc.isArray() ? QVariant(doc.array().toVariantList()) : QVariant());
    if (!ids)
        return std::nullopt;
    return toRawValues(*ids);
}

Appointment SavedAppointment::toAppointment() const
{
    QJsonObject json;
    json.insert(QStringLiteral("id"), double(id));
    json.insert(QStringLiteral("serial_number"), double(serialNumber));
    json.insert(QStringLiteral("appointment_date"), appointmentDate);
    json.insert(QStringLiteral("appointment_time"), appointmentTime);
    json.insert(QStringLiteral("patient_name"), patientName);
    json.insert(QStringLiteral("phone"), phone);
    json.insert(QStringLiteral("patient_type"), patientType);
    json.insert(QStringLiteral("gender"), gender);
    json.insert(QStringLiteral("age"), double(age));
    json.insert(QStringLiteral("status"), status);
    json.insert(QStringLiteral("payment_status"), paymentStatus);
    json.insert(QStringLiteral("payment_amount"), double(paymentAmount));
    json.insert(QStringLiteral("location"), json::toJson(location));
    json.insert(QStringLiteral("patient_id"), json::toJson(patientId));
    json.insert(QStringLiteral("patient_pid"), json::toJson(patientPid));
    json.insert(QStringLiteral("has_patient_record"), hasPatientRecord);
    json.insert(QStringLiteral("created_at"), createdAt.toString(Qt::ISODateWithMs));
    json.insert(QStringLiteral("updated_at"), updatedAt.toString(Qt::ISODateWithMs));
    if (const auto vitals = _decodedVitalsExamination())
        json.insert(QStringLiteral("vitals_examination"), *vitals);
    if (const auto complaints = _decodedChiefComplaint())
        json.insert(QStringLiteral("chief_complaint"), QJsonArray::fromStringList(*complaints));
    return Appointment::fromJson(json);
}

std::shared_ptr<SavedAppointment> SavedAppointmentAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("SavedAppointment"));
    auto s = std::make_shared<SavedAppointment>();
    s->id = f.integer(0);
    s->serialNumber = f.integer(1);
    s->appointmentDate = f.text(2);
    s->appointmentTime = f.text(3);
    s->patientName = f.text(4);
    s->phone = f.text(5);
    s->patientType = f.text(6);
    s->gender = f.text(7);
    s->age = f.integer(8);
    s->status = f.text(9);
    s->paymentStatus = f.text(10);
    s->paymentAmount = f.integer(11);
    s->location = f.optText(12);
    s->patientId = f.optInteger(13);
    s->patientPid = f.optText(14);
    s->hasPatientRecord = f.boolean(15);
    s->createdAt = f.dateTime(16);
    s->updatedAt = f.dateTime(17);
    s->cachedAt = f.dateTime(18);
    s->pendingSync = f.boolean(19);
    s->vitalsExaminationJson = f.optText(20);
    s->chiefComplaintJson = f.optText(21);
    return s;
}

void SavedAppointmentAdapter::write(hoardex::BinaryWriter &writer, const SavedAppointment &s) const
{
    RecordFieldWriter w(writer, record_field_count::kSavedAppointment);
    w.field(0, HoardexValue(s.id));
    w.field(1, HoardexValue(s.serialNumber));
    w.field(2, HoardexValue(s.appointmentDate));
    w.field(3, HoardexValue(s.appointmentTime));
    w.field(4, HoardexValue(s.patientName));
    w.field(5, HoardexValue(s.phone));
    w.field(6, HoardexValue(s.patientType));
    w.field(7, HoardexValue(s.gender));
    w.field(8, HoardexValue(s.age));
    w.field(9, HoardexValue(s.status));
    w.field(10, HoardexValue(s.paymentStatus));
    w.field(11, HoardexValue(s.paymentAmount));
    w.field(12, HoardexValue(s.location));
    w.field(13, HoardexValue(s.patientId));
    w.field(14, HoardexValue(s.patientPid));
    w.field(15, HoardexValue(s.hasPatientRecord));
    w.field(16, HoardexValue(s.createdAt));
    w.field(17, HoardexValue(s.updatedAt));
    w.field(18, HoardexValue(s.cachedAt));
    w.field(19, HoardexValue(s.pendingSync));
    w.field(20, HoardexValue(s.vitalsExaminationJson));
    w.field(21, HoardexValue(s.chiefComplaintJson));
}

} // namespace orvanta

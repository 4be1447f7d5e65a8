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

namespace {

enum class SavedAppointmentField : quint8 {
    id = 0,
    serialNumber = 1,
    appointmentDate = 2,
    appointmentTime = 3,
    patientName = 4,
    phone = 5,
    patientType = 6,
    gender = 7,
    age = 8,
    status = 9,
    paymentStatus = 10,
    paymentAmount = 11,
    location = 12,
    patientId = 13,
    patientPid = 14,
    hasPatientRecord = 15,
    createdAt = 16,
    updatedAt = 17,
    cachedAt = 18,
    pendingSync = 19,
    vitalsExaminationJson = 20,
    chiefComplaintJson = 21,
};

} // namespace

std::shared_ptr<SavedAppointment> SavedAppointmentAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("SavedAppointment"));
    auto s = std::make_shared<SavedAppointment>();
    s->id = f.integer(SavedAppointmentField::id);
    s->serialNumber = f.integer(SavedAppointmentField::serialNumber);
    s->appointmentDate = f.text(SavedAppointmentField::appointmentDate);
    s->appointmentTime = f.text(SavedAppointmentField::appointmentTime);
    s->patientName = f.text(SavedAppointmentField::patientName);
    s->phone = f.text(SavedAppointmentField::phone);
    s->patientType = f.text(SavedAppointmentField::patientType);
    s->gender = f.text(SavedAppointmentField::gender);
    s->age = f.integer(SavedAppointmentField::age);
    s->status = f.text(SavedAppointmentField::status);
    s->paymentStatus = f.text(SavedAppointmentField::paymentStatus);
    s->paymentAmount = f.integer(SavedAppointmentField::paymentAmount);
    s->location = f.optText(SavedAppointmentField::location);
    s->patientId = f.optInteger(SavedAppointmentField::patientId);
    s->patientPid = f.optText(SavedAppointmentField::patientPid);
    s->hasPatientRecord = f.boolean(SavedAppointmentField::hasPatientRecord);
    s->createdAt = f.dateTime(SavedAppointmentField::createdAt);
    s->updatedAt = f.dateTime(SavedAppointmentField::updatedAt);
    s->cachedAt = f.dateTime(SavedAppointmentField::cachedAt);
    s->pendingSync = f.boolean(SavedAppointmentField::pendingSync);
    s->vitalsExaminationJson = f.optText(SavedAppointmentField::vitalsExaminationJson);
    s->chiefComplaintJson = f.optText(SavedAppointmentField::chiefComplaintJson);
    return s;
}

void SavedAppointmentAdapter::write(hoardex::BinaryWriter &writer, const SavedAppointment &s) const
{
    RecordFieldWriter w(writer, record_field_count::kSavedAppointment);
    w.field(SavedAppointmentField::id, HoardexValue(s.id));
    w.field(SavedAppointmentField::serialNumber, HoardexValue(s.serialNumber));
    w.field(SavedAppointmentField::appointmentDate, HoardexValue(s.appointmentDate));
    w.field(SavedAppointmentField::appointmentTime, HoardexValue(s.appointmentTime));
    w.field(SavedAppointmentField::patientName, HoardexValue(s.patientName));
    w.field(SavedAppointmentField::phone, HoardexValue(s.phone));
    w.field(SavedAppointmentField::patientType, HoardexValue(s.patientType));
    w.field(SavedAppointmentField::gender, HoardexValue(s.gender));
    w.field(SavedAppointmentField::age, HoardexValue(s.age));
    w.field(SavedAppointmentField::status, HoardexValue(s.status));
    w.field(SavedAppointmentField::paymentStatus, HoardexValue(s.paymentStatus));
    w.field(SavedAppointmentField::paymentAmount, HoardexValue(s.paymentAmount));
    w.field(SavedAppointmentField::location, HoardexValue(s.location));
    w.field(SavedAppointmentField::patientId, HoardexValue(s.patientId));
    w.field(SavedAppointmentField::patientPid, HoardexValue(s.patientPid));
    w.field(SavedAppointmentField::hasPatientRecord, HoardexValue(s.hasPatientRecord));
    w.field(SavedAppointmentField::createdAt, HoardexValue(s.createdAt));
    w.field(SavedAppointmentField::updatedAt, HoardexValue(s.updatedAt));
    w.field(SavedAppointmentField::cachedAt, HoardexValue(s.cachedAt));
    w.field(SavedAppointmentField::pendingSync, HoardexValue(s.pendingSync));
    w.field(SavedAppointmentField::vitalsExaminationJson, HoardexValue(s.vitalsExaminationJson));
    w.field(SavedAppointmentField::chiefComplaintJson, HoardexValue(s.chiefComplaintJson));
}

} // namespace orvanta

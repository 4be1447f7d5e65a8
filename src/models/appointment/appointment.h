#pragma once
// One appointment as the backend describes it, and the patient block it may carry. Plain
// values: built by fromJson, never changed afterwards.

#include "models/clinical/chief_complaint_id.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

struct PatientInfo
{
    qint64 id = 0;
    QString patientId;
    QString name;
    QString phone;
    qint64 age = 0;
    QString gender;
    std::optional<QString> bloodGroup;
    std::optional<QString> address;

    // Throws FormatError when a key holds a value of the wrong kind.
    static PatientInfo fromJson(const QJsonObject &json);
};

struct Appointment
{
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
    std::optional<PatientInfo> patientInfo;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<double> height;
    std::optional<double> weight;
    std::optional<qint64> bloodPressureSystolic;
    std::optional<qint64> bloodPressureDiastolic;
    std::optional<QString> bpPosition;
    std::optional<QString> bpArm;
    std::optional<qint64> pulse;
    std::optional<QJsonObject> vitalsExamination;
    std::optional<QList<ChiefComplaintId>> chiefComplaint;
    bool isEmergency = false;
    std::optional<QString> emergencyLabel;

    // Reads a backend appointment. Numbers are read leniently; a vitals value or patient id
    // that does not read as a number is absent (never a made-up 0), so the vitals examination
    // can still supply it. Throws FormatError when "created_at"/"updated_at" are missing or
    // not ISO-8601, or a text, bool or map key holds a value of another kind.
    static Appointment fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

private:
    // Null 0; integer as is; double and number texts truncated toward zero; other texts as an
    // integer literal, else 0; any other kind 0.
    static qint64 _parseInt(const QJsonValue &value);
    // Like _parseInt, but none where _parseInt would have to guess 0.
    static std::optional<qint64> parseOptionalInt(const QJsonValue &value);
};

} // namespace orvanta

#include "models/appointment/appointment.h"

#include "models/json_error.h"
#include "models/appointment/appointment_vitals_mapper.h"
#include "models/json_reading.h"
#include "utils/json_text_form.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace orvanta {

namespace {

bool isAbsent(const QJsonValue &v)
{
    return v.isNull() || v.isUndefined();
}

QString requiredText(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (isAbsent(v))
        return QStringLiteral("");
    if (!v.isString())
        throw FormatError(QStringLiteral("Appointment: \"%1\" must be text").arg(QLatin1String(key)));
    return v.toString();
}

std::optional<QString> optionalText(const QJsonObject &json, const char *key, const char *type = "Appointment")
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (isAbsent(v))
        return std::nullopt;
    if (!v.isString())
        throw FormatError(QStringLiteral("%1: \"%2\" must be text").arg(QLatin1String(type), QLatin1String(key)));
    return v.toString();
}

QDateTime strictDate(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    const QDateTime dt = v.isString() ? QDateTime::fromString(v.toString(), Qt::ISODateWithMs) : QDateTime();
    if (!dt.isValid())
        throw FormatError(QStringLiteral("Appointment: \"%1\" must be an ISO-8601 time").arg(QLatin1String(key)));
    return lenient::normaliseZone(dt);
}

std::optional<qint64> truncated(double d)
{
    if (!std::isfinite(d))
        return std::nullopt;
    if (d >= 9.2e18 || d <= -9.2e18)
        return std::nullopt;
    return qint64(std::trunc(d));
}

// The number an appointment value holds, or none when it holds none.
std::optional<qint64> readNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return truncated(value.toDouble());
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (ok)
        return truncated(d);
    QString digits = text;
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-'))) {
        negative = true;
        digits.remove(0, 1);
    }
    qint64 n = 0;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = digits.mid(2).toLongLong(&ok, 16);
    else
        n = digits.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return negative ? -n : n;
}

} // namespace

PatientInfo PatientInfo::fromJson(const QJsonObject &json)
{
    auto integer = [&json](const char *key) -> qint64 {
        const QJsonValue v = json.value(QLatin1String(key));
        if (isAbsent(v))
            return 0;
        const double d = v.toDouble(std::numeric_limits<double>::quiet_NaN());
        if (!v.isDouble() || d != std::trunc(d))
            throw FormatError(QStringLiteral("PatientInfo: \"%1\" must be an integer").arg(QLatin1String(key)));
        return qint64(d);
    };
    auto text = [&json](const char *key) -> QString {
        const QJsonValue v = json.value(QLatin1String(key));
        if (isAbsent(v))
            return QStringLiteral("");
        if (!v.isString())
            throw FormatError(QStringLiteral("PatientInfo: \"%1\" must be text").arg(QLatin1String(key)));
        return v.toString();
    };
    PatientInfo info;
    info.id = integer("id");
    info.patientId = text("patient_id");
    info.name = text("name");
    info.phone = text("phone");
    info.age = integer("age");
    info.gender = text("gender");
    info.bloodGroup = optionalText(json, "blood_group", "PatientInfo");
    info.address = optionalText(json, "address", "PatientInfo");
    return info;
}

qint64 Appointment::_parseInt(const QJsonValue &value)
{
    return readNumber(value).value_or(0);
}

std::optional<qint64> Appointment::parseOptionalInt(const QJsonValue &value)
{
    if (isAbsent(value))
        return std::nullopt;
    return readNumber(value);
}

Appointment Appointment::fromJson(const QJsonObject &json)
{
    Appointment a;
    a.vitalsExamination = AppointmentVitalsMapper::parseVitalsExamination(json.value(QLatin1String("vitals_examination")));
    a.chiefComplaint = ChiefComplaintId::parseList(json.value(QLatin1String("chief_complaint")).toVariant());

    a.height = lenient::asNumber(json.value(QLatin1String("height")));
    a.weight = lenient::asNumber(json.value(QLatin1String("weight")));
    a.bloodPressureSystolic = parseOptionalInt(json.value(QLatin1String("blood_pressure_systolic")));
    a.bloodPressureDiastolic = parseOptionalInt(json.value(QLatin1String("blood_pressure_diastolic")));
    a.pulse = parseOptionalInt(json.value(QLatin1String("pulse")));
    a.bpPosition = optionalText(json, "bp_position");
    a.bpArm = optionalText(json, "bp_arm");

    if (a.vitalsExamination) {
        // The appointment's own keys win; the examination only fills what is still missing.
        const QJsonObject flat = AppointmentVitalsMapper::flattenVitalsFields(*a.vitalsExamination);
        auto number = [&flat](const char *key) { return lenient::asNumber(flat.value(QLatin1String(key))); };
        auto integer = [&flat](const char *key) { return parseOptionalInt(flat.value(QLatin1String(key))); };
        auto text = [&flat](const char *key) -> std::optional<QString> {
            const QJsonValue v = flat.value(QLatin1String(key));
            return v.isString() ? std::optional(v.toString()) : std::nullopt;
        };
        if (!a.height)
            a.height = number("height");
        if (!a.weight)
            a.weight = number("weight");
        if (!a.bloodPressureSystolic)
            a.bloodPressureSystolic = integer("blood_pressure_systolic");
        if (!a.bloodPressureDiastolic)
            a.bloodPressureDiastolic = integer("blood_pressure_diastolic");
        if (!a.bpPosition)
            a.bpPosition = text("bp_position");
        if (!a.bpArm)
            a.bpArm = text("bp_arm");
        if (!a.pulse)
            a.pulse = integer("pulse");
    }

    a.id = _parseInt(json.value(QLatin1String("id")));
    a.serialNumber = _parseInt(json.value(QLatin1String("serial_number")));
    a.age = _parseInt(json.value(QLatin1String("age")));
    a.paymentAmount = _parseInt(json.value(QLatin1String("payment_amount")));

    a.appointmentDate = requiredText(json, "appointment_date");
    a.appointmentTime = requiredText(json, "appointment_time");
    a.patientName = requiredText(json, "patient_name");
    a.phone = requiredText(json, "phone");
    a.patientType = requiredText(json, "patient_type");
    a.gender = requiredText(json, "gender");
    a.status = requiredText(json, "status");
    a.paymentStatus = requiredText(json, "payment_status");
    a.location = optionalText(json, "location");

    a.patientId = parseOptionalInt(json.value(QLatin1String("patient_id")));
    a.patientPid = optionalText(json, "patient_pid");

    const QJsonValue hasRecord = json.value(QLatin1String("has_patient_record"));
    if (!isAbsent(hasRecord) && !hasRecord.isBool())
        throw FormatError(QStringLiteral("Appointment: \"has_patient_record\" must be a boolean"));
    a.hasPatientRecord = hasRecord.toBool(false);

    const QJsonValue info = json.value(QLatin1String("patient_info"));
    if (!isAbsent(info)) {
        if (!info.isObject())
            throw FormatError(QStringLiteral("Appointment: \"patient_info\" must be a map"));
        a.patientInfo = PatientInfo::fromJson(info.toObject());
    }

    a.createdAt = strictDate(json, "created_at");
    a.updatedAt = strictDate(json, "updated_at");

    const QJsonValue emergency = json.value(QLatin1String("is_emergency"));
    a.isEmergency = (emergency.isBool() && emergency.toBool()) || (emergency.isDouble() && emergency.toDouble() == 1)
                    || (emergency.isString() && emergency.toString() == QLatin1String("1"));
    a.emergencyLabel = optionalText(json, "emergency_label");
    return a;
}

QJsonObject Appointment::toJson() const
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
    json.insert(QStringLiteral("created_at"), createdAt.toString(Qt::ISODateWithMs));
    json.insert(QStringLiteral("updated_at"), updatedAt.toString(Qt::ISODateWithMs));
    json.insert(QStringLiteral("height"), json::toJson(height));
    json.insert(QStringLiteral("weight"), json::toJson(weight));
    json.insert(QStringLiteral("blood_pressure_systolic"), json::toJson(bloodPressureSystolic));
    json.insert(QStringLiteral("blood_pressure_diastolic"), json::toJson(bloodPressureDiastolic));
    json.insert(QStringLiteral("bp_position"), json::toJson(bpPosition));
    json.insert(QStringLiteral("bp_arm"), json::toJson(bpArm));
    json.insert(QStringLiteral("pulse"), json::toJson(pulse));
    if (vitalsExamination)
        json.insert(QStringLiteral("vitals_examination"), *vitalsExamination);
    if (chiefComplaint)
        json.insert(QStringLiteral("chief_complaint"), QJsonArray::fromStringList(toRawValues(*chiefComplaint)));
    json.insert(QStringLiteral("is_emergency"), isEmergency);
    if (emergencyLabel)
        json.insert(QStringLiteral("emergency_label"), *emergencyLabel);
    return json;
}

} // namespace orvanta

#include "services/sync/wire/patient_wire_mapping.h"

#include "services/sync/wire/wire_reading.h"
#include "utils/patient_age_parser.h"
#include "utils/patient_id.h"

namespace orvanta {

bool PatientWireMapping::isTemporary(const SavedPatient &s)
{
    return PatientId::isTempPid(s.id) || PatientId::isTempPid(s.patientId.value_or(QString()));
}

PatientService::CreateInput PatientWireMapping::createInputFor(const SavedPatient &s)
{
    ParsedPatientAge age;
    if (s.ageYears || s.ageMonths || s.ageDays)
        age = PatientAgeParser::fromParts(int(s.ageYears.value_or(0)), int(s.ageMonths.value_or(0)),
                                          int(s.ageDays.value_or(0)));
    else
        age = PatientAgeParser::parse(s.age.value_or(QString()));
    PatientService::CreateInput in;
    in.name = s.name;
    in.phone = s.phone;
    in.gender = s.gender;
    in.address = s.address;
    in.bloodGroup = s.bloodGroup;
    in.email = s.email;
    in.occupation = s.occupation;
    in.referredBy = s.referredBy;
    if (!age.isEmpty()) {
        in.age = age.years();
        in.ageYears = age.years();
        in.ageMonths = age.months();
        in.ageDays = age.days();
    }
    in.forceNew = true;
    in.allowOfflineFallback = false;
    in.localId = s.id;
    return in;
}

PatientService::UpdateInput PatientWireMapping::updateInputFor(const SavedPatient &s)
{
    PatientService::UpdateInput in;
    in.name = s.name;
    in.phone = s.phone;
    in.gender = s.gender;
    in.bloodGroup = s.bloodGroup;
    in.address = s.address;
    in.email = s.email;
    in.occupation = s.occupation;
    in.referredBy = s.referredBy;
    in.height = s.height;
    in.weight = s.weight;
    in.ageYears = s.ageYears;
    in.ageMonths = s.ageMonths;
    in.ageDays = s.ageDays;
    in.age = s.age;
    return in;
}

QString PatientWireMapping::internalIdOf(const QJsonObject &map)
{
    const QString id = lenient::textOrEmpty(map.value(QStringLiteral("id")));
    return id.isEmpty() ? lenient::textOrEmpty(map.value(QStringLiteral("patient_id"))) : id;
}

std::optional<QDateTime> PatientWireMapping::updatedAtOf(const QJsonObject &map)
{
    const QJsonValue v = map.value(QStringLiteral("updated_at"));
    if (!v.isString())
        return std::nullopt;
    QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

QJsonObject PatientWireMapping::asStoredMap(QJsonObject map, const QString &internalId)
{
    const QJsonValue pid = map.value(QStringLiteral("patient_id"));
    if (pid.isString() && !pid.toString().isEmpty())
        map.insert(QStringLiteral("patient_id"), pid.toString());
    map.insert(QStringLiteral("internal_patient_id"), internalId);
    return map;
}

} // namespace orvanta

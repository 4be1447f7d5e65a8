#include "models/prescription/prescription_patient_info.h"

namespace orvanta {

PrescriptionPatientInfo::PrescriptionPatientInfo(QString name, QString age, QString gender,
                                                 QString date, QString patientId,
                                                 OptionalFields optional)
    : _name(std::move(name)),
      _age(std::move(age)),
      _gender(std::move(gender)),
      _date(std::move(date)),
      _patientId(std::move(patientId)),
      _opt(std::move(optional))
{
}

PrescriptionPatientInfo::PrescriptionPatientInfo(QString name, QString age, QString gender,
                                                 QString date, QString patientId)
    : PrescriptionPatientInfo(std::move(name), std::move(age), std::move(gender), std::move(date),
                              std::move(patientId), OptionalFields{})
{
}

QJsonObject PrescriptionPatientInfo::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), _name);
    o.insert(QStringLiteral("age"), _age);
    o.insert(QStringLiteral("gender"), _gender);
    o.insert(QStringLiteral("date"), _date);
    o.insert(QStringLiteral("patient_id"), _patientId);
    const auto put = [&o](const char *key, const std::optional<QString> &v) {
        if (v)
            o.insert(QLatin1String(key), *v);
    };
    put("internal_patient_id", _opt.internalPatientId);
    put("phone", _opt.phone);
    put("blood_group", _opt.bloodGroup);
    put("address", _opt.address);
    put("email", _opt.email);
    put("occupation", _opt.occupation);
    put("referred_by", _opt.referredBy);
    return o;
}

} // namespace orvanta

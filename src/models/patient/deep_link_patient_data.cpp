#include "models/patient/deep_link_patient_data.h"

#include <QUrl>
#include <QUrlQuery>

namespace orvanta {

namespace {

std::optional<QString> queryValue(const QUrlQuery &query, const char *key)
{
    const QString k = QString::fromLatin1(key);
    if (!query.hasQueryItem(k))
        return std::nullopt;
    return query.queryItemValue(k, QUrl::FullyDecoded);
}

QString orNull(const std::optional<QString> &v)
{
    return v ? *v : QStringLiteral("null");
}

} // namespace

DeepLinkPatientData DeepLinkPatientData::fromUri(const QUrl &link)
{
    const QUrlQuery query(link);
    DeepLinkPatientData d;
    d.patientId = queryValue(query, "patient_id");
    d.appointmentId = queryValue(query, "appointment_id");
    d.name = queryValue(query, "name");
    d.phone = queryValue(query, "phone");
    d.age = queryValue(query, "age");
    d.gender = queryValue(query, "gender");
    return d;
}

QString DeepLinkPatientData::toString() const
{
    return QStringLiteral("DeepLinkPatientData(patientId: %1, appointmentId: %2, name: %3, phone: %4, age: %5, gender: %6)")
        .arg(orNull(patientId), orNull(appointmentId), orNull(name), orNull(phone), orNull(age), orNull(gender));
}

} // namespace orvanta

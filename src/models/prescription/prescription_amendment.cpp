#include "models/prescription/prescription_amendment.h"

#include "models/json_error.h"

#include <cmath>
#include <limits>

namespace orvanta {

QJsonObject PrescriptionAmendment::toJson() const
{
    return QJsonObject{
        {QStringLiteral("version"), version},
        {QStringLiteral("timestamp"), timestamp.toString(Qt::ISODateWithMs)},
        {QStringLiteral("summary"), summary},
        {QStringLiteral("snapshot"), snapshot},
    };
}

PrescriptionAmendment PrescriptionAmendment::fromJson(const QJsonObject &json)
{
    const QJsonValue version = json.value(QLatin1String("version"));
    const double number = version.toDouble();
    if (!version.isDouble() || !std::isfinite(number) || std::abs(number) > double(std::numeric_limits<int>::max()))
        throw FormatError(QStringLiteral("PrescriptionAmendment: \"version\" is not a number"));
    const QJsonValue timestamp = json.value(QLatin1String("timestamp"));
    const QDateTime when = QDateTime::fromString(timestamp.toString(), Qt::ISODateWithMs);
    if (!timestamp.isString() || !when.isValid())
        throw FormatError(QStringLiteral("PrescriptionAmendment: \"timestamp\" is not a date-time"));
    const QJsonValue summary = json.value(QLatin1String("summary"));
    if (!summary.isString())
        throw FormatError(QStringLiteral("PrescriptionAmendment: \"summary\" is not a text"));
    const QJsonValue snapshot = json.value(QLatin1String("snapshot"));
    if (!snapshot.isObject())
        throw FormatError(QStringLiteral("PrescriptionAmendment: \"snapshot\" is not a map"));
    return PrescriptionAmendment{int(std::trunc(number)), when, summary.toString(), snapshot.toObject()};
}

} // namespace orvanta

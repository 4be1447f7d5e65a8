#include "models/prescription/follow_up_group.h"

#include "models/json_reading.h"

#include <QJsonArray>

namespace orvanta {

QJsonObject FollowUpGroup::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("items"), json::toJson(items));
    o.insert(QStringLiteral("daysAfter"), QJsonValue(daysAfter));
    o.insert(QStringLiteral("dateUnit"), dateUnit);
    o.insert(QStringLiteral("specificDate"),
             specificDate ? QJsonValue(specificDate->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("createdAt"), createdAt.toString(Qt::ISODateWithMs));
    o.insert(QStringLiteral("updatedAt"), updatedAt.toString(Qt::ISODateWithMs));
    return o;
}

} // namespace orvanta

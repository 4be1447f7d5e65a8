#include "models/meal_plan/lab_visit_override.h"

#include <QDateTime>

#include "models/meal_plan/meal_plan_json.h"

namespace orvanta {

LabVisitOverride LabVisitOverride::fromJson(const QJsonObject &json)
{
    using namespace meal_plan_json;
    LabVisitOverride o;
    o.canonical = textForm(json, "canonical", QString());
    o.value = optNumber(json, "value", "LabVisitOverride").value_or(0);
    o.unit = optTextForm(json, "unit");
    o.reasonEn = textForm(json, "reason_en", QString());
    const std::optional<QString> at = optTextForm(json, "overridden_at");
    o.overriddenAt = at ? *at : QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    o.liftedRestriction = isTrue(json, "lifted_restriction");
    return o;
}

QJsonObject LabVisitOverride::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("canonical"), canonical);
    o.insert(QStringLiteral("value"), value);
    if (unit)
        o.insert(QStringLiteral("unit"), *unit);
    if (!reasonEn.isEmpty())
        o.insert(QStringLiteral("reason_en"), reasonEn);
    o.insert(QStringLiteral("overridden_at"), overriddenAt);
    if (liftedRestriction)
        o.insert(QStringLiteral("lifted_restriction"), true);
    return o;
}

} // namespace orvanta

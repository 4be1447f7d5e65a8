#include "models/clinical/investigation_recommendation.h"

#include "models/json_reading.h"

namespace orvanta {

namespace {
constexpr const char *kRecord = "InvestigationRecommendation";
}

QJsonObject InvestigationRecommendation::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("loincCode"), loincCode);
    o.insert(QStringLiteral("rationale"), rationale);
    o.insert(QStringLiteral("timing"), timing);
    o.insert(QStringLiteral("priority"), priority);
    o.insert(QStringLiteral("targetValue"), json::toJson(targetValue));
    return o;
}

InvestigationRecommendation InvestigationRecommendation::fromJson(const QJsonObject &o)
{
    InvestigationRecommendation r;
    r.name = json::text(o, "name", QString(), kRecord);
    r.loincCode = json::text(o, "loincCode", QString(), kRecord);
    r.rationale = json::text(o, "rationale", QString(), kRecord);
    r.timing = json::text(o, "timing", QString(), kRecord);
    r.priority = json::text(o, "priority", QStringLiteral("Recommended"), kRecord);
    r.targetValue = json::optText(o, "targetValue", kRecord);
    return r;
}

} // namespace orvanta

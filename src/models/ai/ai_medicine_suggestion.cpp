#include "models/ai/ai_medicine_suggestion.h"

namespace orvanta {

namespace {

QString text(const QJsonObject &json, const char *snake, const char *camel, const QString &fallback = {})
{
    for (const char *key : {snake, camel}) {
        const QJsonValue v = json.value(QLatin1String(key));
        if (v.isString() && !v.toString().trimmed().isEmpty())
            return v.toString().trimmed();
        if (v.isDouble())
            return QString::number(v.toDouble());
    }
    return fallback;
}

} // namespace

std::optional<AiMedicineSuggestion> AiMedicineSuggestion::fromJson(const QJsonObject &json)
{
    AiMedicineSuggestion s;
    s.genericName = text(json, "generic_name", "genericName");
    s.brandName = text(json, "brand_name", "brandName");
    if (s.genericName.isEmpty() && s.brandName.isEmpty())
        return std::nullopt;
    if (s.brandName.isEmpty())
        s.brandName = s.genericName;
    s.dosageForm = text(json, "dosage_form", "dosageForm", s.dosageForm);
    s.strength = text(json, "strength", "strength");
    s.dosage = text(json, "dosage", "dosage", s.dosage);
    s.duration = text(json, "duration", "duration", s.duration);
    s.advice = text(json, "advice", "advice");
    s.reason = text(json, "reason", "reason");
    return s;
}

QJsonObject AiMedicineSuggestion::toJson() const
{
    return {{"generic_name", genericName}, {"brand_name", brandName}, {"dosage_form", dosageForm},
            {"strength", strength},        {"dosage", dosage},        {"duration", duration},
            {"advice", advice},            {"reason", reason}};
}

} // namespace orvanta

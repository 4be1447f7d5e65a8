#include "models/cdss/drug_interaction.h"

#include "models/json_reading.h"

namespace orvanta {

namespace {
constexpr const char *kRecord = "DrugInteraction";
}

cdss::InteractionSeverity DrugInteraction::severityEnum() const
{
    const QString s = severity.toUpper();
    if (s == QLatin1String("CONTRAINDICATED"))
        return cdss::InteractionSeverity::contraindicated;
    if (s == QLatin1String("MAJOR"))
        return cdss::InteractionSeverity::major;
    if (s == QLatin1String("MINOR"))
        return cdss::InteractionSeverity::minor;
    return cdss::InteractionSeverity::moderate;
}

QJsonObject DrugInteraction::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("drug"), drug);
    o.insert(QStringLiteral("severity"), severity);
    o.insert(QStringLiteral("mechanism"), mechanism);
    o.insert(QStringLiteral("effect"), effect);
    o.insert(QStringLiteral("recommendation"), recommendation);
    o.insert(QStringLiteral("reference"), json::toJson(reference));
    o.insert(QStringLiteral("alternativeDrug"), json::toJson(alternativeDrug));
    return o;
}

DrugInteraction DrugInteraction::fromJson(const QJsonObject &o)
{
    DrugInteraction d;
    d.drug = json::text(o, "drug", QString(), kRecord);
    d.severity = json::text(o, "severity", QStringLiteral("MODERATE"), kRecord);
    d.mechanism = json::text(o, "mechanism", QString(), kRecord);
    d.effect = json::text(o, "effect", QString(), kRecord);
    d.recommendation = json::text(o, "recommendation", QString(), kRecord);
    d.reference = json::optText(o, "reference", kRecord);
    d.alternativeDrug = json::optText(o, "alternativeDrug", kRecord);
    return d;
}

QString DrugInteraction::toString() const
{
    return drug + QStringLiteral(" (") + severity + QStringLiteral("): ") + effect;
}

} // namespace orvanta

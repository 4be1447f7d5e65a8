#include "models/cdss/allergy_cross_reactivity.h"

#include "models/json_reading.h"

namespace orvanta {

namespace {
constexpr const char *kRecord = "AllergyCrossReactivity";
}

QJsonObject AllergyCrossReactivity::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("allergenClass"), allergenClass);
    o.insert(QStringLiteral("crossReactiveDrugs"), json::toJson(crossReactiveDrugs));
    o.insert(QStringLiteral("crossReactivityRate"), crossReactivityRate);
    o.insert(QStringLiteral("clinicalSignificance"), clinicalSignificance);
    o.insert(QStringLiteral("safeAlternatives"), json::toJson(safeAlternatives));
    return o;
}

AllergyCrossReactivity AllergyCrossReactivity::fromJson(const QJsonObject &o)
{
    AllergyCrossReactivity a;
    a.allergenClass = json::text(o, "allergenClass", QString(), kRecord);
    a.crossReactiveDrugs = json::textList(o, "crossReactiveDrugs", kRecord);
    a.crossReactivityRate = json::number(o, "crossReactivityRate", 0, kRecord);
    a.clinicalSignificance =
        json::text(o, "clinicalSignificance", QStringLiteral("Unknown"), kRecord);
    a.safeAlternatives = json::textList(o, "safeAlternatives", kRecord);
    return a;
}

} // namespace orvanta

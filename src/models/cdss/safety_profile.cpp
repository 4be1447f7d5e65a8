#include "models/cdss/safety_profile.h"

#include <QJsonArray>

#include "models/json_reading.h"

namespace orvanta {

namespace {
constexpr const char *kRecord = "SafetyProfile";
}

QJsonObject SafetyProfile::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("absoluteContraindications"), json::toJson(absoluteContraindications));
    o.insert(QStringLiteral("relativeContraindications"), json::toJson(relativeContraindications));
    QJsonArray list;
    for (const DrugInteraction &i : interactions)
        list.append(i.toJson());
    o.insert(QStringLiteral("interactions"), list);
    o.insert(QStringLiteral("pregnancyCategory"), pregnancyCategory);
    o.insert(QStringLiteral("pregnancyNote"), pregnancyNote);
    o.insert(QStringLiteral("safeInBreastfeeding"), safeInBreastfeeding);
    o.insert(QStringLiteral("lactationNote"), lactationNote);
    o.insert(QStringLiteral("commonSideEffects"), json::toJson(commonSideEffects));
    o.insert(QStringLiteral("seriousSideEffects"), json::toJson(seriousSideEffects));
    o.insert(QStringLiteral("blackBoxWarning"), json::toJson(blackBoxWarning));
    o.insert(QStringLiteral("baselineMonitoring"), json::toJson(baselineMonitoring));
    o.insert(QStringLiteral("ongoingMonitoring"), json::toJson(ongoingMonitoring));
    o.insert(QStringLiteral("pediatricCaution"), json::toJson(pediatricCaution));
    o.insert(QStringLiteral("geriatricCaution"), json::toJson(geriatricCaution));
    o.insert(QStringLiteral("renalCaution"), json::toJson(renalCaution));
    o.insert(QStringLiteral("hepaticCaution"), json::toJson(hepaticCaution));
    o.insert(QStringLiteral("allergyClass"), json::toJson(allergyClass));
    if (crossReactivity) {
        QJsonArray cross;
        for (const AllergyCrossReactivity &c : *crossReactivity)
            cross.append(c.toJson());
        o.insert(QStringLiteral("crossReactivity"), cross);
    } else {
        o.insert(QStringLiteral("crossReactivity"), QJsonValue::Null);
    }
    return o;
}

SafetyProfile SafetyProfile::fromJson(const QJsonObject &o)
{
    SafetyProfile p;
    p.absoluteContraindications = json::textList(o, "absoluteContraindications", kRecord);
    p.relativeContraindications = json::textList(o, "relativeContraindications", kRecord);
    if (const auto list = json::optObjectList(o, "interactions", kRecord)) {
        for (const QJsonObject &i : *list)
            p.interactions.append(DrugInteraction::fromJson(i));
    }
    p.pregnancyCategory = json::text(o, "pregnancyCategory", QStringLiteral("C"), kRecord);
    p.pregnancyNote = json::text(o, "pregnancyNote", QString(), kRecord);
    p.safeInBreastfeeding = json::boolean(o, "safeInBreastfeeding", false, kRecord);
    p.lactationNote = json::text(o, "lactationNote", QString(), kRecord);
    p.commonSideEffects = json::textList(o, "commonSideEffects", kRecord);
    p.seriousSideEffects = json::textList(o, "seriousSideEffects", kRecord);
    p.blackBoxWarning = json::optText(o, "blackBoxWarning", kRecord);
    p.baselineMonitoring = json::textList(o, "baselineMonitoring", kRecord);
    p.ongoingMonitoring = json::textMap(o, "ongoingMonitoring", kRecord);
    p.pediatricCaution = json::optText(o, "pediatricCaution", kRecord);
    p.geriatricCaution = json::optText(o, "geriatricCaution", kRecord);
    p.renalCaution = json::optText(o, "renalCaution", kRecord);
    p.hepaticCaution = json::optText(o, "hepaticCaution", kRecord);
    p.allergyClass = json::optText(o, "allergyClass", kRecord);
    if (const auto list = json::optObjectList(o, "crossReactivity", kRecord)) {
        QList<AllergyCrossReactivity> cross;
        for (const QJsonObject &c : *list)
            cross.append(AllergyCrossReactivity::fromJson(c));
        p.crossReactivity = cross;
    }
    return p;
}

} // namespace orvanta

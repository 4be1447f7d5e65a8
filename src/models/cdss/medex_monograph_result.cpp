#include "models/cdss/medex_monograph_result.h"

#include <cmath>

#include <QJsonArray>

#include "models/json_reading.h"

namespace orvanta {

namespace {

constexpr const char *kRecord = "MedexMonographResult";

// Page scraping yields loose shapes here, so anything but an array is taken as no list.
QStringList looseList(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    QStringList out;
    if (v.isArray()) {
        for (const QJsonValue &e : v.toArray())
            out.append(json::textForm(e));
    }
    return out;
}

} // namespace

bool MedexMonographResult::isHerbal() const
{
    return medexType.toLower().contains(QLatin1String("herbal"));
}

QJsonObject MedexMonographResult::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("genericName"), genericName);
    o.insert(QStringLiteral("medexType"), medexType);
    o.insert(QStringLiteral("mechanism"), json::toJson(mechanism));
    o.insert(QStringLiteral("indications"), json::toJson(indications));
    o.insert(QStringLiteral("contraindications"), json::toJson(contraindications));
    o.insert(QStringLiteral("sideEffects"), json::toJson(sideEffects));
    o.insert(QStringLiteral("precautions"), json::toJson(precautions));
    o.insert(QStringLiteral("pregnancyNote"), json::toJson(pregnancyNote));
    o.insert(QStringLiteral("dosingText"), json::toJson(dosingText));
    o.insert(QStringLiteral("interactionText"), json::toJson(interactionText));
    o.insert(QStringLiteral("pediatricUse"), json::toJson(pediatricUse));
    o.insert(QStringLiteral("overdoseText"), json::toJson(overdoseText));
    o.insert(QStringLiteral("storageNote"), json::toJson(storageNote));
    o.insert(QStringLiteral("compositionText"), json::toJson(compositionText));
    QJsonArray brandList;
    for (const BrandInfo &b : brands)
        brandList.append(b.toJson());
    o.insert(QStringLiteral("brands"), brandList);
    o.insert(QStringLiteral("totalBrandCount"), totalBrandCount);
    o.insert(QStringLiteral("fetchedAt"), fetchedAt.toString(Qt::ISODateWithMs));
    return o;
}

MedexMonographResult MedexMonographResult::fromJson(const QJsonObject &o)
{
    MedexMonographResult r;
    r.genericName = json::text(o, "genericName", QString(), kRecord);
    r.medexType = json::text(o, "medexType", QStringLiteral("general"), kRecord);
    r.mechanism = json::optText(o, "mechanism", kRecord);
    r.indications = looseList(o, "indications");
    r.contraindications = looseList(o, "contraindications");
    r.sideEffects = looseList(o, "sideEffects");
    r.precautions = looseList(o, "precautions");
    r.pregnancyNote = json::optText(o, "pregnancyNote", kRecord);
    r.dosingText = json::optText(o, "dosingText", kRecord);
    r.interactionText = json::optText(o, "interactionText", kRecord);
    r.pediatricUse = json::optText(o, "pediatricUse", kRecord);
    r.overdoseText = json::optText(o, "overdoseText", kRecord);
    r.storageNote = json::optText(o, "storageNote", kRecord);
    r.compositionText = json::optText(o, "compositionText", kRecord);
    if (const auto maps = json::optObjectList(o, "brands", kRecord)) {
        for (const QJsonObject &m : *maps)
            r.brands.append(BrandInfo::fromJson(m));
    }
    const double count = json::number(o, "totalBrandCount", 0, kRecord);
    if (count != std::trunc(count) || std::fabs(count) > 2147483647.0)
        json::throwWrongKind(kRecord, "totalBrandCount", "an integer");
    r.totalBrandCount = static_cast<int>(count);

    const QJsonValue fetched = o.value(QLatin1String("fetchedAt"));
    QDateTime at;
    if (!fetched.isUndefined() && !fetched.isNull())
        at = QDateTime::fromString(json::textForm(fetched), Qt::ISODateWithMs);
    r.fetchedAt = at.isValid() ? at : QDateTime::currentDateTime();
    return r;
}

} // namespace orvanta

#include "models/cdss/brand_info.h"

#include "models/json_reading.h"

namespace orvanta {

namespace {
constexpr const char *kRecord = "BrandInfo";
}

QJsonObject BrandInfo::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("brandName"), brandName);
    o.insert(QStringLiteral("manufacturer"), manufacturer);
    o.insert(QStringLiteral("availableForms"), json::toJson(availableForms));
    o.insert(QStringLiteral("priceRangeBDT"), json::toJson(priceRangeBDT));
    o.insert(QStringLiteral("isEssentialDrug"), isEssentialDrug);
    o.insert(QStringLiteral("availabilityLevel"), json::toJson(availabilityLevel));
    return o;
}

BrandInfo BrandInfo::fromJson(const QJsonObject &o)
{
    BrandInfo b;
    b.brandName = json::text(o, "brandName", QString(), kRecord);
    b.manufacturer = json::text(o, "manufacturer", QString(), kRecord);
    b.availableForms = json::textList(o, "availableForms", kRecord);
    b.priceRangeBDT = json::optText(o, "priceRangeBDT", kRecord);
    b.isEssentialDrug = json::boolean(o, "isEssentialDrug", false, kRecord);
    b.availabilityLevel = json::optText(o, "availabilityLevel", kRecord);
    return b;
}

} // namespace orvanta

#include "models/cdss/drug_monograph.h"

#include "models/json_reading.h"

namespace orvanta {

namespace {

constexpr const char *kRecord = "DrugMonograph";

QString trimmed(const QJsonObject &o, const char *key)
{
    return json::text(o, key, QString(), kRecord).trimmed();
}

} // namespace

DrugMonograph DrugMonograph::fromJson(const QJsonObject &o)
{
    for (const char *key : {"generic", "therapeutic_class", "verify_url"})
        json::optText(o, key, kRecord);

    DrugMonograph m;
    m.indications = trimmed(o, "indications");
    m.indicationsSource = trimmed(o, "indications_src");
    m.mechanism = trimmed(o, "moa");
    m.administration = trimmed(o, "administration");
    m.pediatric = trimmed(o, "pediatric");
    m.geriatric = trimmed(o, "geriatric");
    m.renal = trimmed(o, "renal");
    m.hepatic = trimmed(o, "hepatic");
    m.monitoring = trimmed(o, "monitoring");
    m.boxedWarning = trimmed(o, "boxed_warning");
    return m;
}

bool DrugMonograph::hasSpecialPopulationDosing() const
{
    return !pediatric.isEmpty() || !geriatric.isEmpty() || !renal.isEmpty() || !hepatic.isEmpty();
}

} // namespace orvanta

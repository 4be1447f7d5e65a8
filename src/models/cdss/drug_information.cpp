#include "models/cdss/drug_information.h"

#include <QJsonArray>

#include "models/json_reading.h"

namespace orvanta {

namespace {

constexpr const char *kRecord = "DrugInformation";

// The cached key and its list field, in the order of the cached form.
struct ListSection
{
    const char *key;
    QStringList DrugInformation::*field;
};

constexpr ListSection kListSections[] = {
    {"boxedWarning", &DrugInformation::boxedWarning},
    {"description", &DrugInformation::description},
    {"clinicalPharmacology", &DrugInformation::clinicalPharmacology},
    {"mechanismOfAction", &DrugInformation::mechanismOfAction},
    {"indicationsAndUsage", &DrugInformation::indicationsAndUsage},
    {"contraindications", &DrugInformation::contraindications},
    {"warnings", &DrugInformation::warnings},
    {"pregnancy", &DrugInformation::pregnancy},
    {"nursingMothers", &DrugInformation::nursingMothers},
    {"geriatricUse", &DrugInformation::geriatricUse},
    {"pediatricUse", &DrugInformation::pediatricUse},
    {"adverseReactions", &DrugInformation::adverseReactions},
    {"dosageAndAdministration", &DrugInformation::dosageAndAdministration},
    {"pharmClasses", &DrugInformation::pharmClasses},
};

// The label's plain top-level sections, by OpenFDA key. Pregnancy and the classes are joined
// from two keys each and handled apart.
constexpr ListSection kLabelSections[] = {
    {"boxed_warning", &DrugInformation::boxedWarning},
    {"description", &DrugInformation::description},
    {"clinical_pharmacology", &DrugInformation::clinicalPharmacology},
    {"mechanism_of_action", &DrugInformation::mechanismOfAction},
    {"indications_and_usage", &DrugInformation::indicationsAndUsage},
    {"contraindications", &DrugInformation::contraindications},
    {"warnings", &DrugInformation::warnings},
    {"nursing_mothers", &DrugInformation::nursingMothers},
    {"geriatric_use", &DrugInformation::geriatricUse},
    {"pediatric_use", &DrugInformation::pediatricUse},
    {"adverse_reactions", &DrugInformation::adverseReactions},
    {"dosage_and_administration", &DrugInformation::dosageAndAdministration},
};

// A label section: a list gives each element's text form, any other value a one-element list.
// A null section or element counts as missing, so no paragraph reads "null".
QStringList labelSection(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return {};
    QStringList out;
    if (v.isArray()) {
        for (const QJsonValue &e : v.toArray()) {
            if (!e.isNull())
                out.append(json::textForm(e));
        }
    } else {
        out.append(json::textForm(v));
    }
    return out;
}

DrugInformation fromCached(const QJsonObject &o)
{
    DrugInformation d;
    d.genericName = json::text(o, "genericName", QString(), kRecord);
    for (const ListSection &s : kListSections)
        d.*(s.field) = json::textList(o, s.key, kRecord);
    d.source = json::text(o, "source", QStringLiteral("Unknown"), kRecord);
    return d;
}

DrugInformation fromLabel(const QJsonObject &label)
{
    DrugInformation d;
    QJsonObject openfda;
    const QJsonValue openfdaValue = label.value(QLatin1String("openfda"));
    if (!openfdaValue.isUndefined()) {
        if (!openfdaValue.isObject())
            json::throwWrongKind(kRecord, "openfda", "a map");
        openfda = openfdaValue.toObject();
    }
    const QJsonValue generic = openfda.value(QLatin1String("generic_name"));
    if (!generic.isUndefined()) {
        if (!generic.isArray() || generic.toArray().isEmpty())
            json::throwWrongKind(kRecord, "generic_name", "a non-empty list");
        d.genericName = json::textForm(generic.toArray().first());
    }

    for (const ListSection &s : kLabelSections)
        d.*(s.field) = labelSection(label, s.key);
    d.pregnancy = labelSection(label, "pregnancy") + labelSection(label, "pregnancy_or_breast_feeding");
    d.pharmClasses = labelSection(openfda, "pharm_class_epc") + labelSection(openfda, "pharm_class_moa");
    d.source = QStringLiteral("OpenFDA");
    return d;
}

} // namespace

QJsonObject DrugInformation::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("isCached"), true);
    o.insert(QStringLiteral("genericName"), genericName);
    for (const ListSection &s : kListSections)
        o.insert(QLatin1String(s.key), json::toJson(this->*(s.field)));
    o.insert(QStringLiteral("source"), source);
    return o;
}

DrugInformation DrugInformation::fromJson(const QJsonObject &o)
{
    const QJsonValue cached = o.value(QLatin1String("isCached"));
    if (cached.isBool() && cached.toBool())
        return fromCached(o);
    return fromLabel(o);
}

} // namespace orvanta

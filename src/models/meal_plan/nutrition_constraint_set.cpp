#include "models/meal_plan/nutrition_constraint_set.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>

namespace orvanta {

namespace {

void putOptional(QJsonObject &o, const char *key, const std::optional<double> &v)
{
    if (v)
        o.insert(QLatin1String(key), *v);
}

QJsonArray sortedTags(const QSet<QString> &tags)
{
    QStringList list(tags.begin(), tags.end());
    std::sort(list.begin(), list.end());
    return QJsonArray::fromStringList(list);
}

} // namespace

void NutritionConstraintSet::addExcludeTag(const QString &tag)
{
    excludeTags.insert(tag);
    cautionTags.remove(tag);
}

void NutritionConstraintSet::addCautionTag(const QString &tag)
{
    if (!excludeTags.contains(tag))
        cautionTags.insert(tag);
}

QJsonObject NutritionConstraintSet::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("energy_kcal"), energyKcal);
    o.insert(QStringLiteral("protein_g"), proteinG);
    o.insert(QStringLiteral("fluid_ml"), fluidMl);
    putOptional(o, "sodium_mg_max", sodiumMgMax);
    putOptional(o, "potassium_mg_max", potassiumMgMax);
    putOptional(o, "phosphorus_mg_max", phosphorusMgMax);
    putOptional(o, "purine_mg_max", purineMgMax);
    putOptional(o, "added_sugar_g_max", addedSugarGMax);
    o.insert(QStringLiteral("texture"), textureLevelName(texture));
    o.insert(QStringLiteral("route"), feedRouteName(route));
    o.insert(QStringLiteral("min_meals_per_day"), minMealsPerDay);
    if (requireLateEveningSnack)
        o.insert(QStringLiteral("require_late_evening_snack"), true);
    if (vegetarianOnly)
        o.insert(QStringLiteral("vegetarian_only"), true);
    o.insert(QStringLiteral("exclude_tags"), sortedTags(excludeTags));
    o.insert(QStringLiteral("caution_tags"), sortedTags(cautionTags));
    o.insert(QStringLiteral("modifiers"), QJsonArray::fromStringList(modifiers));
    QJsonArray prov;
    for (const ConstraintProvenance &p : provenance)
        prov.append(p.toJson());
    o.insert(QStringLiteral("provenance"), prov);
    QJsonArray conf;
    for (const ConstraintConflict &c : conflicts)
        conf.append(c.toJson());
    o.insert(QStringLiteral("conflicts"), conf);
    if (!ackReasons.isEmpty())
        o.insert(QStringLiteral("ack_reasons"), QJsonArray::fromStringList(ackReasons));
    return o;
}

QString NutritionConstraintSet::toJsonString() const
{
    return QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact));
}

} // namespace orvanta

#include "models/meal_plan/meal_plan_inputs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include "models/json_error.h"
#include "models/json_reading.h"
#include "models/meal_plan/meal_plan_json.h"

namespace orvanta {

namespace {

constexpr const char *kRecord = "MealPlanInputs";

double requiredNumber(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (!v.isDouble())
        json::throwWrongKind(kRecord, key, "a number");
    return v.toDouble();
}

} // namespace

MealPlanInputs MealPlanInputs::fromJson(const QJsonObject &json)
{
    using meal_plan_json::optInteger;
    using meal_plan_json::optNumber;
    MealPlanInputs in;
    in.weight = requiredNumber(json, "weight");
    in.height = requiredNumber(json, "height");
    in.age = requiredNumber(json, "age");
    in.gender = json::text(json, "gender", QStringLiteral("male"), kRecord);
    in.activityLevel = json::text(json, "activityLevel", in.activityLevel, kRecord);
    in.clinicalFlags = json::textList(json, "clinicalFlags", kRecord);
    in.creatinine = optNumber(json, "creatinine", kRecord);
    in.heGrade = optInteger(json, "heGrade", kRecord);
    in.onDialysis = json::boolean(json, "onDialysis", false, kRecord);
    in.ramadan = json::boolean(json, "ramadan", false, kRecord);
    in.pregnant = json::boolean(json, "pregnant", false, kRecord);
    in.pregnancyTrimester = optInteger(json, "pregnancyTrimester", kRecord);
    in.lactating = json::boolean(json, "lactating", false, kRecord);
    in.pediatric = json::boolean(json, "pediatric", false, kRecord);
    in.pediatricAgeMonths = optInteger(json, "pediatricAgeMonths", kRecord);
    in.hypertensionHistory = json::boolean(json, "hypertensionHistory", false, kRecord);
    in.locale = json::text(json, "locale", in.locale, kRecord);
    in.kind = json::optText(json, "kind", kRecord);
    in.dietGoal = json::text(json, "dietGoal", in.dietGoal, kRecord);
    in.targetWeightKg = optNumber(json, "targetWeightKg", kRecord);
    in.goalDurationWeeks = optInteger(json, "goalDurationWeeks", kRecord);
    in.overrideReasons = json::textList(json, "overrideReasons", kRecord);
    in.foodPreferences = json::textList(json, "foodPreferences", kRecord);
    const QJsonValue labs = json.value(QLatin1String("labOverrides"));
    if (labs.isObject()) {
        const QJsonObject map = labs.toObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.value().isObject())
                in.labOverrides.insert(it.key(), LabVisitOverride::fromJson(it.value().toObject()));
        }
    }
    in.suppressedModifierIds = json::textList(json, "suppressedModifierIds", kRecord);
    in.energyPolicyId = meal_plan_json::optTextForm(json, "energyPolicyId");
    in.weightBasis = meal_plan_json::optTextForm(json, "weightBasis");
    return in;
}

MealPlanInputs MealPlanInputs::fromJsonString(const QString &text)
{
    if (text.trimmed().isEmpty())
        return MealPlanInputs();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw FormatError(QStringLiteral("MealPlanInputs.fromJsonString: not JSON: %1").arg(error.errorString()));
    if (!doc.isObject())
        throw FormatError(QStringLiteral("MealPlanInputs.fromJsonString: not a JSON object"));
    return fromJson(doc.object());
}

QJsonObject MealPlanInputs::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("weight"), weight);
    o.insert(QStringLiteral("height"), height);
    o.insert(QStringLiteral("age"), age);
    o.insert(QStringLiteral("gender"), gender);
    o.insert(QStringLiteral("activityLevel"), activityLevel);
    o.insert(QStringLiteral("clinicalFlags"), QJsonArray::fromStringList(clinicalFlags));
    o.insert(QStringLiteral("creatinine"), json::toJson(creatinine));
    o.insert(QStringLiteral("heGrade"), json::toJson(heGrade));
    o.insert(QStringLiteral("onDialysis"), onDialysis);
    o.insert(QStringLiteral("ramadan"), ramadan);
    o.insert(QStringLiteral("pregnant"), pregnant);
    o.insert(QStringLiteral("pregnancyTrimester"), json::toJson(pregnancyTrimester));
    o.insert(QStringLiteral("lactating"), lactating);
    o.insert(QStringLiteral("pediatric"), pediatric);
    o.insert(QStringLiteral("pediatricAgeMonths"), json::toJson(pediatricAgeMonths));
    o.insert(QStringLiteral("hypertensionHistory"), hypertensionHistory);
    o.insert(QStringLiteral("locale"), locale);
    o.insert(QStringLiteral("kind"), json::toJson(kind));
    o.insert(QStringLiteral("dietGoal"), dietGoal);
    o.insert(QStringLiteral("targetWeightKg"), json::toJson(targetWeightKg));
    o.insert(QStringLiteral("goalDurationWeeks"), json::toJson(goalDurationWeeks));
    o.insert(QStringLiteral("overrideReasons"), QJsonArray::fromStringList(overrideReasons));
    o.insert(QStringLiteral("foodPreferences"), QJsonArray::fromStringList(foodPreferences));
    if (!labOverrides.isEmpty()) {
        QJsonObject labs;
        for (auto it = labOverrides.begin(); it != labOverrides.end(); ++it)
            labs.insert(it.key(), it.value().toJson());
        o.insert(QStringLiteral("labOverrides"), labs);
    }
    if (!suppressedModifierIds.isEmpty())
        o.insert(QStringLiteral("suppressedModifierIds"), QJsonArray::fromStringList(suppressedModifierIds));
    if (energyPolicyId)
        o.insert(QStringLiteral("energyPolicyId"), *energyPolicyId);
    if (weightBasis)
        o.insert(QStringLiteral("weightBasis"), *weightBasis);
    return o;
}

QString MealPlanInputs::toJsonString() const
{
    return QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact));
}

} // namespace orvanta

#pragma once
// What the meal planner is given: body measures, clinical flags, special states, the weight
// goal, food preferences, this visit's lab values and the modifiers the doctor switched off.
// Saved meal plans keep it as JSON text.

#include <optional>

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include "models/meal_plan/lab_visit_override.h"

namespace orvanta {

struct MealPlanInputs
{
    double weight = 0;  // kg
    double height = 0;  // cm
    double age = 0;     // years
    // "unknown" only in the default inputs of a blank text; a JSON object without "gender"
    // reads as "male".
    QString gender = QStringLiteral("unknown");
    QString activityLevel = QStringLiteral("sedentary");
    QStringList clinicalFlags {};
    std::optional<double> creatinine {};  // mg/dL
    std::optional<qint64> heGrade {};     // none: no hepatic encephalopathy
    bool onDialysis = false;
    bool ramadan = false;
    bool pregnant = false;
    std::optional<qint64> pregnancyTrimester {};
    bool lactating = false;
    bool pediatric = false;
    std::optional<qint64> pediatricAgeMonths {};
    bool hypertensionHistory = false;
    QString locale = QStringLiteral("en");  // "en", or a text beginning with "bn"
    std::optional<QString> kind {};         // the planner mode: "oral", "tube", "ramadan"...
    QString dietGoal = QStringLiteral("maintain");
    std::optional<double> targetWeightKg {};
    std::optional<qint64> goalDurationWeeks {};
    QStringList overrideReasons {};
    QStringList foodPreferences {};
    QMap<QString, LabVisitOverride> labOverrides {};  // by the lab's canonical key
    QStringList suppressedModifierIds {};
    std::optional<QString> energyPolicyId {};
    std::optional<QString> weightBasis {};  // "abw", "ibw" or "adjbw"

    // Throws FormatError when "weight", "height" or "age" is missing or not a number, or when
    // any value has the wrong kind (a fraction in an integer field, a number in a text field).
    // Lab override entries that are not objects are skipped.
    static MealPlanInputs fromJson(const QJsonObject &json);
    // The default inputs for a blank text; otherwise fromJson of the decoded object. Throws
    // FormatError for a text that is not a JSON object.
    static MealPlanInputs fromJsonString(const QString &text);

    // Optional fields of the first part are written as null; the lab overrides, suppressed
    // modifiers, energy policy and weight basis only when set.
    QJsonObject toJson() const;
    QString toJsonString() const;
};

} // namespace orvanta

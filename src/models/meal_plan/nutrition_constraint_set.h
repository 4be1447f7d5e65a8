#pragma once
// The resolved nutrition constraints of one plan, as the constraint merge of the nutrition
// engine makes them. The planner screens compare two sets by their JSON texts to decide
// whether a plan must be generated again, so equal sets must write equal texts.

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "models/meal_plan/nutrition_enums.h"
#include "models/meal_plan/bound.h"
#include "models/meal_plan/constraint_provenance.h"

namespace orvanta {

struct NutritionConstraintSet
{
    qint64 energyKcal = 0;
    double proteinG = 0;
    qint64 fluidMl = 0;
    // Daily ceilings; none means no limit.
    std::optional<double> sodiumMgMax {};
    std::optional<double> potassiumMgMax {};
    std::optional<double> phosphorusMgMax {};
    std::optional<double> purineMgMax {};
    std::optional<double> addedSugarGMax {};
    // Shares of the day's energy, as fractions of 1.
    Bound carbShare {};
    Bound fatShare {};
    Bound proteinShare {};
    TextureLevel texture = TextureLevel::regular;
    FeedRoute route = FeedRoute::oral;
    qint64 minMealsPerDay = 3;
    bool requireLateEveningSnack = false;
    bool vegetarianOnly = false;
    QSet<QString> excludeTags {};
    QSet<QString> cautionTags {};  // never holds an exclude tag
    QSet<QString> highlightCategories {};
    QList<ConstraintProvenance> provenance {};  // the base profile first
    QList<ConstraintConflict> conflicts {};
    QStringList warnings {};
    QStringList modifiers {};   // ids of the applied condition modifiers
    QStringList ackReasons {};  // texts the doctor must acknowledge

    // Keep the two tag sets apart: excluding a tag drops its caution, and a caution on an
    // excluded tag is ignored.
    void addExcludeTag(const QString &tag);
    void addCautionTag(const QString &tag);

    // Tags sorted by character code; share ranges, highlight categories and warnings are not
    // written.
    QJsonObject toJson() const;
    QString toJsonString() const;
};

} // namespace orvanta

#pragma once
// The change one clinical condition modifier makes to the nutrition constraints, read from
// the "delta" object of a modifier. Every part is optional.

#include <optional>

#include <QJsonObject>
#include <QStringList>

#include "models/meal_plan/nutrition_enums.h"
#include "models/meal_plan/bound.h"

namespace orvanta {

struct ConstraintDelta
{
    std::optional<Bound> energyKcalPerKg {};
    std::optional<qint64> energyDeltaKcal {};
    std::optional<Bound> proteinGPerKg {};
    std::optional<double> sodiumMgMax {};
    std::optional<double> potassiumMgMax {};
    std::optional<double> phosphorusMgMax {};
    std::optional<double> fluidMlMax {};
    std::optional<double> purineMgMax {};
    std::optional<double> addedSugarGMax {};
    std::optional<Bound> carbPct {};
    std::optional<Bound> fatPct {};
    std::optional<Bound> proteinPct {};
    QStringList excludeTags {};
    QStringList cautionTags {};
    QStringList highlightCategories {};
    std::optional<TextureLevel> texture {};  // an unknown name sets none
    std::optional<FeedRoute> route {};
    std::optional<qint64> minMealsPerDay {};
    bool requireLateEveningSnack = false;
    bool vegetarianOnly = false;

    // A range is a bare number (all three ends) or {"min", "max", "preferred"}. Numbers may be
    // given as decimal texts; a text that is no number throws FormatError, and the modifier
    // catalogue then falls back to its built-in modifiers.
    static ConstraintDelta fromJson(const QJsonObject &json);
};

} // namespace orvanta

#pragma once
// One day of a saved meal plan, its meals kept as JSON text. Stored only inside a
// MealPlanProfile, each element with its own type id.

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>

#include "hoardex/object/hoardex_object.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

namespace orvanta {

class MealPlanDay : public hoardex::HoardexObject
{
public:
    qint64 dayNumber = 0;
    // Kept for the stored form only: nothing sets or reads it, but it survives every copy.
    std::optional<QString> reservedText;
    // A JSON list of meal objects.
    QString mealsJson = QStringLiteral("[]");

    // The meal objects of mealsJson in order; other elements are skipped. Blank, damaged or
    // non-list text reads as no meals: reading never fails.
    QList<QJsonObject> meals() const;
    void setMeals(const QList<QJsonObject> &meals);
};

// Indices 0..2 in order.
class MealPlanDayAdapter final : public RecordAdapter<MealPlanDay, record_type::kMealPlanDay>
{
public:
    std::shared_ptr<MealPlanDay> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const MealPlanDay &value) const override;
};

} // namespace orvanta

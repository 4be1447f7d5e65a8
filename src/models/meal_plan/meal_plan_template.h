#pragma once
// A reusable meal plan skeleton without patient data, kept in its box under `id`.

#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "hoardex/object/hoardex_object.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

namespace orvanta {

class MealPlanTemplate : public hoardex::HoardexObject
{
public:
    QString id;    // "tpl_<ms since epoch>"
    QString name;
    QString mode;  // "smart", "oral", "tube" or "ramadan"
    // StructuredMealPlan JSON; "{}" for a tube template with feed entries; otherwise
    // {"mode": ..., "skeleton": true}.
    QString planJson;
    QStringList tags;
    // The reserved texts are kept for the stored form only: nothing sets or reads them, but
    // they survive a read and a write unchanged.
    std::optional<QString> reservedText5;
    std::optional<QString> reservedText6;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;  // set by the store on every save
    std::optional<QString> reservedText9;
    std::optional<QString> tubeItemsJson;  // a tube template's feed schedule entries
    std::optional<QString> note;
};

// Indices 0..11 in order.
class MealPlanTemplateAdapter final : public RecordAdapter<MealPlanTemplate, record_type::kMealPlanTemplate>
{
public:
    std::shared_ptr<MealPlanTemplate> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const MealPlanTemplate &value) const override;
};

} // namespace orvanta

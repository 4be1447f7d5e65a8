#include "models/meal_plan/meal_plan_template.h"

namespace orvanta {

using hoardex::HoardexValue;

namespace {

enum class MealPlanTemplateField : quint8 {
    id = 0,
    name = 1,
    mode = 2,
    planJson = 3,
    tags = 4,
    reservedText5 = 5,
    reservedText6 = 6,
    createdAt = 7,
    updatedAt = 8,
    reservedText9 = 9,
    tubeItemsJson = 10,
    note = 11,
};

} // namespace

std::shared_ptr<MealPlanTemplate> MealPlanTemplateAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("MealPlanTemplate"));
    auto t = std::make_shared<MealPlanTemplate>();
    t->id = f.text(MealPlanTemplateField::id);
    t->name = f.text(MealPlanTemplateField::name);
    t->mode = f.text(MealPlanTemplateField::mode);
    t->planJson = f.text(MealPlanTemplateField::planJson);
    t->tags = f.optTextList(MealPlanTemplateField::tags).value_or(QStringList());
    t->reservedText5 = f.optText(MealPlanTemplateField::reservedText5);
    t->reservedText6 = f.optText(MealPlanTemplateField::reservedText6);
    t->createdAt = f.dateTime(MealPlanTemplateField::createdAt);
    t->updatedAt = f.optDateTime(MealPlanTemplateField::updatedAt);
    t->reservedText9 = f.optText(MealPlanTemplateField::reservedText9);
    t->tubeItemsJson = f.optText(MealPlanTemplateField::tubeItemsJson);
    t->note = f.optText(MealPlanTemplateField::note);
    return t;
}

void MealPlanTemplateAdapter::write(hoardex::BinaryWriter &writer, const MealPlanTemplate &t) const
{
    RecordFieldWriter w(writer, record_field_count::kMealPlanTemplate);
    w.field(MealPlanTemplateField::id, HoardexValue(t.id));
    w.field(MealPlanTemplateField::name, HoardexValue(t.name));
    w.field(MealPlanTemplateField::mode, HoardexValue(t.mode));
    w.field(MealPlanTemplateField::planJson, HoardexValue(t.planJson));
    w.textList(MealPlanTemplateField::tags, t.tags);
    w.field(MealPlanTemplateField::reservedText5, HoardexValue(t.reservedText5));
    w.field(MealPlanTemplateField::reservedText6, HoardexValue(t.reservedText6));
    w.field(MealPlanTemplateField::createdAt, HoardexValue(t.createdAt));
    w.field(MealPlanTemplateField::updatedAt, HoardexValue(t.updatedAt));
    w.field(MealPlanTemplateField::reservedText9, HoardexValue(t.reservedText9));
    w.field(MealPlanTemplateField::tubeItemsJson, HoardexValue(t.tubeItemsJson));
    w.field(MealPlanTemplateField::note, HoardexValue(t.note));
}

} // namespace orvanta

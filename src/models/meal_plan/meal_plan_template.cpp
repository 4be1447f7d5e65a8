#include "models/meal_plan/meal_plan_template.h"

namespace orvanta {

using hoardex::HoardexValue;

std::shared_ptr<MealPlanTemplate> MealPlanTemplateAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("MealPlanTemplate"));
    auto t = std::make_shared<MealPlanTemplate>();
    t->id = f.text(0);
    t->name = f.text(1);
    t->mode = f.text(2);
    t->planJson = f.text(3);
    t->tags = f.optTextList(4).value_or(QStringList());
    t->reservedText5 = f.optText(5);
    t->reservedText6 = f.optText(6);
    t->createdAt = f.dateTime(7);
    t->updatedAt = f.optDateTime(8);
    t->reservedText9 = f.optText(9);
    t->tubeItemsJson = f.optText(10);
    t->note = f.optText(11);
    return t;
}

void MealPlanTemplateAdapter::write(hoardex::BinaryWriter &writer, const MealPlanTemplate &t) const
{
    RecordFieldWriter w(writer, record_field_count::kMealPlanTemplate);
    w.field(0, HoardexValue(t.id));
    w.field(1, HoardexValue(t.name));
    w.field(2, HoardexValue(t.mode));
    w.field(3, HoardexValue(t.planJson));
    w.textList(4, t.tags);
    w.field(5, HoardexValue(t.reservedText5));
    w.field(6, HoardexValue(t.reservedText6));
    w.field(7, HoardexValue(t.createdAt));
    w.field(8, HoardexValue(t.updatedAt));
    w.field(9, HoardexValue(t.reservedText9));
    w.field(10, HoardexValue(t.tubeItemsJson));
    w.field(11, HoardexValue(t.note));
}

} // namespace orvanta

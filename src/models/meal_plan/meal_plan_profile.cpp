#include "models/meal_plan/meal_plan_profile.h"

#include <QDebug>

namespace orvanta {

using hoardex::HoardexValue;

MealPlanInputs MealPlanProfile::inputs() const
{
    return MealPlanInputs::fromJsonString(inputsJson);
}

std::shared_ptr<MealPlanProfile> MealPlanProfileAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("MealPlanProfile"));
    auto p = std::make_shared<MealPlanProfile>();
    p->id = f.text(0);
    p->patientId = f.text(1);
    p->inputsJson = f.text(2);
    p->targetKcal = f.integer(3);
    p->proteinG = f.integer(4);
    p->fluidMl = f.integer(5);
    p->egfr = f.integer(6);
    p->ckdStage = f.integer(7);
    p->days = f.recordList<MealPlanDay>(8);
    p->warnings = f.textList(9);
    p->createdAt = f.dateTime(10);
    p->createdByUserId = f.optText(11);
    p->createdByName = f.optText(12);
    p->updatedAt = f.optDateTime(13);
    p->version = f.optInteger(14).value_or(1);
    p->finalizedAt = f.optDateTime(15);
    p->finalizedByUserId = f.optText(16);
    p->acknowledgedRisks = f.optTextList(17).value_or(QStringList());
    return p;
}

void MealPlanProfileAdapter::write(hoardex::BinaryWriter &writer, const MealPlanProfile &p) const
{
    RecordFieldWriter w(writer, record_field_count::kMealPlanProfile);
    w.field(0, HoardexValue(p.id));
    w.field(1, HoardexValue(p.patientId));
    w.field(2, HoardexValue(p.inputsJson));
    w.field(3, HoardexValue(p.targetKcal));
    w.field(4, HoardexValue(p.proteinG));
    w.field(5, HoardexValue(p.fluidMl));
    w.field(6, HoardexValue(p.egfr));
    w.field(7, HoardexValue(p.ckdStage));
    // A null entry would be stored as null, and the reader refuses a day list holding one:
    // the whole saved plan would become unreadable. A null entry holds no day, so drop it.
    QList<std::shared_ptr<MealPlanDay>> days;
    for (const auto &day : p.days) {
        if (day)
            days.append(day);
        else
            qWarning() << "MealPlanProfileAdapter.write: null day dropped from plan" << p.id;
    }
    w.recordList<MealPlanDay>(8, days);
    w.textList(9, p.warnings);
    w.field(10, HoardexValue(p.createdAt));
    w.field(11, HoardexValue(p.createdByUserId));
    w.field(12, HoardexValue(p.createdByName));
    w.field(13, HoardexValue(p.updatedAt));
    w.field(14, HoardexValue(p.version));
    w.field(15, HoardexValue(p.finalizedAt));
    w.field(16, HoardexValue(p.finalizedByUserId));
    w.textList(17, p.acknowledgedRisks);
}

} // namespace orvanta

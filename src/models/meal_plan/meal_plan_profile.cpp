#include "models/meal_plan/meal_plan_profile.h"

#include <QDebug>

namespace orvanta {

using hoardex::HoardexValue;

MealPlanInputs MealPlanProfile::inputs() const
{
    return MealPlanInputs::fromJsonString(inputsJson);
}

namespace {

enum class MealPlanProfileField : quint8 {
    id = 0,
    patientId = 1,
    inputsJson = 2,
    targetKcal = 3,
    proteinG = 4,
    fluidMl = 5,
    egfr = 6,
    ckdStage = 7,
    days = 8,
    warnings = 9,
    createdAt = 10,
    createdByUserId = 11,
    createdByName = 12,
    updatedAt = 13,
    version = 14,
    finalizedAt = 15,
    finalizedByUserId = 16,
    acknowledgedRisks = 17,
};

} // namespace

std::shared_ptr<MealPlanProfile> MealPlanProfileAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("MealPlanProfile"));
    auto p = std::make_shared<MealPlanProfile>();
    p->id = f.text(MealPlanProfileField::id);
    p->patientId = f.text(MealPlanProfileField::patientId);
    p->inputsJson = f.text(MealPlanProfileField::inputsJson);
    p->targetKcal = f.integer(MealPlanProfileField::targetKcal);
    p->proteinG = f.integer(MealPlanProfileField::proteinG);
    p->fluidMl = f.integer(MealPlanProfileField::fluidMl);
    p->egfr = f.integer(MealPlanProfileField::egfr);
    p->ckdStage = f.integer(MealPlanProfileField::ckdStage);
    p->days = f.recordList<MealPlanDay>(MealPlanProfileField::days);
    p->warnings = f.textList(MealPlanProfileField::warnings);
    p->createdAt = f.dateTime(MealPlanProfileField::createdAt);
    p->createdByUserId = f.optText(MealPlanProfileField::createdByUserId);
    p->createdByName = f.optText(MealPlanProfileField::createdByName);
    p->updatedAt = f.optDateTime(MealPlanProfileField::updatedAt);
    p->version = f.optInteger(MealPlanProfileField::version).value_or(1);
    p->finalizedAt = f.optDateTime(MealPlanProfileField::finalizedAt);
    p->finalizedByUserId = f.optText(MealPlanProfileField::finalizedByUserId);
    p->acknowledgedRisks = f.optTextList(MealPlanProfileField::acknowledgedRisks).value_or(QStringList());
    return p;
}

void MealPlanProfileAdapter::write(hoardex::BinaryWriter &writer, const MealPlanProfile &p) const
{
    RecordFieldWriter w(writer, record_field_count::kMealPlanProfile);
    w.field(MealPlanProfileField::id, HoardexValue(p.id));
    w.field(MealPlanProfileField::patientId, HoardexValue(p.patientId));
    w.field(MealPlanProfileField::inputsJson, HoardexValue(p.inputsJson));
    w.field(MealPlanProfileField::targetKcal, HoardexValue(p.targetKcal));
    w.field(MealPlanProfileField::proteinG, HoardexValue(p.proteinG));
    w.field(MealPlanProfileField::fluidMl, HoardexValue(p.fluidMl));
    w.field(MealPlanProfileField::egfr, HoardexValue(p.egfr));
    w.field(MealPlanProfileField::ckdStage, HoardexValue(p.ckdStage));
    // A null entry would be stored as null, and the reader refuses a day list holding one:
    // the whole saved plan would become unreadable. A null entry holds no day, so drop it.
    QList<std::shared_ptr<MealPlanDay>> days;
    for (const auto &day : p.days) {
        if (day)
            days.append(day);
        else
            qWarning() << "MealPlanProfileAdapter.write: null day dropped from plan" << p.id;
    }
    w.recordList<MealPlanDay>(MealPlanProfileField::days, days);
    w.textList(MealPlanProfileField::warnings, p.warnings);
    w.field(MealPlanProfileField::createdAt, HoardexValue(p.createdAt));
    w.field(MealPlanProfileField::createdByUserId, HoardexValue(p.createdByUserId));
    w.field(MealPlanProfileField::createdByName, HoardexValue(p.createdByName));
    w.field(MealPlanProfileField::updatedAt, HoardexValue(p.updatedAt));
    w.field(MealPlanProfileField::version, HoardexValue(p.version));
    w.field(MealPlanProfileField::finalizedAt, HoardexValue(p.finalizedAt));
    w.field(MealPlanProfileField::finalizedByUserId, HoardexValue(p.finalizedByUserId));
    w.textList(MealPlanProfileField::acknowledgedRisks, p.acknowledgedRisks);
}

} // namespace orvanta

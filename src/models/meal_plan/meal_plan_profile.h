#pragma once
// One saved version of a patient's meal plan: inputs, targets, days, warnings, authorship,
// finalisation and acknowledged risks. The planner keeps each version under
// "<id>::v<version>"; nothing here saves it.

#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "hoardex/object/hoardex_object.h"
#include "models/meal_plan/meal_plan_day.h"
#include "models/meal_plan/meal_plan_inputs.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

namespace orvanta {

class MealPlanProfile : public hoardex::HoardexObject
{
public:
    // Fields up to createdAt are required in the stored form.
    QString id;         // shared by all versions of the plan
    QString patientId;  // assigned by the owning code after construction
    // MealPlanInputs JSON for planner-core and Ramadan plans; smart plans keep an object of
    // their own that holds the structured plan under "plan".
    QString inputsJson;
    qint64 targetKcal = 0;
    qint64 proteinG = 0;
    qint64 fluidMl = 0;  // 0 in smart plans, like egfr and ckdStage
    qint64 egfr = 0;
    qint64 ckdStage = 0;
    QList<std::shared_ptr<MealPlanDay>> days;
    QStringList warnings;
    QDateTime createdAt;  // local time
    std::optional<QString> createdByUserId;
    std::optional<QString> createdByName;
    std::optional<QDateTime> updatedAt;  // set on versions after the first
    qint64 version = 1;
    std::optional<QDateTime> finalizedAt;  // none for a draft
    std::optional<QString> finalizedByUserId;
    QStringList acknowledgedRisks;

    // The inputs decoded from inputsJson: the default inputs for a blank text. Throws
    // FormatError for any text that is not MealPlanInputs JSON, such as a smart plan's.
    MealPlanInputs inputs() const;
};

// Indices 0..17 in order; days as a list of MealPlanDay records.
class MealPlanProfileAdapter final : public RecordAdapter<MealPlanProfile, record_type::kMealPlanProfile>
{
public:
    std::shared_ptr<MealPlanProfile> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const MealPlanProfile &value) const override;
};

} // namespace orvanta

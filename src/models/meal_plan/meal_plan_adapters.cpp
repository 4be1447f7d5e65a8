#include "models/meal_plan/meal_plan_adapters.h"

#include "models/meal_plan/meal_plan_day.h"
#include "models/meal_plan/meal_plan_profile.h"
#include "models/meal_plan/meal_plan_template.h"

namespace orvanta {

QList<int> registerMealPlanAdapters(hoardex::TypeRegistryImpl &registry)
{
    QList<int> registered;
    if (registerAdapterOnce<MealPlanDayAdapter>(registry))
        registered.append(MealPlanDayAdapter::kTypeId);
    if (registerAdapterOnce<MealPlanProfileAdapter>(registry))
        registered.append(MealPlanProfileAdapter::kTypeId);
    if (registerAdapterOnce<MealPlanTemplateAdapter>(registry))
        registered.append(MealPlanTemplateAdapter::kTypeId);
    return registered;
}

} // namespace orvanta

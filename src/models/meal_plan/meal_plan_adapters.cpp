#include "models/meal_plan/meal_plan_adapters.h"

#include "models/meal_plan/meal_plan_day.h"
#include "models/meal_plan/meal_plan_profile.h"
#include "models/meal_plan/meal_plan_template.h"

namespace orvanta {

QList<int> registerMealPlanAdapters(hoardex::TypeRegistryImpl &registry)
{
    return registerAdaptersInOrder<MealPlanDayAdapter, MealPlanProfileAdapter, MealPlanTemplateAdapter>(registry);
}

} // namespace orvanta

#pragma once
// Type ids of the stored meal-plan records and the number of fields each adapter writes.
// Ids are part of the file format: never renumber one. They must stay clear of the ids in
// models/record_type_ids.h.

namespace orvanta::meal_plan_type {

inline constexpr int kMealPlanProfile = 72;
inline constexpr int kMealPlanDay = 73;
inline constexpr int kMealPlanTemplate = 102;

} // namespace orvanta::meal_plan_type

namespace orvanta::meal_plan_field_count {

inline constexpr int kMealPlanProfile = 18;
inline constexpr int kMealPlanDay = 3;
inline constexpr int kMealPlanTemplate = 12;

} // namespace orvanta::meal_plan_field_count

#pragma once
// Registration of the stored meal-plan record types.

#include <QList>

#include "hoardex/registry/type_registry.h"

namespace orvanta {

// Registers the day, profile and template adapters, each only when its type id is still
// free, and returns the ids it registered. Days are nested in profiles, so both must be
// registered before a profile box is opened.
QList<int> registerMealPlanAdapters(hoardex::TypeRegistryImpl &registry);

} // namespace orvanta

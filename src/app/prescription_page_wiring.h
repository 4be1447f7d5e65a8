#pragma once
// The prescription workspace page's factory over the composition root's stores, sync and
// audit trail.

#include "screens/dashboard/dashboard_pages.h"

namespace orvanta {

class Composition;

// `services` outlives every page the factory makes.
DashboardPageFactory<DashboardPage::prescription> prescriptionPageFactory(Composition &services);

} // namespace orvanta

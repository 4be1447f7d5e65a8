#pragma once
// The prescription workspace page's factory over the composition root's stores, sync and
// audit trail.

#include "screens/dashboard/dashboard_pages.h"

namespace orvanta {

class Composition;
class ZoomProvider;

// `services` (and `zoom`, when given) outlive every page the factory makes.
DashboardPageFactory<DashboardPage::prescription> prescriptionPageFactory(Composition &services,
                                                                          ZoomProvider *zoom = nullptr);

} // namespace orvanta

#pragma once
// The prescription workspace page's factory over the composition root's stores, sync and
// audit trail.

#include "screens/dashboard/dashboard_pages.h"

namespace orvanta {

class Composition;
class GlobalAppBarController;
class PlatformFacilityRegistry;
class PrescriptionThemeProvider;
class ZoomProvider;

// `services` (and `zoom`, `facilities` and `theme`, when given) outlive every page the factory
// makes. Without the facilities, Save & Print saves and says printing is not available. With
// the app bar, an open page keeps its AI credit balance up to date.
DashboardPageFactory<DashboardPage::prescription> prescriptionPageFactory(
    Composition &services, ZoomProvider *zoom = nullptr, const PlatformFacilityRegistry *facilities = nullptr,
    const PrescriptionThemeProvider *theme = nullptr, GlobalAppBarController *appBar = nullptr);

} // namespace orvanta

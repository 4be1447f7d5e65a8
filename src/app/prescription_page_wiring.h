#pragma once
// The prescription workspace page's factory over today's process-wide stores, sync and audit
// trail. The composition root takes this over when it builds those services itself.

#include "screens/dashboard/dashboard_pages.h"

namespace orvanta {

class AuthProvider;

DashboardPageFactory<DashboardPage::prescription> prescriptionPageFactory(AuthProvider *auth);

} // namespace orvanta

#pragma once
// Today's wiring of the prescription record services over the process-wide record store, the
// master key and the signed-in doctor as the stores' links give them. Only the places that
// build services call these (the sync service's and the program's start-up); the services
// themselves never read a global. The composition root replaces this file when it builds
// them itself.

#include "services/prescription/draft_service.h"
#include "services/prescription/patient_follow_up_service.h"
#include "services/prescription/prescription_template_service.h"
#include "services/prescription/prescription_version_service.h"

#include <QCoro/QCoroTask>

namespace orvanta::prescription_wiring {

PrescriptionTemplateService::Deps templateServiceDeps();
PrescriptionVersionService::Deps versionServiceDeps();
// Drafts of earlier versions are looked for in the program's preferences.
DraftService::Deps draftServiceDeps();

// Over the prescription and patient stores.
PatientFollowUpService::Deps followUpServiceDeps();

// The boot step "Templates" and the per-user set-up: opens the signed-in doctor's template
// box; a failure is logged.
QCoro::Task<void> openTemplateBox();

} // namespace orvanta::prescription_wiring

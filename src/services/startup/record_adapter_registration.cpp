#include "services/startup/record_adapter_registration.h"

#include "models/ai/ai_adapters.h"
#include "models/audit/session_audit_entry.h"
#include "models/auth/cached_credentials.h"
#include "models/clinical/clinical_adapters.h"
#include "models/duplicate_alert/duplicate_override.h"
#include "models/interaction/cached_interaction.h"
#include "models/interaction/ddi_enrichment_cache.h"
#include "models/interaction/ddi_interaction_record.h"
#include "models/interaction/ddi_severity.h"
#include "models/interaction/drug_enrichment_log_entry.h"
#include "models/investigation/investigation_adapters.h"
#include "models/meal_plan/meal_plan_adapters.h"
#include "models/medicine/medicine_data.h"
#include "models/medicine/medicine_group.h"
#include "models/medicine/medicine_group_item.h"
#include "models/medicine/medicine_usage.h"
#include "models/patient/saved_patient.h"
#include "models/prescription/prescription_template.h"
#include "services/audit/access_event.h"

namespace orvanta {

QList<int> registerStartupRecordAdapters(hoardex::TypeRegistryImpl &registry)
{
    QList<int> registered
        = registerAdaptersInOrder<CachedCredentialsAdapter, SavedPatientAdapter, PrescriptionTemplateAdapter,
                                  MedicineUsageAdapter, MedicineDataAdapter, CachedInteractionAdapter,
                                  DuplicateOverrideAdapter, DdiInteractionRecordAdapter, DdiSeverityAdapter,
                                  AccessEventAdapter, SessionAuditEntryAdapter, DrugEnrichmentLogEntryAdapter,
                                  DdiEnrichmentCacheAdapter, MedicineGroupAdapter, MedicineGroupItemAdapter>(registry);
    // The record families that register themselves as a group.
    registered += registerClinicalAdapters(registry);
    registered += registerMealPlanAdapters(registry);
    registered += registerAiAdapters(registry);
    registered += registerInvestigationAdapters(registry);
    return registered;
}

} // namespace orvanta

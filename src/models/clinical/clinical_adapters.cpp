#include "models/clinical/clinical_adapters.h"

#include "models/clinical/chief_complaint_group.h"
#include "models/clinical/clinical_summary_doc.h"
#include "models/clinical/diagnosis_group.h"
#include "models/clinical/duplicate_finding.h"
#include "models/clinical/investigation_group.h"
#include "models/clinical/symptom_association.h"
#include "models/clinical/vaccine_record.h"
#include "models/examination/custom_exam_layout.h"
#include "models/knowledge_hub/kh_topic_index_item.h"
#include "models/referral/doctor.h"
#include "models/research/clinical_analytics.h"
#include "models/research/research_context_snapshot.h"
#include "models/research/research_patient_data.h"

namespace orvanta {

QList<int> registerClinicalAdapters(hoardex::TypeRegistryImpl &registry)
{
    return registerAdaptersInOrder<ClinicalAnalyticsAdapter, DoctorAdapter, SymptomAssociationAdapter,
                                   ChiefComplaintGroupAdapter, DiagnosisGroupAdapter, InvestigationGroupAdapter,
                                   ResearchPatientDataAdapter, ClinicalSummaryDocAdapter, DuplicateFindingAdapter,
                                   VaccineRecordAdapter, ResearchContextSnapshotAdapter, CustomExamLayoutAdapter,
                                   KhTopicIndexItemAdapter>(registry);
}

} // namespace orvanta

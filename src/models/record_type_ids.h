#pragma once
// Every type id of the record store's type registry (user ids 0..223, stored as tags id + 32),
// with the number of stored fields each numbered-field adapter writes. Ids are part of the
// file format: never renumber one, never give a retired or reserved id to another type.
// A new record type takes a free id here and adds it to kAll below, where the build checks
// that no two types share one.

#include <array>

namespace orvanta::record_type {

// Core records.
inline constexpr int kSavedPrescription = 0;
inline constexpr int kSavedMedicine = 1;
inline constexpr int kSavedAppointment = 2;
inline constexpr int kSavedAppointmentStats = 3;
inline constexpr int kCachedCredentials = 4;
inline constexpr int kSavedPatient = 10;
inline constexpr int kPrescriptionTemplate = 15;
inline constexpr int kSyncMetadata = 20;
inline constexpr int kMedicineUsage = 21;
inline constexpr int kMedicineData = 30;
inline constexpr int kCachedInteraction = 34;
inline constexpr int kMedicineGroup = 63;
inline constexpr int kMedicineGroupItem = 64;
inline constexpr int kDuplicateOverride = 65;
inline constexpr int kDdiInteractionRecord = 69;
inline constexpr int kDdiSeverity = 70;  // written as one byte, not as numbered fields
inline constexpr int kAccessEvent = 83;
inline constexpr int kSessionAuditEntry = 84;
inline constexpr int kDrugEnrichmentLogEntry = 85;
inline constexpr int kDdiEnrichmentCache = 87;
inline constexpr int kPatientListItem = 89;
// Held for issued documents (certificates, handouts) so that no other record type takes it
// before their store exists.
inline constexpr int kIssuedDocumentRecord = 104;

// Clinical records: groups, complaint associations, snapshots, summaries, examination
// layouts, referral doctors, research rows and the knowledge hub index.
inline constexpr int kClinicalAnalytics = 11;
inline constexpr int kDoctor = 25;
inline constexpr int kSymptomAssociation = 26;
inline constexpr int kChiefComplaintGroup = 31;
inline constexpr int kDiagnosisGroup = 32;
inline constexpr int kInvestigationGroup = 33;
inline constexpr int kResearchPatientData = 60;
inline constexpr int kClinicalContextSnapshot = 67;
inline constexpr int kClinicalSummaryDoc = 68;
inline constexpr int kDuplicateFinding = 71;
inline constexpr int kVaccineRecord = 74;
inline constexpr int kResearchContextSnapshot = 79;
inline constexpr int kCustomExamLayout = 88;
inline constexpr int kKhTopicIndexItem = 103;

// AI records.
inline constexpr int kAiPromptCacheEntry = 66;
inline constexpr int kAiProviderKey = 75;
inline constexpr int kAiUsageEvent = 76;
inline constexpr int kScribeSession = 77;
inline constexpr int kScribeFeedback = 78;
inline constexpr int kScrivetChatSession = 80;
inline constexpr int kAiCallLog = 81;
inline constexpr int kAgentResultCache = 82;
inline constexpr int kSuggestionFeedback = 86;

// Meal plans.
inline constexpr int kMealPlanProfile = 72;
inline constexpr int kMealPlanDay = 73;
inline constexpr int kMealPlanTemplate = 102;

// Investigation results, their payloads, reference ranges, revisions and attachments.
inline constexpr int kInvestigationResult = 90;
inline constexpr int kQuantitativeLabPayload = 91;
inline constexpr int kImagingPayload = 92;
inline constexpr int kHistopathologyPayload = 93;
inline constexpr int kCytologyPayload = 94;
inline constexpr int kImmunohistochemistryPayload = 95;
inline constexpr int kProcedurePayload = 96;
inline constexpr int kGenericNotePayload = 97;
inline constexpr int kAppliedReferenceRange = 98;
inline constexpr int kIhcMarker = 99;
inline constexpr int kInvestigationResultRevision = 100;
inline constexpr int kInvestigationFileAttachment = 101;

// Reserved: promised to a record type that is not stored yet; no other type may take it.
inline constexpr int kReservedDikbUserAddedEntry = 35;

inline constexpr std::array kAll{
    kSavedPrescription,
    kSavedMedicine,
    kSavedAppointment,
    kSavedAppointmentStats,
    kCachedCredentials,
    kSavedPatient,
    kPrescriptionTemplate,
    kSyncMetadata,
    kMedicineUsage,
    kMedicineData,
    kCachedInteraction,
    kMedicineGroup,
    kMedicineGroupItem,
    kDuplicateOverride,
    kDdiInteractionRecord,
    kDdiSeverity,
    kAccessEvent,
    kSessionAuditEntry,
    kDrugEnrichmentLogEntry,
    kDdiEnrichmentCache,
    kPatientListItem,
    kClinicalAnalytics,
    kDoctor,
    kSymptomAssociation,
    kChiefComplaintGroup,
    kDiagnosisGroup,
    kInvestigationGroup,
    kResearchPatientData,
    kClinicalContextSnapshot,
    kClinicalSummaryDoc,
    kDuplicateFinding,
    kVaccineRecord,
    kResearchContextSnapshot,
    kCustomExamLayout,
    kKhTopicIndexItem,
    kAiPromptCacheEntry,
    kAiProviderKey,
    kAiUsageEvent,
    kScribeSession,
    kScribeFeedback,
    kScrivetChatSession,
    kAiCallLog,
    kAgentResultCache,
    kSuggestionFeedback,
    kMealPlanProfile,
    kMealPlanDay,
    kMealPlanTemplate,
    kInvestigationResult,
    kQuantitativeLabPayload,
    kImagingPayload,
    kHistopathologyPayload,
    kCytologyPayload,
    kImmunohistochemistryPayload,
    kProcedurePayload,
    kGenericNotePayload,
    kAppliedReferenceRange,
    kIhcMarker,
    kInvestigationResultRevision,
    kInvestigationFileAttachment,
    kReservedDikbUserAddedEntry,
};

constexpr bool allDistinctUserIds(const auto &ids)
{
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] < 0 || ids[i] > 223)
            return false;
        for (size_t j = i + 1; j < ids.size(); ++j)
            if (ids[i] == ids[j])
                return false;
    }
    return true;
}

static_assert(allDistinctUserIds(kAll), "every record type needs a type id of its own, within 0..223");

} // namespace orvanta::record_type

namespace orvanta::record_field_count {

inline constexpr int kSavedPrescription = 51;
inline constexpr int kSavedMedicine = 26;
inline constexpr int kSavedAppointment = 22;
inline constexpr int kSavedAppointmentStats = 5;
inline constexpr int kCachedCredentials = 10;
inline constexpr int kSavedPatient = 30;
inline constexpr int kPrescriptionTemplate = 30;
inline constexpr int kSyncMetadata = 10;
inline constexpr int kMedicineUsage = 11;
inline constexpr int kMedicineData = 6;
inline constexpr int kCachedInteraction = 12;
inline constexpr int kMedicineGroup = 7;
inline constexpr int kMedicineGroupItem = 8;
inline constexpr int kDuplicateOverride = 10;
inline constexpr int kDdiInteractionRecord = 11;
inline constexpr int kAccessEvent = 5;
inline constexpr int kSessionAuditEntry = 5;
inline constexpr int kDrugEnrichmentLogEntry = 7;
inline constexpr int kDdiEnrichmentCache = 8;
inline constexpr int kPatientListItem = 19;

inline constexpr int kClinicalAnalytics = 16;
inline constexpr int kDoctor = 13;
inline constexpr int kSymptomAssociation = 4;
inline constexpr int kChiefComplaintGroup = 6;
inline constexpr int kDiagnosisGroup = 7;
inline constexpr int kInvestigationGroup = 7;
inline constexpr int kResearchPatientData = 20;
inline constexpr int kClinicalContextSnapshot = 11;
inline constexpr int kClinicalSummaryDoc = 13;
inline constexpr int kDuplicateFinding = 8;
inline constexpr int kVaccineRecord = 7;
inline constexpr int kResearchContextSnapshot = 2;
inline constexpr int kCustomExamLayout = 5;
inline constexpr int kKhTopicIndexItem = 13;

inline constexpr int kAiPromptCacheEntry = 8;
inline constexpr int kAiProviderKey = 11;
inline constexpr int kAiUsageEvent = 15;
inline constexpr int kScribeSession = 16;
inline constexpr int kScribeFeedback = 6;
inline constexpr int kScrivetChatSession = 7;
inline constexpr int kAiCallLog = 10;
inline constexpr int kAgentResultCache = 15;
inline constexpr int kSuggestionFeedback = 8;

inline constexpr int kMealPlanProfile = 18;
inline constexpr int kMealPlanDay = 3;
inline constexpr int kMealPlanTemplate = 12;

inline constexpr int kInvestigationResult = 25;
inline constexpr int kQuantitativeLabPayload = 10;
inline constexpr int kImagingPayload = 6;
inline constexpr int kHistopathologyPayload = 7;
inline constexpr int kCytologyPayload = 6;
inline constexpr int kImmunohistochemistryPayload = 3;
inline constexpr int kProcedurePayload = 5;
inline constexpr int kGenericNotePayload = 2;
inline constexpr int kAppliedReferenceRange = 13;
inline constexpr int kIhcMarker = 4;
inline constexpr int kInvestigationResultRevision = 11;
inline constexpr int kInvestigationFileAttachment = 14;

} // namespace orvanta::record_field_count

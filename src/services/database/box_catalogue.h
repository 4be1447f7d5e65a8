#pragma once
// Every record-store box of the application in one table: its base name, whether its values
// are encrypted with the master key, and whether each signed-in doctor gets a box of his own.
//
// Rules the table keeps:
//  - every box that holds patient-derived content (records, caches of prompts, context or
//    answers, error texts that may quote a patient, call logs) is encrypted;
//  - every box that holds one doctor's or his patients' data, or anything synchronised
//    with his backend account, is per user, so two doctors on one machine never see or
//    upload each other's data. Shared boxes hold reference data and device-level state.
//
// Stores open their boxes through BoxCatalogue::open (which picks the name and the cipher
// from the table) or, for names the table builds by its own rule, through SafeHoardex::open.

#include "services/database/safe_hoardex.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace orvanta {

// Base names of the boxes, so that no store spells one by hand.
namespace box_names {
inline constexpr char kPatients[] = "patients";
inline constexpr char kPrescriptions[] = "prescriptions";
inline constexpr char kAppointments[] = "appointments";
inline constexpr char kAppointmentStats[] = "appointment_stats";
inline constexpr char kSyncMetadata[] = "sync_metadata";
inline constexpr char kSyncSettings[] = "sync_settings";
inline constexpr char kEnrichedMedicineDb[] = "enriched_medicine_db";
inline constexpr char kPatientListView[] = "patient_list_view";
inline constexpr char kAppStats[] = "app_stats";
inline constexpr char kPatientFieldMemory[] = "patient_field_memory";
inline constexpr char kCachedCredentials[] = "cached_credentials";
inline constexpr char kSessionAuditLog[] = "session_audit_log";
inline constexpr char kAccessAuditLog[] = "access_audit_log";
inline constexpr char kReferenceManufacturer[] = "reference_manufacturer";
inline constexpr char kEncryptionKeys[] = "encryption_keys";
inline constexpr char kMedicineUsage[] = "medicine_usage";
inline constexpr char kMedicineHistory[] = "medicine_history";
inline constexpr char kMedicineGroups[] = "medicine_groups";
inline constexpr char kDoseMemory[] = "dose_memory";
inline constexpr char kMultiMedicineMemory[] = "multi_medicine_memory";
inline constexpr char kDerivedDoseDefaults[] = "derived_dose_defaults";
inline constexpr char kGenericDoseOverrides[] = "generic_dose_overrides";
inline constexpr char kCustomMedicines[] = "custom_medicines";
inline constexpr char kCustomMedicineAdvice[] = "custom_medicine_advice";
inline constexpr char kMedicineAdviceMappingV2[] = "medicine_advice_mapping_v2";
inline constexpr char kCustomAdviceGroups[] = "custom_advice_groups";
inline constexpr char kAdviceSyncMeta[] = "advice_sync_meta";
inline constexpr char kPrescriptionTemplates[] = "prescription_templates";
inline constexpr char kPrescriptionVersions[] = "prescription_versions";
inline constexpr char kPrescriptionDrafts[] = "prescription_drafts";
inline constexpr char kChiefComplaintGroups[] = "chief_complaint_groups";
inline constexpr char kDiagnosisGroups[] = "diagnosis_groups";
inline constexpr char kInvestigationGroups[] = "investigation_groups";
inline constexpr char kChiefComplaintsMaster[] = "chief_complaints_master";
inline constexpr char kDiagnosesMaster[] = "diagnoses_master";
inline constexpr char kInvestigationsMaster[] = "investigations_master";
inline constexpr char kComorbiditiesMaster[] = "comorbidities_master";
inline constexpr char kRiskFactorsMaster[] = "risk_factors_master";
inline constexpr char kSurgicalPlansMaster[] = "surgical_plans_master";
inline constexpr char kTreatmentPlansMaster[] = "treatment_plans_master";
inline constexpr char kOtNoteProceduresMaster[] = "ot_note_procedures_master";
inline constexpr char kMedicalAdviceMaster[] = "medical_advice_master";
inline constexpr char kMedicalAdviceGroups[] = "medical_advice_groups";
inline constexpr char kClinicalFieldMemory[] = "clinical_field_memory";
inline constexpr char kCustomExamLayouts[] = "custom_exam_layouts";
inline constexpr char kFollowUpItems[] = "follow_up_items";
inline constexpr char kFollowUpUsage[] = "follow_up_usage";
inline constexpr char kFollowUpGroups[] = "follow_up_groups";
inline constexpr char kOtNoteLibrary[] = "ot_note_library";
inline constexpr char kClinicalSummaryDocs[] = "clinical_summary_docs";
inline constexpr char kIssuedDocuments[] = "issued_documents";
inline constexpr char kInvestigationResults[] = "investigation_results";
inline constexpr char kInvestigationResultRevisions[] = "investigation_result_revisions";
inline constexpr char kInvestigationFileAttachments[] = "investigation_file_attachments";
inline constexpr char kDrugInfoCache[] = "drug_info_cache";
inline constexpr char kDrugEnrichmentLog[] = "drug_enrichment_log";
inline constexpr char kDdiEnrichmentCache[] = "ddi_enrichment_cache";
inline constexpr char kEnrichedCdssRecommendations[] = "enriched_cdss_recommendations";
inline constexpr char kCachedInteractions[] = "cached_interactions";
inline constexpr char kInteractionEngineMeta[] = "interaction_engine_meta";
inline constexpr char kDikbUserAdded[] = "dikb_user_added";
inline constexpr char kDuplicateOverrides[] = "duplicate_overrides";
inline constexpr char kDuplicateClassMutes[] = "duplicate_class_mutes";
inline constexpr char kSymptomAssociations[] = "symptom_associations";
inline constexpr char kVaccineHistory[] = "vaccine_history";
inline constexpr char kSuggestionFeedback[] = "suggestion_feedback";
inline constexpr char kReferralDoctors[] = "referral_doctors";
inline constexpr char kReferToSpecialties[] = "refer_to_specialties";
inline constexpr char kReferToSpecialtyUsage[] = "refer_to_specialty_usage";
inline constexpr char kClinicalAnalytics[] = "clinical_analytics";
inline constexpr char kResearchPatientData[] = "research_patient_data";
inline constexpr char kResearchContextCache[] = "research_context_cache";
inline constexpr char kResearchCache[] = "research_cache";
inline constexpr char kAiProviderKeys[] = "ai_provider_keys";
inline constexpr char kAiUsageEvents[] = "ai_usage_events";
inline constexpr char kAiCallLog[] = "ai_call_log";
inline constexpr char kAiPromptCache[] = "ai_prompt_cache";
inline constexpr char kAiModeSettings[] = "ai_mode_settings";
inline constexpr char kClinicalContextCache[] = "clinical_context_cache";
inline constexpr char kOpenrouterPriceCache[] = "openrouter_price_cache";
inline constexpr char kRagCustomKnowledge[] = "rag_custom_knowledge";
inline constexpr char kScrivetSemanticCache[] = "scrivet_semantic_cache";
inline constexpr char kScrivetSessions[] = "scrivet_sessions";
inline constexpr char kScribeSessions[] = "scribe_sessions";
inline constexpr char kScribeFeedback[] = "scribe_feedback";
inline constexpr char kAgentResultCache[] = "agent_result_cache";
inline constexpr char kMealPlanProfilesV2[] = "meal_plan_profiles_v2";
inline constexpr char kMealPlanProfiles[] = "meal_plan_profiles";
inline constexpr char kMealPlanTemplatesV1[] = "meal_plan_templates_v1";
inline constexpr char kCustomFoods[] = "custom_foods";
// Prefixes of the two investigation-pin boxes, followed directly by the user id.
inline constexpr char kPinnedInvestigationsPrefix[] = "pinned_investigations_";
inline constexpr char kHiddenDefaultInvestigationsPrefix[] = "hidden_default_investigations_";
} // namespace box_names

struct BoxCatalogueEntry
{
    QString name;           // base name
    bool encrypted = false; // values encrypted with the master key
    bool perUser = false;   // name made per signed-in user (perUserBoxName)
};

// Refusal to open a box whose catalogue entry asks for encryption without a 32-byte key.
class MissingMasterKeyError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class BoxCatalogue
{
public:
    BoxCatalogue() = delete;

    // Every catalogued box, in table order.
    static const QList<BoxCatalogueEntry> &entries();
    // The entry of a base name or of a per-user name made from one (case-insensitive).
    static std::optional<BoxCatalogueEntry> find(const QString &boxName);
    // Encrypted per the table; false for names the table does not hold.
    static bool isEncrypted(const QString &boxName);
    static bool isPerUser(const QString &baseName);

    // base + "_user_" + the user id, lower-cased; the base name when there is no user (null
    // or empty). A user id with characters a box name cannot hold is escaped ("_" + four hex
    // digits per such character) so that distinct ids keep distinct, path-safe names; one too
    // long for a box name becomes "_h" + 32 hex digits of its SHA-256.
    static QString perUserBoxName(const QString &baseName, const std::optional<QString> &userId);
    // The name to open for a base name: per-user when the table says so, else the base.
    static QString nameFor(const QString &baseName, const std::optional<QString> &userId);
    // The base name of a per-user name ("prescriptions_user_42" -> "prescriptions").
    static QString baseNameOf(const QString &boxName);
    // "pinned_investigations_" / "hidden_default_investigations_" + the (escaped) user id;
    // nullopt without a user id: these boxes are opened only for a signed-in user.
    static std::optional<QString> pinnedInvestigationsBoxName(const std::optional<QString> &userId);
    static std::optional<QString> hiddenDefaultInvestigationsBoxName(const std::optional<QString> &userId);

    // Opens a catalogued box through the opener: the name from nameFor, the cipher over
    // masterKey (a StoreCipher) exactly when the table says encrypted. An encrypted box without a 32-byte
    // key fails with MissingMasterKeyError before anything is opened: patient data is never
    // written in the clear. A name not in the table fails with std::invalid_argument. Both
    // are thrown by the call itself; the opener's failures come with the task.
    template<typename T>
    static QCoro::Task<std::shared_ptr<hoardex::Box<T>>> open(SafeHoardex &opener, const QString &baseName,
                                                              const std::optional<QString> &userId,
                                                              const QByteArray &masterKey)
    {
        auto cipher = cipherFor(baseName, masterKey);
        return opener.open<T>(nameFor(baseName, userId), std::move(cipher));
    }

    // The cipher a catalogued box is opened with (nullptr for plain boxes); throws as open.
    static std::shared_ptr<hoardex::HoardexCipher> cipherFor(const QString &baseName, const QByteArray &masterKey);
};

} // namespace orvanta

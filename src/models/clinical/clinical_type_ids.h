#pragma once
// Type ids of the clinical record types (groups, complaint associations, snapshots, summaries,
// examination layouts, referral doctors, research rows and the knowledge hub index) in the
// record store's type registry, with the number of stored fields each adapter writes. Ids are
// part of the file format: never renumber one. None of them may collide with the ids of
// record_type_ids.h.

namespace orvanta::clinical_type {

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

} // namespace orvanta::clinical_type

namespace orvanta::clinical_field_count {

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

} // namespace orvanta::clinical_field_count

#pragma once
// Type ids of the core record types in the record store's type registry (user ids, stored
// as tags id + 32), with the number of stored fields each adapter writes. Ids are part of the
// file format: never renumber one, and give every new record type an id of its own.

namespace orvanta::record_type {

inline constexpr int kSavedPrescription = 0;
inline constexpr int kSavedMedicine = 1;
inline constexpr int kSavedAppointment = 2;
inline constexpr int kSavedAppointmentStats = 3;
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
inline constexpr int kDrugEnrichmentLogEntry = 85;
inline constexpr int kDdiEnrichmentCache = 87;
inline constexpr int kPatientListItem = 89;
// Held for issued documents (certificates, handouts) so that no other record type takes it
// before their store exists.
inline constexpr int kIssuedDocumentRecord = 104;

} // namespace orvanta::record_type

namespace orvanta::record_field_count {

inline constexpr int kSavedPrescription = 51;
inline constexpr int kSavedMedicine = 26;
inline constexpr int kSavedAppointment = 22;
inline constexpr int kSavedAppointmentStats = 5;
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
inline constexpr int kDrugEnrichmentLogEntry = 7;
inline constexpr int kDdiEnrichmentCache = 8;
inline constexpr int kPatientListItem = 19;

} // namespace orvanta::record_field_count

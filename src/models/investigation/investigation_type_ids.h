#pragma once
// Type ids of the investigation records in the record store's type registry, with the number
// of fields each adapter writes. Ids are part of the file format: never renumber one.

namespace orvanta::investigation_type {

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

} // namespace orvanta::investigation_type

namespace orvanta::investigation_field_count {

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

} // namespace orvanta::investigation_field_count

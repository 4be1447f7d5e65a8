#pragma once
// The three enumerations that classify every investigation result: its category, where its
// value came from, and the flag of a laboratory value. Stored as wire texts (see wire_enum.h).

#include "models/investigation/wire_enum.h"

#include <array>

namespace orvanta {

enum class InvestigationCategory {
    quantitativeLab, imaging, histopathology, cytology, immunohistochemistry, procedure,
    microbiology, bodyFluidAnalysis, other
};

enum class InvestigationSource { manualEntry, ocrExtracted, uploadedPendingOcr, legacyMigrated };

enum class InvestigationFlagTier { critical, high, low, borderline, normal, unflagged };

template<>
struct WireEnumTraits<InvestigationCategory>
{
    using E = InvestigationCategory;
    static constexpr const char *kTypeName = "InvestigationCategory";
    static constexpr E kDefault = E::other;
    static constexpr std::array<WireEnumEntry<E>, 9> kEntries {{
        {E::quantitativeLab, "quantitativeLab", "quantitative_lab"},
        {E::imaging, "imaging", "imaging"},
        {E::histopathology, "histopathology", "histopathology"},
        {E::cytology, "cytology", "cytology"},
        {E::immunohistochemistry, "immunohistochemistry", "immunohistochemistry"},
        {E::procedure, "procedure", "procedure"},
        {E::microbiology, "microbiology", "microbiology"},
        {E::bodyFluidAnalysis, "bodyFluidAnalysis", "body_fluid_analysis"},
        {E::other, "other", "other"},
    }};
};

template<>
struct WireEnumTraits<InvestigationSource>
{
    using E = InvestigationSource;
    static constexpr const char *kTypeName = "InvestigationSource";
    static constexpr E kDefault = E::manualEntry;
    static constexpr std::array<WireEnumEntry<E>, 4> kEntries {{
        {E::manualEntry, "manualEntry", "manual_entry"},
        {E::ocrExtracted, "ocrExtracted", "ocr_extracted"},
        {E::uploadedPendingOcr, "uploadedPendingOcr", "uploaded_pending_ocr"},
        {E::legacyMigrated, "legacyMigrated", "legacy_migrated"},
    }};
};

template<>
struct WireEnumTraits<InvestigationFlagTier>
{
    using E = InvestigationFlagTier;
    static constexpr const char *kTypeName = "InvestigationFlagTier";
    static constexpr E kDefault = E::unflagged;
    static constexpr std::array<WireEnumEntry<E>, 6> kEntries {{
        {E::critical, "critical", "critical"},
        {E::high, "high", "high"},
        {E::low, "low", "low"},
        {E::borderline, "borderline", "borderline"},
        {E::normal, "normal", "normal"},
        {E::unflagged, "unflagged", "unflagged"},
    }};
};

} // namespace orvanta

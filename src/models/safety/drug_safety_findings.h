#pragma once
// What the interaction, duplicate-therapy, allergy and patient-flag engines report about the
// drugs of one prescription, as far as the medicine list and its safety strip read them. The
// engines themselves live behind the interfaces in services/interaction; these are plain
// values, replaced whole by every computation.

#include "models/duplicate_alert/duplicate_override.h"
#include "models/interaction/ddi_severity.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

// Severity of a duplicate-therapy or same-group finding, most severe first.
enum class DuplicateSeverity { critical, high, moderate, info, none };

// Banner tiers of the patient safety flags, most severe first.
enum class SafetyTier { contraindicated, serious, monitor, minor };

// A drug as the duplicate check sees it: the normalised generic (or the name when there is
// none) and the brand, when the line has one.
struct DuplicateCheckDrug
{
    QString generic;
    std::optional<QString> brand;

    bool operator==(const DuplicateCheckDrug &) const = default;
};

struct DuplicateReason
{
    DuplicateMatchKind kind = DuplicateMatchKind::sameGeneric;
    DuplicateSeverity severity = DuplicateSeverity::info;
    QString detailEn;
    QString detailBn;
};

struct DuplicatePair
{
    QString firstGeneric;
    QString secondGeneric;
    QList<DuplicateReason> reasons;
};

// A drug of the prescription that one of the patient's recorded (or history) allergies
// forbids, directly or by cross-reactivity.
struct AllergyWarning
{
    QString drug;
    QString allergen;
    QString matchType;
    QString level;
    QString message;

    // Drug and allergen ignoring case, match type and level.
    bool sameFinding(const AllergyWarning &other) const;
};

struct PatientSafetyFlag
{
    QString drug;
    // "black_box_warning", "contraindication", "renal_adjustment", ...
    QString kind;
    SafetyTier tier = SafetyTier::minor;
    QString headline;
    QString detail;

    // Drug, kind and tier.
    bool sameFinding(const PatientSafetyFlag &other) const;
    // The flags that mark a drug as not to be given: contraindicated tier or a boxed warning.
    bool isContraindication() const;
};

// A drug of this prescription that repeats one of the patient's chronic medicines.
struct ChronicMedDuplicateWarning
{
    QString drug;
    QString chronicGeneric;
    QString message;
};

} // namespace orvanta

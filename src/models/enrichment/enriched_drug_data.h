#pragma once
// What the background enrichment found for one drug in public sources (RxNorm, OpenFDA).
// No JSON of its own; the enrichment sends its fields under the same names.

#include <optional>

#include <QString>
#include <QStringList>

namespace orvanta {

struct EnrichedDrugData
{
    std::optional<QString> rxcui{};
    std::optional<QString> canonicalName{};
    std::optional<QString> atcCode{};
    std::optional<QString> atcClassName{};
    // The label's established pharmacological class, else the ATC class name.
    std::optional<QString> drugClass{};
    std::optional<QString> mechanismOfAction{};
    QStringList indicationsFda{};
    QStringList contraindicationsFda{};
    QStringList warningsFda{};
    QStringList adverseReactionsFda{};
    std::optional<QString> blackBoxWarning{};
    QStringList interactionsFda{};
    bool hasFdaLabel = false;
    // The services that answered, in order ("rxnorm", "openfda").
    QStringList sources{};

    // Nothing found: what the enrichment returns for an empty drug name.
    static EnrichedDrugData empty() { return EnrichedDrugData(); }

    bool operator==(const EnrichedDrugData &) const = default;
};

} // namespace orvanta

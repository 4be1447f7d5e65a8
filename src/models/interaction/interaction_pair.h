#pragma once
// One interaction found between two drugs by an interaction check; only as much as the
// interaction result needs. Bilingual texts are maps with the keys "en" and "bn".

#include "models/interaction/ddi_severity.h"
#include "models/json_reading.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

enum class EvidenceGrade { A, B, C, expert_opinion, unknown };

// "A", "B", "C", "expert_opinion", "unknown".
QString toName(EvidenceGrade grade);

struct InteractionPair
{
    QString drugAGeneric{};
    QString drugBGeneric{};
    DdiSeverity severity = DdiSeverity::unknown;
    json::TextMap mechanism{};
    json::TextMap clinicalEffect{};
    std::optional<QString> onset{};
    json::TextMap management{};
    EvidenceGrade evidenceGrade = EvidenceGrade::unknown;
    bool contraindicated = false;
    double confidence = 0;
    QStringList references{};
    QStringList alternatives{};

    // snake_case keys: "drug_a_generic", "drug_b_generic", "severity" (bare name), "mechanism",
    // "clinical_effect", "onset", "management", "evidence_grade", "contraindicated",
    // "confidence", "references", "alternatives".
    QJsonObject toJson() const;
};

} // namespace orvanta

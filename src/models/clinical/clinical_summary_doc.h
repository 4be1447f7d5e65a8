#pragma once
// One generated clinical summary (FHIR digest, SOAP note, grand-rounds or referral summary),
// kept encrypted in the box "clinical_summary_docs" under its docId. It moves from generated
// to reviewed to signed; the clinical summary service enforces the order, the record only
// answers whether it may be exported.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

class ClinicalSummaryDoc : public hoardex::HoardexObject
{
public:
    QString docId;
    QString patientId;
    std::optional<QString> prescriptionId;
    // "fhir", "soap", "grandRounds" or "referral".
    QString kind;
    QString locale = QStringLiteral("en");
    // Markdown. Never shown as it is: see clinicalSummaryPrintableBody.
    QString body;
    // The FHIR R4 bundle as JSON text for "fhir"; empty otherwise.
    QString fhirJson;
    QDateTime createdAt;
    std::optional<QDateTime> signedAt;
    std::optional<QString> signedBy;
    std::optional<QString> aiRequestId;
    std::optional<QString> promptVersionId;
    bool reviewed = false;

    // Only a reviewed and signed document leaves the system.
    bool canExport() const { return reviewed && signedAt.has_value(); }
};

// The text to show and print for a summary body: when the body holds the narration marker
// ("\n---\n\n## AI Narration\n"), the trimmed text after its first occurrence, or, when that is
// empty, the text before it with trailing white space removed; otherwise the body unchanged.
QString clinicalSummaryPrintableBody(const QString &body);

// Thirteen fields in the order of the members above; 2 and 8 to 11 may be null.
class ClinicalSummaryDocAdapter final : public RecordAdapter<ClinicalSummaryDoc, record_type::kClinicalSummaryDoc>
{
public:
    std::shared_ptr<ClinicalSummaryDoc> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const ClinicalSummaryDoc &value) const override;
};

} // namespace orvanta

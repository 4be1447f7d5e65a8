#include "models/clinical/clinical_summary_doc.h"

namespace orvanta {

using hoardex::HoardexValue;

QString clinicalSummaryPrintableBody(const QString &body)
{
    static const QString marker = QStringLiteral("\n---\n\n## AI Narration\n");
    const qsizetype at = body.indexOf(marker);
    if (at < 0)
        return body;
    const QString narration = body.mid(at + marker.size()).trimmed();
    if (!narration.isEmpty())
        return narration;
    qsizetype end = at;
    while (end > 0 && body.at(end - 1).isSpace())
        --end;
    return body.left(end);
}

namespace {

enum class ClinicalSummaryDocField : quint8 {
    docId = 0,
    patientId = 1,
    prescriptionId = 2,
    kind = 3,
    locale = 4,
    body = 5,
    fhirJson = 6,
    createdAt = 7,
    signedAt = 8,
    signedBy = 9,
    aiRequestId = 10,
    promptVersionId = 11,
    reviewed = 12,
};

} // namespace

std::shared_ptr<ClinicalSummaryDoc> ClinicalSummaryDocAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ClinicalSummaryDoc"));
    auto d = std::make_shared<ClinicalSummaryDoc>();
    d->docId = f.text(ClinicalSummaryDocField::docId);
    d->patientId = f.text(ClinicalSummaryDocField::patientId);
    d->prescriptionId = f.optText(ClinicalSummaryDocField::prescriptionId);
    d->kind = f.text(ClinicalSummaryDocField::kind);
    d->locale = f.text(ClinicalSummaryDocField::locale);
    d->body = f.text(ClinicalSummaryDocField::body);
    d->fhirJson = f.text(ClinicalSummaryDocField::fhirJson);
    d->createdAt = f.dateTime(ClinicalSummaryDocField::createdAt);
    d->signedAt = f.optDateTime(ClinicalSummaryDocField::signedAt);
    d->signedBy = f.optText(ClinicalSummaryDocField::signedBy);
    d->aiRequestId = f.optText(ClinicalSummaryDocField::aiRequestId);
    d->promptVersionId = f.optText(ClinicalSummaryDocField::promptVersionId);
    d->reviewed = f.boolean(ClinicalSummaryDocField::reviewed);
    return d;
}

void ClinicalSummaryDocAdapter::write(hoardex::BinaryWriter &writer, const ClinicalSummaryDoc &d) const
{
    RecordFieldWriter w(writer, record_field_count::kClinicalSummaryDoc);
    w.field(ClinicalSummaryDocField::docId, HoardexValue(d.docId));
    w.field(ClinicalSummaryDocField::patientId, HoardexValue(d.patientId));
    w.field(ClinicalSummaryDocField::prescriptionId, HoardexValue(d.prescriptionId));
    w.field(ClinicalSummaryDocField::kind, HoardexValue(d.kind));
    w.field(ClinicalSummaryDocField::locale, HoardexValue(d.locale));
    w.field(ClinicalSummaryDocField::body, HoardexValue(d.body));
    w.field(ClinicalSummaryDocField::fhirJson, HoardexValue(d.fhirJson));
    w.field(ClinicalSummaryDocField::createdAt, HoardexValue(d.createdAt));
    w.field(ClinicalSummaryDocField::signedAt, HoardexValue(d.signedAt));
    w.field(ClinicalSummaryDocField::signedBy, HoardexValue(d.signedBy));
    w.field(ClinicalSummaryDocField::aiRequestId, HoardexValue(d.aiRequestId));
    w.field(ClinicalSummaryDocField::promptVersionId, HoardexValue(d.promptVersionId));
    w.field(ClinicalSummaryDocField::reviewed, HoardexValue(d.reviewed));
}

} // namespace orvanta

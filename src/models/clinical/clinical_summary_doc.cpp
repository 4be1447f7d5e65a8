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

std::shared_ptr<ClinicalSummaryDoc> ClinicalSummaryDocAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ClinicalSummaryDoc"));
    auto d = std::make_shared<ClinicalSummaryDoc>();
    d->docId = f.text(0);
    d->patientId = f.text(1);
    d->prescriptionId = f.optText(2);
    d->kind = f.text(3);
    d->locale = f.text(4);
    d->body = f.text(5);
    d->fhirJson = f.text(6);
    d->createdAt = f.dateTime(7);
    d->signedAt = f.optDateTime(8);
    d->signedBy = f.optText(9);
    d->aiRequestId = f.optText(10);
    d->promptVersionId = f.optText(11);
    d->reviewed = f.boolean(12);
    return d;
}

void ClinicalSummaryDocAdapter::write(hoardex::BinaryWriter &writer, const ClinicalSummaryDoc &d) const
{
    RecordFieldWriter w(writer, record_field_count::kClinicalSummaryDoc);
    w.field(0, HoardexValue(d.docId));
    w.field(1, HoardexValue(d.patientId));
    w.field(2, HoardexValue(d.prescriptionId));
    w.field(3, HoardexValue(d.kind));
    w.field(4, HoardexValue(d.locale));
    w.field(5, HoardexValue(d.body));
    w.field(6, HoardexValue(d.fhirJson));
    w.field(7, HoardexValue(d.createdAt));
    w.field(8, HoardexValue(d.signedAt));
    w.field(9, HoardexValue(d.signedBy));
    w.field(10, HoardexValue(d.aiRequestId));
    w.field(11, HoardexValue(d.promptVersionId));
    w.field(12, HoardexValue(d.reviewed));
}

} // namespace orvanta

#include "models/investigation/investigation_result_revision.h"

namespace orvanta {

using hoardex::HoardexValue;

QString InvestigationResultRevision::makeRevisionId(const QString &resultId, const QDateTime &editedAt,
                                                    const std::function<bool(const QString &)> &isTaken)
{
    const QString base = QStringLiteral("revision:%1:%2").arg(resultId).arg(editedAt.toMSecsSinceEpoch() * 1000);
    QString id = base;
    for (int n = 1; isTaken && isTaken(id); ++n)
        id = base + u':' + QString::number(n);
    return id;
}

std::shared_ptr<InvestigationResultRevision>
InvestigationResultRevisionAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("InvestigationResultRevision"));
    auto r = std::make_shared<InvestigationResultRevision>();
    r->revisionId = f.text(0);
    r->resultId = f.text(1);
    r->patientId = f.text(2);
    r->prescriptionId = f.optText(3);
    r->canonicalTestKey = f.text(4);
    r->beforeJson = f.text(5);
    r->afterJson = f.text(6);
    r->editedAt = f.dateTime(7);
    r->editedBy = f.optText(8);
    r->source = f.text(9);
    r->reason = f.text(10);
    return r;
}

void InvestigationResultRevisionAdapter::write(hoardex::BinaryWriter &writer,
                                               const InvestigationResultRevision &v) const
{
    RecordFieldWriter w(writer, record_field_count::kInvestigationResultRevision);
    w.field(0, HoardexValue(v.revisionId));
    w.field(1, HoardexValue(v.resultId));
    w.field(2, HoardexValue(v.patientId));
    w.field(3, HoardexValue(v.prescriptionId));
    w.field(4, HoardexValue(v.canonicalTestKey));
    w.field(5, HoardexValue(v.beforeJson));
    w.field(6, HoardexValue(v.afterJson));
    w.field(7, HoardexValue(v.editedAt));
    w.field(8, HoardexValue(v.editedBy));
    w.field(9, HoardexValue(v.source));
    w.field(10, HoardexValue(v.reason));
}

} // namespace orvanta

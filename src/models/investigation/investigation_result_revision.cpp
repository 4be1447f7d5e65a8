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

namespace {

enum class InvestigationResultRevisionField : quint8 {
    revisionId = 0,
    resultId = 1,
    patientId = 2,
    prescriptionId = 3,
    canonicalTestKey = 4,
    beforeJson = 5,
    afterJson = 6,
    editedAt = 7,
    editedBy = 8,
    source = 9,
    reason = 10,
};

} // namespace

std::shared_ptr<InvestigationResultRevision>
InvestigationResultRevisionAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("InvestigationResultRevision"));
    auto r = std::make_shared<InvestigationResultRevision>();
    r->revisionId = f.text(InvestigationResultRevisionField::revisionId);
    r->resultId = f.text(InvestigationResultRevisionField::resultId);
    r->patientId = f.text(InvestigationResultRevisionField::patientId);
    r->prescriptionId = f.optText(InvestigationResultRevisionField::prescriptionId);
    r->canonicalTestKey = f.text(InvestigationResultRevisionField::canonicalTestKey);
    r->beforeJson = f.text(InvestigationResultRevisionField::beforeJson);
    r->afterJson = f.text(InvestigationResultRevisionField::afterJson);
    r->editedAt = f.dateTime(InvestigationResultRevisionField::editedAt);
    r->editedBy = f.optText(InvestigationResultRevisionField::editedBy);
    r->source = f.text(InvestigationResultRevisionField::source);
    r->reason = f.text(InvestigationResultRevisionField::reason);
    return r;
}

void InvestigationResultRevisionAdapter::write(hoardex::BinaryWriter &writer,
                                               const InvestigationResultRevision &v) const
{
    RecordFieldWriter w(writer, record_field_count::kInvestigationResultRevision);
    w.field(InvestigationResultRevisionField::revisionId, HoardexValue(v.revisionId));
    w.field(InvestigationResultRevisionField::resultId, HoardexValue(v.resultId));
    w.field(InvestigationResultRevisionField::patientId, HoardexValue(v.patientId));
    w.field(InvestigationResultRevisionField::prescriptionId, HoardexValue(v.prescriptionId));
    w.field(InvestigationResultRevisionField::canonicalTestKey, HoardexValue(v.canonicalTestKey));
    w.field(InvestigationResultRevisionField::beforeJson, HoardexValue(v.beforeJson));
    w.field(InvestigationResultRevisionField::afterJson, HoardexValue(v.afterJson));
    w.field(InvestigationResultRevisionField::editedAt, HoardexValue(v.editedAt));
    w.field(InvestigationResultRevisionField::editedBy, HoardexValue(v.editedBy));
    w.field(InvestigationResultRevisionField::source, HoardexValue(v.source));
    w.field(InvestigationResultRevisionField::reason, HoardexValue(v.reason));
}

} // namespace orvanta

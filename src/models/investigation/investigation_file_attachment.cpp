#include "models/investigation/investigation_file_attachment.h"

#include "models/investigation/investigation_result.h"

namespace orvanta {

using hoardex::HoardexValue;

namespace {

bool isSafePathSegment(const QString &segment)
{
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
        return false;
    for (const QChar c : segment) {
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool isDigestHex(const QString &sha256)
{
    if (sha256.size() != 64)
        return false;
    for (const QChar c : sha256)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

} // namespace

QJsonObject InvestigationFileAttachment::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("attachmentId"), attachmentId);
    o.insert(QStringLiteral("patientId"), patientId);
    if (prescriptionId)
        o.insert(QStringLiteral("prescriptionId"), *prescriptionId);
    o.insert(QStringLiteral("visitDate"), InvestigationResult::isoText(visitDate));
    o.insert(QStringLiteral("fileName"), fileName);
    o.insert(QStringLiteral("fileType"), fileTypeWire);
    o.insert(QStringLiteral("mimeType"), mimeType);
    o.insert(QStringLiteral("sha256"), sha256);
    o.insert(QStringLiteral("fileSizeBytes"), fileSizeBytes);
    o.insert(QStringLiteral("localPath"), localPath);
    o.insert(QStringLiteral("ocrStatus"), ocrStatusWire);
    o.insert(QStringLiteral("syncStatus"), syncStatus);
    if (serverAttachmentId)
        o.insert(QStringLiteral("serverAttachmentId"), *serverAttachmentId);
    o.insert(QStringLiteral("createdAt"), InvestigationResult::isoText(createdAt));
    return o;
}

QString InvestigationFileAttachment::toString() const
{
    return QStringLiteral("InvestigationFileAttachment(%1, %2, %3, %4 B, ocr=%5)")
        .arg(attachmentId, fileName, fileTypeWire, QString::number(fileSizeBytes), ocrStatusWire);
}

std::optional<QString> InvestigationFileAttachment::reportLocalPath(const QString &patientId,
                                                                    const QString &sha256)
{
    if (!isSafePathSegment(patientId) || !isDigestHex(sha256))
        return std::nullopt;
    return kReportsFolder + u'/' + patientId + u'/' + sha256 + QStringLiteral(".enc");
}

bool InvestigationFileAttachment::isSafeLocalPath(const QString &localPath)
{
    const QStringList parts = localPath.split(u'/');
    if (parts.size() != 3 || parts[0] != kReportsFolder || !parts[2].endsWith(QLatin1String(".enc")))
        return false;
    const QString digest = parts[2].chopped(4);
    return reportLocalPath(parts[1], digest) == localPath;
}

std::shared_ptr<InvestigationFileAttachment>
InvestigationFileAttachmentAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("InvestigationFileAttachment"));
    auto a = std::make_shared<InvestigationFileAttachment>();
    a->attachmentId = f.text(0);
    a->patientId = f.text(1);
    a->prescriptionId = f.optText(2);
    a->visitDate = f.dateTime(3);
    a->fileName = f.text(4);
    a->fileTypeWire = f.text(5);
    a->mimeType = f.text(6);
    a->sha256 = f.text(7);
    a->fileSizeBytes = f.integer(8);
    a->localPath = f.text(9);
    a->ocrStatusWire = f.text(10);
    a->syncStatus = f.text(11);
    a->serverAttachmentId = f.optText(12);
    a->createdAt = f.dateTime(13);
    return a;
}

void InvestigationFileAttachmentAdapter::write(hoardex::BinaryWriter &writer,
                                               const InvestigationFileAttachment &v) const
{
    RecordFieldWriter w(writer, record_field_count::kInvestigationFileAttachment);
    w.field(0, HoardexValue(v.attachmentId));
    w.field(1, HoardexValue(v.patientId));
    w.field(2, HoardexValue(v.prescriptionId));
    w.field(3, HoardexValue(v.visitDate));
    w.field(4, HoardexValue(v.fileName));
    w.field(5, HoardexValue(v.fileTypeWire));
    w.field(6, HoardexValue(v.mimeType));
    w.field(7, HoardexValue(v.sha256));
    w.field(8, HoardexValue(v.fileSizeBytes));
    w.field(9, HoardexValue(v.localPath));
    w.field(10, HoardexValue(v.ocrStatusWire));
    w.field(11, HoardexValue(v.syncStatus));
    w.field(12, HoardexValue(v.serverAttachmentId));
    w.field(13, HoardexValue(v.createdAt));
}

} // namespace orvanta

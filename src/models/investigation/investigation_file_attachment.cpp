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

namespace {

enum class InvestigationFileAttachmentField : quint8 {
    attachmentId = 0,
    patientId = 1,
    prescriptionId = 2,
    visitDate = 3,
    fileName = 4,
    fileTypeWire = 5,
    mimeType = 6,
    sha256 = 7,
    fileSizeBytes = 8,
    localPath = 9,
    ocrStatusWire = 10,
    syncStatus = 11,
    serverAttachmentId = 12,
    createdAt = 13,
};

} // namespace

std::shared_ptr<InvestigationFileAttachment>
InvestigationFileAttachmentAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("InvestigationFileAttachment"));
    auto a = std::make_shared<InvestigationFileAttachment>();
    a->attachmentId = f.text(InvestigationFileAttachmentField::attachmentId);
    a->patientId = f.text(InvestigationFileAttachmentField::patientId);
    a->prescriptionId = f.optText(InvestigationFileAttachmentField::prescriptionId);
    a->visitDate = f.dateTime(InvestigationFileAttachmentField::visitDate);
    a->fileName = f.text(InvestigationFileAttachmentField::fileName);
    a->fileTypeWire = f.text(InvestigationFileAttachmentField::fileTypeWire);
    a->mimeType = f.text(InvestigationFileAttachmentField::mimeType);
    a->sha256 = f.text(InvestigationFileAttachmentField::sha256);
    a->fileSizeBytes = f.integer(InvestigationFileAttachmentField::fileSizeBytes);
    a->localPath = f.text(InvestigationFileAttachmentField::localPath);
    a->ocrStatusWire = f.text(InvestigationFileAttachmentField::ocrStatusWire);
    a->syncStatus = f.text(InvestigationFileAttachmentField::syncStatus);
    a->serverAttachmentId = f.optText(InvestigationFileAttachmentField::serverAttachmentId);
    a->createdAt = f.dateTime(InvestigationFileAttachmentField::createdAt);
    return a;
}

void InvestigationFileAttachmentAdapter::write(hoardex::BinaryWriter &writer,
                                               const InvestigationFileAttachment &v) const
{
    RecordFieldWriter w(writer, record_field_count::kInvestigationFileAttachment);
    w.field(InvestigationFileAttachmentField::attachmentId, HoardexValue(v.attachmentId));
    w.field(InvestigationFileAttachmentField::patientId, HoardexValue(v.patientId));
    w.field(InvestigationFileAttachmentField::prescriptionId, HoardexValue(v.prescriptionId));
    w.field(InvestigationFileAttachmentField::visitDate, HoardexValue(v.visitDate));
    w.field(InvestigationFileAttachmentField::fileName, HoardexValue(v.fileName));
    w.field(InvestigationFileAttachmentField::fileTypeWire, HoardexValue(v.fileTypeWire));
    w.field(InvestigationFileAttachmentField::mimeType, HoardexValue(v.mimeType));
    w.field(InvestigationFileAttachmentField::sha256, HoardexValue(v.sha256));
    w.field(InvestigationFileAttachmentField::fileSizeBytes, HoardexValue(v.fileSizeBytes));
    w.field(InvestigationFileAttachmentField::localPath, HoardexValue(v.localPath));
    w.field(InvestigationFileAttachmentField::ocrStatusWire, HoardexValue(v.ocrStatusWire));
    w.field(InvestigationFileAttachmentField::syncStatus, HoardexValue(v.syncStatus));
    w.field(InvestigationFileAttachmentField::serverAttachmentId, HoardexValue(v.serverAttachmentId));
    w.field(InvestigationFileAttachmentField::createdAt, HoardexValue(v.createdAt));
}

} // namespace orvanta

#pragma once
// One report file (image, PDF or document) that the doctor attached for a patient. The file
// itself lies encrypted on disk under `localPath`; results refer to it through their
// `attachmentIds`. Kept in the box "investigation_file_attachments" under `attachmentId`.

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include "hoardex/object/hoardex_object.h"
#include "models/investigation/wire_enum.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

namespace orvanta {

enum class AttachmentFileType { image, pdf, docx, other };
enum class AttachmentOcrStatus { none, pending, processing, completed, failed };

template<>
struct WireEnumTraits<AttachmentFileType>
{
    using E = AttachmentFileType;
    static constexpr const char *kTypeName = "AttachmentFileType";
    static constexpr E kDefault = E::other;
    static constexpr std::array<WireEnumEntry<E>, 4> kEntries {{
        {E::image, "image", "image"},
        {E::pdf, "pdf", "pdf"},
        {E::docx, "docx", "docx"},
        {E::other, "other", "other"},
    }};
};

template<>
struct WireEnumTraits<AttachmentOcrStatus>
{
    using E = AttachmentOcrStatus;
    static constexpr const char *kTypeName = "AttachmentOcrStatus";
    static constexpr E kDefault = E::none;
    static constexpr std::array<WireEnumEntry<E>, 5> kEntries {{
        {E::none, "none", "none"},
        {E::pending, "pending", "pending"},
        {E::processing, "processing", "processing"},
        {E::completed, "completed", "completed"},
        {E::failed, "failed", "failed"},
    }};
};

class InvestigationFileAttachment : public hoardex::HoardexObject
{
public:
    // The folder of the encrypted copies, relative to the file store's folder.
    static inline const QString kReportsFolder = QStringLiteral("investigation_reports");

    QString attachmentId;
    QString patientId;
    std::optional<QString> prescriptionId;
    QDateTime visitDate;
    QString fileName;
    QString fileTypeWire;
    QString mimeType;
    // Lower-case hexadecimal SHA-256 of the plain content.
    QString sha256;
    qint64 fileSizeBytes = 0;
    // "investigation_reports/<patient id>/<sha256>.enc", relative to the file store's folder.
    QString localPath;
    QString ocrStatusWire = QStringLiteral("none");
    QString syncStatus = QStringLiteral("pending_sync");
    std::optional<QString> serverAttachmentId;
    QDateTime createdAt;

    AttachmentFileType fileType() const { return fromWire<AttachmentFileType>(fileTypeWire); }
    bool isImage() const { return fileType() == AttachmentFileType::image; }
    bool isPdf() const { return fileType() == AttachmentFileType::pdf; }
    bool isDocx() const { return fileType() == AttachmentFileType::docx; }
    AttachmentOcrStatus ocrStatus() const { return fromWire<AttachmentOcrStatus>(ocrStatusWire); }
    // Stores the wire text; does not write the record to its box.
    void setOcrStatus(AttachmentOcrStatus status) { ocrStatusWire = wireOf(status); }

    QJsonObject toJson() const;
    QString toString() const;

    // The relative path of the encrypted copy for a patient and a digest. The patient id comes
    // from the backend or is a temporary id, so it is untrusted: an id that is empty, is "." or
    // "..", or holds a path separator or a control character, and a digest that is not 64
    // lower-case hexadecimal digits, give none, so no id can lead the path out of the folder.
    static std::optional<QString> reportLocalPath(const QString &patientId, const QString &sha256);
    // Whether a stored `localPath` has exactly the form reportLocalPath makes; the file store
    // checks it before joining the path to its folder.
    static bool isSafeLocalPath(const QString &localPath);
};

class InvestigationFileAttachmentAdapter final
    : public RecordAdapter<InvestigationFileAttachment, record_type::kInvestigationFileAttachment>
{
public:
    std::shared_ptr<InvestigationFileAttachment> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const InvestigationFileAttachment &value) const override;
};

} // namespace orvanta

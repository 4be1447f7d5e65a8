#pragma once
// What the prescription uploads met, for the screens and the prescriptions' sync report: the
// texts of the latest batch upload, and the reason of the latest failed upload shortened for
// display. Shared by the upload and the confirmation it hands answers to.

#include "services/sync/wire/upload_answer.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

struct UploadReport
{
    QStringList errors;
    std::optional<QString> lastSyncError;

    // Stores the server's or the transport's text in its display form; nothing clears it.
    void setSyncError(const std::optional<QString> &raw)
    {
        lastSyncError = raw ? std::optional<QString>(UploadAnswer::humanizePrescriptionSyncError(*raw)) : std::nullopt;
    }
};

} // namespace orvanta

#pragma once
// The answer of the prescription upload endpoint, read once for the single and the batch
// upload: the envelope {"success", "message", "data": {"synced", "failed",
// "prescriptions_synced"}} of an ApiResponse, and the texts a refusal gives the doctor.

#include "services/api/api_response.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

struct UploadAnswer
{
    struct Failure
    {
        QString localId;
        QString error;
    };

    // The body is a JSON object.
    bool isObject = false;
    // Its "success" is false (an answer without "success" is not a refusal).
    bool refused = false;
    // Its "message" and "error" as text; empty when missing.
    QString message;
    QString error;
    // Its "data" is an object.
    bool hasData = false;
    // The objects of "data"."synced" that carry a "local_id", in answer order.
    QList<QJsonObject> synced;
    // The objects of "data"."failed", in answer order.
    QList<Failure> failed;
    // "data"."prescriptions_synced" when it is a number.
    std::optional<int> claimed;

    static UploadAnswer read(const ApiResponse &response);

    // A synced entry's server id: "server_id", else "id", as text.
    static QString serverIdOf(const QJsonObject &entry);
    // A readable text of a refusal: the first error of each field of the body's "errors",
    // joined by "; ", else its "message"; nothing when the body has neither.
    static std::optional<QString> refusalText(const ApiResponse &response);
    // A server's failure text made short enough for the screens: known database errors in
    // words, other texts cut to 120 characters.
    static QString humanizePrescriptionSyncError(const QString &raw);
};

} // namespace orvanta
